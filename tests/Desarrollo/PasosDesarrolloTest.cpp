// The steps file of a developer run, read before any world is there.
#include "Desarrollo/PasosDesarrollo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// These tests feed step texts straight to the parser, with no world loaded. LeeTexto takes a file
// name and the text, and either leaves the object configured or fills the error with "file:line:
// reason" and leaves it unconfigured. Names of entities and events are looked up later, by
// Resuelve, so a text can read well and still fail there. DatoMensaje is static and is tested
// apart, on lines already split into words. The last test throws random text at the reader to
// check that each refusal keeps the same contract.
TEST(PasosDesarrollo, LeeCadaClaseDePaso) {
    PasosDesarrollo p;
    std::string error;
    // Covers the accepted limits: repeated ticks (300 twice), a comment line between steps,
    // message 1023, and exactly 16 data words after message 0, the last one a fraction. MENSAJEPOS
    // takes one position or two, and TELEPORTA an optional angle that may be negative.
    EXPECT_TRUE(p.LeeTexto("p.txt",
                           "1 IR COMANDO 100 430 0 PUERTO1\n"
                           "# events by number or by name\n"
                           "300 EVENTO MATA\n"
                           "300 EVENTO 7\n"
                           "600 MENSAJE SOLDADO4 146 400\n"
                           "600 MENSAJE SOLDADO4 1023\n"
                           "600 MENSAJE SOLDADO4 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16.5\n"
                           "650 MENSAJEPOS GRANADERO1 209 420 260 0 PUERTO3\n"
                           "650 MENSAJEPOS GRANADERO1 210 470 160 0 PUERTO3 520 300.5 0 PUERTO3\n"
                           "700 TELEPORTA COMANDO 330 60 0 PUERTO3\n"
                           "700 TELEPORTA COMANDO 330 60 0 PUERTO3 -90.5\n"
                           "1200 MATA SOLDADO5\n"
                           "1200 VISTA SOLDADO5\n",
                           error))
        << error;
    EXPECT_TRUE(p.IsConfigurado());
}

