// Interludes: the timetable of entries, the file's checks and the briefing command.
#include "Pantalla/Briefing/EscenaInterludio.h"

#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Timetables are loaded straight into a scene whose two characters have only a name, with no
// animation or object, so timing and checks are tested without graphics data. Each update is one
// tick, and a test counts how many pass before the scene reports its end.
class EscenaInterludioTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        for (const char* n : {"CAPITAN", "GRUMETE"}) {
            auto p = std::make_unique<PersonajeInterludio>();
            p->nombre = n;
            escena.personajes.push_back(std::move(p));
        }
    }
    void TearDown() override { parser.Free(); }
    // Loads a timetable over the scene's two characters.
    int CargaGuion(const std::string& entradas) {
        // Only the timetable is read here, not a whole interlude. A text that does not parse gives
        // -1, which keeps it apart from the 1 of a timetable that is refused.
        const std::string t = "[ .SCRIPT ( " + entradas + " ) ]";
        DocumentoMsb* d = parser.ParseTexto(t.c_str(), nullptr);
        if (!d) return -1;
        const int r = escena.guion.Load(&escena, d->GetRaiz()->FindTag("SCRIPT"));
        parser.FreeDocumento(d);
        return r;
    }
    // Updates until the script finishes; the number of updates.
    int Hasta(int maximo) {
        // Counts from 1, and the first update is tick 0, so a timetable whose last entry has tick
        // n ends on update n + 1. A script that does not finish within the limit gives -1.
        for (int i = 1; i <= maximo; i++)
            if (escena.Update()) return i;
        return -1;
    }
    ParserMsb parser;
    EscenaInterludio escena;
};

// Without the loop flag the tag is left out altogether, so those entries also test its default,
// which is no loop.
std::string Entrada(int tick, const char* personaje, bool loop = false) {
    return "( " + std::to_string(tick) + " LanzaSecuencia [ .PERSONAJE " + personaje + " .SECUENCIA ANDAR " +
           (loop ? ".LOOP 1 " : "") + "] ) ";
}

} // namespace

TEST_F(EscenaInterludioTest, UltimaEntradaMarcaElFin) {
    ASSERT_EQ(CargaGuion(Entrada(0, "CAPITAN") + Entrada(50, "GRUMETE", true)), 0);
    // The last entry has tick 50, and ticks 0 to 50 make 51 updates.
    EXPECT_EQ(Hasta(100), 51);
    EXPECT_TRUE(escena.personajes[1]->loop);
}

TEST_F(EscenaInterludioTest, MismoTickEnOrdenYEntradaAtrasada) {
    // Two entries of tick 3 run in the same update, in file order: the second one's loop wins.
    ASSERT_EQ(CargaGuion(Entrada(3, "CAPITAN", true) + Entrada(3, "CAPITAN", false)), 0);
    EXPECT_EQ(Hasta(10), 4);
    EXPECT_FALSE(escena.personajes[0]->loop);
    // An entry whose tick has passed starts at once instead of holding the ones after it.
    ASSERT_EQ(CargaGuion(Entrada(10, "CAPITAN") + Entrada(4, "GRUMETE", true)), 0);
    // The late entry of tick 4 has to wait behind the one of tick 10, then both run in the
    // eleventh update.
    EXPECT_EQ(Hasta(100), 11);
    EXPECT_TRUE(escena.personajes[1]->loop);
}

// Command and character names must match in letter case, unlike the briefing's command words. A
// sequence and a parameter block are required, and one bad entry after a good one fails the whole
// timetable.
TEST_F(EscenaInterludioTest, EntradasMalas) {
    for (const std::string& malo : {std::string("( 0 lanzasecuencia [ .PERSONAJE CAPITAN .SECUENCIA A ] )"),
                                    std::string("( 0 LanzaSecuencia [ .PERSONAJE capitan .SECUENCIA A ] )"),
                                    std::string("( 0 LanzaSecuencia [ .PERSONAJE CAPITAN ] )"),
                                    std::string("( 0 LanzaSecuencia )"), Entrada(0, "CAPITAN") + "( 1 Otra [ ] )"}) {
        EXPECT_EQ(CargaGuion(malo), 1) << malo;
        EXPECT_FALSE(escena.guion.cargado);
    }
    ASSERT_EQ(CargaGuion(""), 0);
    EXPECT_EQ(Hasta(3), 1); // an empty timetable ends at once
}

TEST_F(EscenaInterludioTest, FicherosRechazados) {
    EscenaInterludio e;
    const int32_t pos[2] = {10, 20};
    // These are refused for climbing out of the folder, naming a drive, starting at the root, or
    // being 83 characters long; the last is well formed but has no file behind it.
    for (const std::string& n : {std::string("..\\X.INT"), std::string("C:X.INT"), std::string("\\X.INT"),
                                 std::string(83, 'I'), std::string("NOHAY.INT")}) {
        EXPECT_EQ(e.Load(n.c_str(), pos, 0), 1) << n;
        EXPECT_FALSE(e.cargada);
        EXPECT_TRUE(e.Update()); // a scene that failed has nothing pending
    }
    // The documents go directly to the reader, so its checks are reached without a file on disk.
    // The third has a valid window and fails on its library alone.
    for (const char* doc :
         {"[ ]", "[ .GRL_LIB \"..\\A.GRL\" ]", "[ .GRL_LIB NOHAY.GRL .VENTANA [ .ANCHO 5 .ALTO 5 ] ]"}) {
        DocumentoMsb* d = parser.ParseTexto(doc, nullptr);
        ASSERT_NE(d, nullptr) << doc;
        EXPECT_EQ(e.LoadDocumento(d->GetRaiz()), 1) << doc;
        parser.FreeDocumento(d);
    }
}

TEST_F(EscenaInterludioTest, ComandoSinEscenaNoEspera) {
    ParserMsb& p = parser;
    ReproductorBriefing rep;
    const char* t = "[ .LINEAS ( ( STARTINTERLUDIO [ .FILE A.INT ] ) ( startinterludio [ .FILE NOHAY.INT "
                    ".POSVENTANA ( 10 20 ) .FILLFONDO 1 ] ) ( waitinterludio [ ] ) ( WAIT [ .TIMER 9 ] ) ) ]";
    DocumentoMsb* d = p.ParseTexto(t, nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(rep.LoadDocumento(d->GetRaiz(), "prueba"), 0);
    p.FreeDocumento(d);
    // The first command lacks a window position and is refused, yet the script loads and goes on
    // past it.
    EXPECT_FALSE(rep.GetComando(0)->cargado);
    auto* c = dynamic_cast<CBInterludio*>(rep.GetComando(1));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->posicion[1], 20);
    EXPECT_TRUE(c->rellenaFondo);
    rep.Update();
    // The second command is well formed, but its file cannot be loaded, so channel 22 is left free
    // and the wait has nothing to hold on.
    EXPECT_FALSE(rep.IsEnCurso(22));
    rep.Update();
    // Two updates are enough to get past the refused command, the failed scene and its wait, and
    // to stop at the timed WAIT.
    EXPECT_EQ(rep.GetIndiceActual(), 3);
}
