/*
 * Runs small briefing scripts, written as text in each test, one Update at a time. Carga wraps a
 * list of commands in a document, loads it into rep and frees it, so playback relies only on what
 * the player kept. The tests then read the command index, the flags and the result of Update,
 * which turns true once the script is over.
 */
#include "Pantalla/Briefing/ReproductorBriefing.h"

#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ReproductorBriefingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(parser.Init(), 0); }
    void TearDown() override { parser.Free(); }
    // Gives -1 when the text does not parse, otherwise the result of LoadDocumento, 0 for an
    // accepted script.
    int Carga(const std::string& lineas, const std::string& extra = "") {
        const std::string t = "[ " + extra + " .LINEAS ( " + lineas + " ) ]";
        DocumentoMsb* d = parser.ParseTexto(t.c_str(), nullptr);
        if (!d) return -1;
        int r = rep.LoadDocumento(d->GetRaiz(), "prueba");
        parser.FreeDocumento(d);
        return r;
    }
    ParserMsb parser;
    ReproductorBriefing rep;
};

} // namespace

TEST_F(ReproductorBriefingTest, SinLineasTerminaYPalabrasConSinCaso) {
    DocumentoMsb* d = parser.ParseTexto("[ .EVENTO_AL_FINALIZAR BRFN ]", nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(rep.LoadDocumento(d->GetRaiz(), "x"), 0);
    parser.FreeDocumento(d);
    EXPECT_TRUE(rep.Update());
    EXPECT_TRUE(rep.tieneEventoFin);
    // BRFN packed with its first letter in the highest byte: 0x42, 0x52, 0x46, 0x4E.
    EXPECT_EQ(rep.eventoFin, int32_t(0x4252464E));
    // A lower-case wait is refused, while the lower-case goto below loads and its label fin finds
    // FIN.
    EXPECT_EQ(Carga("( wait [ .TIMER 2 ] )"), 1);
    EXPECT_FALSE(rep.corriendo);
    EXPECT_EQ(Carga("( goto [ .ETIQ fin ] ) ( WAIT [ .TIMER 50 ] ) [ .ETIQ FIN ] ( WAIT [ .TIMER 5 ] )"), 0);
    EXPECT_FALSE(rep.Update());
    // Labels take no index: the goto is 0, the skipped wait 1 and the wait after FIN 2.
    EXPECT_EQ(rep.GetIndiceActual(), 2);
}

TEST_F(ReproductorBriefingTest, TimerYWait) {
    // TIMER 3 on a non-waiting command: the next starts 2 ticks later; WAIT TIMER 3 lasts 3.
    ASSERT_EQ(Carga("( RUNJUEGO_ON [ .TIMER 3 ] ) ( WAIT [ .TIMER 3 ] ) ( DRAWJUEGO_ON [ ] )"), 0);
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 0);
    EXPECT_TRUE(rep.juegoCorre);
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 1);
    rep.Update();
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 1);
    EXPECT_FALSE(rep.Update()); // the wait's third tick
    EXPECT_EQ(rep.GetIndiceActual(), 2);
    EXPECT_TRUE(rep.Update());
    EXPECT_TRUE(rep.dibujaJuego);
}

TEST_F(ReproductorBriefingTest, EscapeYMensajes) {
    ASSERT_EQ(Carga("( STARTWAVE [ ] ) ( WAITMENSAJETEXTO [ .MENSAJE Hola ] ) ( WAIT [ .TIMER 100 ] )"), 0);
    // Sent before the first Update and in other letter case, yet it still satisfies the wait for
    // Hola.
    rep.NotificaMensaje("hOLA");
    EXPECT_FALSE(rep.Update());
    EXPECT_EQ(rep.GetIndiceActual(), 2); // the text came earlier: no wait
    rep.Update();
    EXPECT_TRUE(rep.Escape());
    EXPECT_EQ(rep.GetNumEnCurso(), 0);
    EXPECT_TRUE(rep.Update());
}

TEST_F(ReproductorBriefingTest, SaltoCondicionalSinMisionVaAlFalso) {
    ASSERT_EQ(Carga("( IF_GOTO [ .VAR NADA .GOTO_TRUE A .GOTO_FALSE B ] ) [ .ETIQ A ] ( WAIT [ .TIMER 9 ] ) "
                    "[ .ETIQ B ] ( WAIT [ .TIMER 9 ] )"),
              0);
    // One Update resolves the branch: index 1 is the wait under A, 2 the one under B.
    rep.Update();
    EXPECT_EQ(rep.GetIndiceActual(), 2);
}

TEST(NombreRutaBriefing, RechazaRutasPeligrosas) {
    EXPECT_TRUE(IsNombreRutaSeguro("PUERTO_INI.MSB", kMaxNombreBriefing));
    for (const char* n : {"..\\X.MSB", "C:X.MSB", "\\X.MSB", "/X.MSB", "A..B"})
        EXPECT_FALSE(IsNombreRutaSeguro(n, kMaxNombreBriefing)) << n;
    // The limit lies between these two lengths: 241 characters pass, 242 do not.
    EXPECT_TRUE(IsNombreRutaSeguro(std::string(241, 'A').c_str(), kMaxNombreBriefing));
    EXPECT_FALSE(IsNombreRutaSeguro(std::string(242, 'A').c_str(), kMaxNombreBriefing));
}