// Several rows sit just past a limit that the test above accepts: 1024 against 1023, 17 data words
// against 16. The value 4294967296 is 2^32, one more than a 32-bit word can hold.
TEST(PasosDesarrollo, LineasMalasNombranFicheroYLinea) {
    const struct {
        // motivo is the message without its "p.txt:3: " prefix, which the loop adds.
        std::string linea, motivo;
    } casos[] = {
        {"5 SALTA COMANDO", "unknown step \"SALTA\""},
        {"5 ir COMANDO 1 2 3 PUERTO1", "unknown step \"ir\""},
        {"5 IR COMANDO 1 2 3", "IR wants TOKEN x y z ESC"},
        {"5 IR COMANDO 1 2 3 PUERTO1 4", "IR wants TOKEN x y z ESC"},
        {"5 IR COMANDO 1 y 3 PUERTO1", "\"y\" is not a number"},
        {"5 IR COMANDO 1 2 nan PUERTO1", "\"nan\" is not a number"},
        {"5 EVENTO", "EVENTO wants one code"},
        {"5 EVENTO MATA OTRO", "EVENTO wants one code"},
        {"5 EVENTO MATAR", "event \"MATAR\" is neither a number from 0 nor a name of 1 to 4 letters"},
        {"5 EVENTO -3", "event \"-3\" is neither a number from 0 nor a name of 1 to 4 letters"},
        {"5 EVENTO 9x", "event \"9x\" is neither a number from 0 nor a name of 1 to 4 letters"},
        {"5 MENSAJE SOLDADO4", "MENSAJE wants TOKEN N [words]"},
        {"5 MENSAJE SOLDADO4 1024", "message \"1024\" is not one of 0..1023"},
        {"5 MENSAJE SOLDADO4 -1", "message \"-1\" is not one of 0..1023"},
        {"5 MENSAJE SOLDADO4 X", "message \"X\" is not one of 0..1023"},
        {"5 MENSAJE SOLDADO4 1 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", "more than 16 data words"},
        {"5 MENSAJE SOLDADO4 1 2,5", "data word \"2,5\" is not a number"},
        {"5 MENSAJE SOLDADO4 1 1.5.2", "data word \"1.5.2\" is not a number"},
        {"5 MENSAJE SOLDADO4 1 4294967296", "data word \"4294967296\" is not a number"},
        {"5 MENSAJEPOS G 209 1 2 3", "MENSAJEPOS wants TOKEN N x y z ESC [x y z ESC]"},
        {"5 MENSAJEPOS G 210 1 2 3 PUERTO3 4 5 6", "MENSAJEPOS wants TOKEN N x y z ESC [x y z ESC]"},
        {"5 MENSAJEPOS G 1024 1 2 3 PUERTO3", "message \"1024\" is not one of 0..1023"},
        {"5 MENSAJEPOS G 209 1 y 3 PUERTO3", "\"y\" is not a number"},
        {"5 MENSAJEPOS G 210 1 2 3 PUERTO3 4 nan 6 PUERTO3", "\"nan\" is not a number"},
        {"5 TELEPORTA COMANDO 1 2 3", "TELEPORTA wants TOKEN x y z ESC [degrees]"},
        {"5 TELEPORTA COMANDO 1 2 3 PUERTO1 90 1", "TELEPORTA wants TOKEN x y z ESC [degrees]"},
        {"5 TELEPORTA COMANDO 1 2 3 PUERTO1 norte", "\"norte\" is not a number"},
        {"5 MATA", "MATA wants one token"},
        {"5 MATA A B", "MATA wants one token"},
        {"5 MATA " + std::string(32, 'T'), "token too long: " + std::string(32, 'T')},
        {"5 VISTA", "VISTA wants one token"},
        {"5 VISTA A B", "VISTA wants one token"},
        {"5 ENCARAMA", "ENCARAMA wants one token"},
        {"5 ENCARAMA A B", "ENCARAMA wants one token"},
        {"5 ARISTA COMANDO", "ARISTA wants TOKEN x y z ESC SIDE OVER BACK FAR NEAR, or TOKEN CRUZA|VUELVE|SALE"},
        {"5 ARISTA COMANDO CRUZAR", "ARISTA wants TOKEN x y z ESC SIDE OVER BACK FAR NEAR, or TOKEN CRUZA|VUELVE|SALE"},
        {"5 ARISTA COMANDO 1 2 3 PUERTO1 1 A B C",
         "ARISTA wants TOKEN x y z ESC SIDE OVER BACK FAR NEAR, or TOKEN CRUZA|VUELVE|SALE"},
        {"5 ARISTA COMANDO 1 2 3 PUERTO1 2 A B C D", "side \"2\" is neither 0 nor 1"},
        {"5 ARISTA COMANDO 1 y 3 PUERTO1 0 A B C D", "\"y\" is not a number"},
    };
    for (const auto& c : casos) {
        PasosDesarrollo p;
        std::string error;
        // A good text is read first, so that the IsConfigurado check below shows that a failed
        // read also drops the steps held before it.
        ASSERT_TRUE(p.LeeTexto("bueno.txt", "1 MATA SOLDADO1\n", error));
        // The bad line comes third, after a good step and an empty line, so the expected 3 proves
        // that empty lines are counted. Its tick 5 follows tick 1, so the order of ticks cannot be
        // the cause of the refusal.
        EXPECT_FALSE(p.LeeTexto("p.txt", "1 MATA SOLDADO1\n\n" + c.linea + "\n", error)) << c.linea;
        EXPECT_EQ(error, "p.txt:3: " + c.motivo) << c.linea;
        EXPECT_FALSE(p.IsConfigurado());
    }
    PasosDesarrollo p;
    std::string error;
    // Only a falling tick is refused; equal ones pass in the first test.
    EXPECT_FALSE(p.LeeTexto("p.txt", "9 MATA A\n8 MATA B\n", error));
    EXPECT_EQ(error, "p.txt:2: tick 8 goes back from 9");
    // Without a world no name is there.
    ASSERT_TRUE(p.LeeTexto("p.txt", "3 EVENTO MATA\n", error));
    EXPECT_FALSE(p.Resuelve(error));
    EXPECT_EQ(error, "p.txt:1: no mission for the event");
    ASSERT_TRUE(p.LeeTexto("p.txt", "3 MATA SOLDADO1\n", error));
    // The same object is read again without a reset. The error is now about the entity, which
    // shows that the new text replaced the EVENTO step instead of being added after it.
    EXPECT_FALSE(p.Resuelve(error));
    EXPECT_EQ(error, "p.txt:1: no entity SOLDADO1");
}

