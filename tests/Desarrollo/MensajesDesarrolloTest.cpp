// The messages file of a developer run: its lines read before any world is there, and the keys a
// loaded game finds held.
#include "Desarrollo/MensajesDesarrollo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Teclas = MensajesDesarrollo::Teclas;

// Covers the four line kinds along with a comment line and a blank one, which are passed over
// without an error.
TEST(MensajesDesarrollo, LeeCadaClaseDeLinea) {
    MensajesDesarrollo m;
    std::string error;
    // Two lines may share a tick, as both at 70 do. MENSAJE is good with its number alone or with
    // data words after it, and a data word may be whole, fractional or "-0.0".
    EXPECT_TRUE(m.LeeTexto("m.txt",
                           "# a drive\n"
                           "10 SUBE COMANDO JEEP1\n"
                           "16 MENSAJE JEEP1 16\n"
                           "20 TECLAS JEEP1 ADELANTE IZQUIERDA RAPIDO\n"
                           "\n"
                           "60 TECLAS JEEP1 -\n"
                           "70 MENSAJE JEEP1 7 850.0 650.5 -0.0 0 2\n"
                           "70 MENSAJE JEEP1 18\n"
                           "250 BAJA COMANDO\n",
                           error))
        << error;
    EXPECT_TRUE(m.IsConfigurado());
}

TEST(MensajesDesarrollo, LineasMalasNombranFicheroYLinea) {
    // Each motivo is the error text without its "file:line: " prefix. The rows pin some rules that
    // are easy to lose: keywords are case sensitive, "-" stands for no keys only when it is alone,
    // "nan" does not count as a number, and a token of 32 characters is already too long.
    const struct {
        std::string linea;
        std::string motivo;
    } casos[] = {
        {"5 SALTA COMANDO", "unknown line \"SALTA\""},
        {"5 sube COMANDO JEEP1", "unknown line \"sube\""},
        {"5 SUBE COMANDO", "SUBE wants TOKEN CONTAINER"},
        {"5 SUBE COMANDO JEEP1 X", "SUBE wants TOKEN CONTAINER"},
        {"5 BAJA", "BAJA wants TOKEN"},
        {"5 BAJA COMANDO JEEP1", "BAJA wants TOKEN"},
        {"5 MENSAJE JEEP1", "MENSAJE wants TOKEN N [words]"},
        {"5 MENSAJE JEEP1 SIETE", "message \"SIETE\" is not one of 0..1023"},
        {"5 MENSAJE JEEP1 7 850.0 nan", "data word \"nan\" is not a number"},
        {"5 TECLAS JEEP1", "TECLAS wants TOKEN and the keys held, or \"-\""},
        {"5 TECLAS JEEP1 ARRIBA", "unknown key \"ARRIBA\""},
        {"5 TECLAS JEEP1 ADELANTE -", "unknown key \"-\""},
        {"5 BAJA " + std::string(32, 'T'), "token too long: " + std::string(32, 'T')},
        {"5 SUBE COMANDO " + std::string(32, 'V'), "token too long: " + std::string(32, 'V')},
        {"-1 BAJA COMANDO", "the line must start with a tick from 0 up, not \"-1\""},
        {"DIEZ BAJA COMANDO", "the line must start with a tick from 0 up, not \"DIEZ\""},
        {"5", "a line wants SUBE, BAJA, MENSAJE or TECLAS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        MensajesDesarrollo m;
        std::string error;
        // A good line first: the bad one is the third of the file.
        EXPECT_FALSE(m.LeeTexto("v.msj", "# drive\n1 BAJA COMANDO\n" + c.linea + "\n", error));
        // The comment line counts too: "# drive" is 1, the good BAJA is 2, the bad line is 3.
        EXPECT_EQ(error, "v.msj:3: " + c.motivo);
        // The good BAJA before the bad line is not kept either: a file is taken whole or not at
        // all.
        EXPECT_FALSE(m.IsConfigurado());
    }
}

TEST(MensajesDesarrollo, UnFicheroQueNoSePuedeLeerSeNombra) {
    MensajesDesarrollo m;
    std::string error;
    EXPECT_FALSE(m.Lee("/nonexistent/dir/v.msj", error));
    // No line was read, so the error carries the path without a line number.
    EXPECT_EQ(error, "/nonexistent/dir/v.msj: cannot be read");
}

// A loaded game skips the lines it has played but keeps the keys they left held: a key line
// replaces the keys of its token, "-" lets them go, tokens stay in the order first held.
TEST(MensajesDesarrollo, LasTeclasSostenidasSobrevivenAlSalto) {
    const std::string texto = "10 TECLAS JEEP1 ADELANTE\n"
                              "12 TECLAS CAMION1 ATRAS DERECHA\n"
                              "20 TECLAS JEEP1 ADELANTE SUPER\n"
                              "30 TECLAS CAMION1 -\n"
                              "40 TECLAS JEEP1 -\n";
    // One slot per key, 1 while held: ADELANTE is slot 2 and SUPER slot 6.
    const Teclas adelante = {0, 0, 1, 0, 0, 0, 0}, adelanteSuper = {0, 0, 1, 0, 0, 0, 1},
                 atrasDerecha = {0, 1, 0, 1, 0, 0, 0};
    // The skip is strict: at 10 the line of tick 10 is still to be played, at 11 its keys are
    // held. At 21 JEEP1 has new keys but stays ahead of CAMION1.
    const struct {
        int32_t tick;
        std::vector<std::pair<std::string, Teclas>> pulsadas;
    } casos[] = {
        {0, {}},
        {10, {}},
        {11, {{"JEEP1", adelante}}},
        {13, {{"JEEP1", adelante}, {"CAMION1", atrasDerecha}}},
        {21, {{"JEEP1", adelanteSuper}, {"CAMION1", atrasDerecha}}},
        {31, {{"JEEP1", adelanteSuper}}},
        {41, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tick);
        // A fresh object for each row, so that no skip starts from what an earlier one left.
        MensajesDesarrollo m;
        std::string error;
        ASSERT_TRUE(m.LeeTexto("m.txt", texto, error)) << error;
        m.SaltaAntesDe(c.tick);
        // Comparing whole vectors checks the order of the tokens as well as their keys.
        EXPECT_EQ(m.GetTeclasPulsadas(), c.pulsadas);
    }
}

} // namespace