// What a MENSAJE line hands the entity: the knock-outs' one integer word is the ticks themselves;
// any other message, a float or more words go by the address of the words; no words give 0.
TEST(PasosDesarrollo, DatoMensajePorValorOPorDireccion) {
    const struct {
        std::vector<std::string> p;
        // When false, the result must be the address of the word buffer, and valor is not looked
        // at.
        bool porValor;
        intptr_t valor;
    } casos[] = {
        {{"MENSAJE", "SOLDADO4", "146", "400"}, true, 400},
        {{"MENSAJE", "SOLDADO4", "257", "-7"}, true, -7},
        {{"MENSAJE", "CANION1", "25", "536870912"}, false, 0},
        {{"MENSAJE", "SOLDADO4", "146", "400.0"}, false, 0},
        {{"MENSAJE", "SOLDADO4", "146", "400", "5"}, false, 0},
        {{"MENSAJE", "JEEP1", "7", "850.0", "650.5", "0.0", "0", "2"}, false, 0},
        {{"MENSAJE", "SOLDADO4", "146"}, true, 0},
        {{"MENSAJE", "SOLDADO4", "153"}, true, 0},
    };
    for (const auto& c : casos) {
        // The caller owns the buffer. DatoMensaje may return its address, so it has to outlive any
        // use of the result.
        uint32_t datos[PasosDesarrollo::kMaxPalabrasMensaje] = {};
        const intptr_t dato = PasosDesarrollo::DatoMensaje(c.p, datos);
        if (c.porValor) {
            EXPECT_EQ(dato, c.valor) << c.p[2];
            continue;
        }
        // Stops the test on a mismatch, since the words below are worth comparing only if the
        // buffer is what was handed over.
        ASSERT_EQ(dato, reinterpret_cast<intptr_t>(datos)) << c.p[2];
        // The first three entries are the step word, the token and the message number, so data
        // word i lands in datos[i - 3].
        for (size_t i = 3; i < c.p.size(); ++i) {
            uint32_t esperado = 0;
            // A dot makes the word a float, stored as its bit pattern: "850.0" becomes 0x44548000,
            // while "2" is stored as the integer 2.
            if (c.p[i].find('.') != std::string::npos) {
                const float f = std::stof(c.p[i]);
                std::memcpy(&esperado, &f, 4);
            } else {
                esperado = uint32_t(std::stol(c.p[i]));
            }
            EXPECT_EQ(datos[i - 3], esperado) << c.p[2] << " word " << i - 3;
        }
    }
}

TEST(PasosDesarrollo, EntradasAlAzarNoRompenLaLectura) {
    const std::vector<std::string> piezas = {
        "0",       "7",    "-1",   "IR",   "EVENTO",   "MENSAJE", "TELEPORTA",  "MENSAJEPOS", "MATA", "COMANDO",
        "PUERTO1", "1023", "1024", "MATA", "2.5",      "1e38",    "1e39",       "nan",        "#",    "\t",
        "\r",      "",     "\x01", "ABCD", "\xff\xfe", "  ",      "4294967296", "ARISTA",     "CRUZA"};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 azar(54321);
    int32_t buenas = 0;
    for (int caso = 0; caso < 3000; ++caso) {
        std::string texto;
        const int lineas = int(azar() % 6);
        for (int l = 0; l < lineas; ++l) {
            // Up to 21 pieces, just enough for a MENSAJE line with 17 data words: tick, step,
            // token and number take four.
            const int n = int(azar() % 22);
            for (int k = 0; k < n; ++k) texto += (k ? " " : "") + piezas[azar() % piezas.size()];
            texto += "\n";
        }
        // Overwrites up to two bytes with arbitrary values, which may add or remove a line break.
        // The empty check also keeps the modulo from dividing by zero.
        for (int k = int(azar() % 3); k > 0 && !texto.empty(); --k) texto[azar() % texto.size()] = char(azar() % 256);
        PasosDesarrollo p;
        std::string error;
        if (p.LeeTexto("z.txt", texto, error)) {
            ++buenas;
        } else {
            // rfind from position 0 matches only at the start, so this is a prefix test.
            EXPECT_EQ(error.rfind("z.txt:", 0), 0u) << error;
            EXPECT_FALSE(p.IsConfigurado());
        }
    }
    // Both bounds together prove that the accepting and the refusing branch were each taken;
    // otherwise the loop could pass without testing one of them.
    EXPECT_GT(buenas, 0);
    EXPECT_LT(buenas, 3000);
}

} // namespace
