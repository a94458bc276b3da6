/*
 * Loads small mission scripts, ticks them with Update and checks whether the mission ends, when,
 * and with which text. Characters are created before the script is loaded, because the script
 * refers to them by name. The tests then drive the outcome by changing state flags, difficulty,
 * mission flags or network readiness, and read the result from the screens recorded in servicios.
 * Endings caused by a loss stay pending for a while before they show, which is why those tests run
 * about a hundred ticks.
 */
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "PruebaMision.h"

#include <gtest/gtest.h>

class FinMisionPrueba : public PruebaMision {};

TEST_F(FinMisionPrueba, SoloVipsTerminaBienEnElPrimerTick) {
    Crea("VIP");
    ASSERT_EQ(Carga("[ .FINMISION [ .BICHOSVIP ( [ .BICHO VIP .TIENEQUEHUIR 1 ] ) ] ]"), 0);
    mision.Update();
    ASSERT_EQ(servicios.pantallas.size(), 1u);
    EXPECT_EQ(servicios.pantallas[0].tipo, 12) << "kind 2: mission complete";
    EXPECT_EQ(servicios.pantallas[0].texto, "IT07");
    EXPECT_EQ(servicios.pantallas[0].numResultados, 9);
    // The winning condition still holds during these ticks, so a repeated ending would add
    // screens.
    for (int i = 0; i < 50; i++) mision.Update();
    EXPECT_EQ(servicios.pantallas.size(), 1u) << "ending 9 fires once";
}

TEST_F(FinMisionPrueba, SinVipsNoTerminaYUnNombreQueFaltaLaApaga) {
    Crea("VIP");
    // NADIE was never created, and one unresolved name switches the whole ending logic off.
    ASSERT_EQ(Carga("[ .FINMISION [ .OBJETIVOS ( NADIE ) ] ]"), 0);
    for (int i = 0; i < 10; i++) mision.Update();
    EXPECT_EQ(mision.GetFinMision()->estado, FinMision::APAGADO);
    // A second load on the same mission replaces the state left by the first. The undeclared zone
    // X does not switch the logic off, and having no VIPs does not count as having saved them all.
    ASSERT_EQ(Carga("[ .FINMISION [ .ZONA_HUIDA X ] ]"), 0);
    for (int i = 0; i < 10; i++) mision.Update();
    EXPECT_EQ(mision.GetFinMision()->estado, FinMision::ACTIVO);
    EXPECT_TRUE(servicios.pantallas.empty());
}

// VIPs that must reach a zone nobody stands in: no ending until something happens to them.
constexpr const char* kDosVips =
    "[ .FLAGS ( ABORTA ) .ZONAS ( [ .NOMBRE LEJOS ] )\n"
    "  .FINMISION [ .ZONA_HUIDA LEJOS .BICHOSVIP ( [ .BICHO A .TIENEQUEHUIR 1 ]\n"
    "    [ .BICHO B .TIENEQUEHUIR 1 ] ) .OBJETIVOS_ESPECIALES [ .FLAGS_ABORTADOS ( ABORTA AB01 ) ] ] ]";

TEST_F(FinMisionPrueba, VipMuertoEnFacilYTodosPerdidos) {
    Bicho* a = Crea("A");
    Bicho* b = Crea("B");
    struct Caso {
        int32_t dificultad;
        const char* esperado;
    };
    // One dead VIP out of two is tolerated at difficulty 0 and ends the mission with IT02 at
    // difficulty 1.
    for (const Caso& c : {Caso{0, ""}, Caso{1, "IT02"}}) {
        SCOPED_TRACE(c.dificultad);
        servicios.dificultad = c.dificultad;
        servicios.pantallas.clear();
        // The character is shared by the cases and still carries the death flag of the previous
        // one.
        a->flagsEstado = 0;
        ASSERT_EQ(Carga(kDosVips), 0);
        mision.Update();
        a->flagsEstado = 0x1;
        // Long enough for a pending ending to show; in the case without one, it proves that
        // nothing was merely delayed.
        for (int i = 0; i < 101; i++) mision.Update();
        ASSERT_EQ(servicios.pantallas.size(), c.esperado[0] ? 1u : 0u);
        if (c.esperado[0]) {
            EXPECT_EQ(servicios.pantallas[0].texto, c.esperado);
        }
    }
    // On easy too, every VIP lost still ends the mission.
    servicios.dificultad = 0;
    // Clears what the loop left behind. B was never touched, so it needs no reset.
    servicios.pantallas.clear();
    a->flagsEstado = 0;
    ASSERT_EQ(Carga(kDosVips), 0);
    mision.Update();
    a->flagsEstado = 0x1;
    // Two different state bits, 0x1 and 0x800000, both count as a loss. With nobody left the text
    // is IT03, not the IT02 of a single death.
    b->flagsEstado = 0x800000;
    for (int i = 0; i < 101; i++) mision.Update();
    ASSERT_EQ(servicios.pantallas.size(), 1u);
    EXPECT_EQ(servicios.pantallas[0].texto, "IT03");
    EXPECT_EQ(servicios.pantallas[0].tipo, 2) << "kind 0: mission failed";
}

TEST_F(FinMisionPrueba, UnVipQueSaleDelMundoSeOlvidaYCuentaComoPerdido) {
    Bicho* a = Crea("A");
    Bicho* b = Crea("B");
    ASSERT_EQ(Carga(kDosVips), 0);
    mision.Update();
    FinMision& f = *mision.GetFinMision();
    // The pointer is cleared but the row stays, so B keeps index 1 and the forgotten VIP still
    // counts among the lost when B falls later.
    f.OlvidaBicho(a);
    EXPECT_EQ(f.vips[0].bicho, nullptr);
    EXPECT_EQ(f.vips[1].bicho, b);
    for (int i = 0; i < 101; i++) mision.Update();
    EXPECT_TRUE(servicios.pantallas.empty()) << "the other VIP still stands";
    b->flagsEstado = 0x800000;
    for (int i = 0; i < 101; i++) mision.Update();
    ASSERT_EQ(servicios.pantallas.size(), 1u);
    EXPECT_EQ(servicios.pantallas[0].texto, "IT03");
}

TEST_F(FinMisionPrueba, ElAbortoSustituyeALaMuerteDeUnVip) {
    Bicho* a = Crea("A");
    Crea("B");
    ASSERT_EQ(Carga(kDosVips), 0);
    mision.Update();
    a->flagsEstado = 0x1;
    mision.Update();
    FinMision& f = *mision.GetFinMision();
    EXPECT_EQ(f.pendiente, 1);
    // filaPendiente is a row in finales, not the ending's id, so the id has to be looked up
    // through it.
    EXPECT_EQ(f.finales[f.filaPendiente].id, 2);
    // The VIP notice has now waited 81 ticks and is still pending, so the abort arrives in time to
    // replace it.
    for (int i = 0; i < 80; i++) mision.Update();
    mision.GetFlags()->SetValor("ABORTA", 1);
    mision.Update();
    EXPECT_EQ(f.finales[f.filaPendiente].id, 8) << "the abort replaces the VIP notice";
    for (int i = 0; i < 100; i++) mision.Update();
    ASSERT_EQ(servicios.pantallas.size(), 1u) << "the VIP notice is dropped, not shown";
    EXPECT_EQ(servicios.pantallas[0].texto, "AB01");
    EXPECT_EQ(servicios.pantallas[0].tipo, 1);
}

TEST_F(FinMisionPrueba, ModoDemoLanzaSuEventoYSuTiempoLoTermina) {
    Crea("VIP");
    ASSERT_EQ(Carga("[ .MODODEMO [ .HAYMODODEMO 1 .TIEMPODEMO 20 .EVENTOALINICIO DEMO ]\n"
                    "  .FINMISION [ .BICHOSVIP ( [ .BICHO VIP .TIENEQUEHUIR 1 ] ) ] ]"),
              0);
    // Without the demo mode this script would win on the first tick. Here that tick only launches
    // the event: with a time of 20, ticks 1 to 20 show nothing and tick 21 ends the mission.
    mision.Update();
    EXPECT_EQ(servicios.eventos, std::vector<int32_t>{Codigo("DEMO")});
    EXPECT_TRUE(servicios.pantallas.empty());
    for (int i = 0; i < 19; i++) mision.Update();
    EXPECT_TRUE(servicios.pantallas.empty());
    mision.Update();
    ASSERT_EQ(servicios.pantallas.size(), 1u);
    EXPECT_EQ(servicios.pantallas[0].texto, "IT07");
    EXPECT_EQ(servicios.eventos.size(), 1u);
}

TEST_F(FinMisionPrueba, ElExitoEsperaALaRed) {
    Crea("VIP");
    servicios.redLista = false;
    ASSERT_EQ(Carga("[ .FINMISION [ .BICHOSVIP ( [ .BICHO VIP ] ) ] ]"), 0);
    for (int i = 0; i < 5; i++) mision.Update();
    EXPECT_EQ(mision.GetFinMision()->estado, FinMision::ESPERANDO_RED);
    // Five ticks of waiting produce one resume call, not five.
    EXPECT_EQ(servicios.reanudaciones, 1);
    EXPECT_TRUE(servicios.pantallas.empty());
    servicios.redLista = true;
    for (int i = 0; i < 5; i++) mision.Update();
    EXPECT_EQ(servicios.pantallas.size(), 1u);
}

TEST_F(FinMisionPrueba, UnVipQueFaltaTrasCargarApagaElFinal) {
    Bicho* a = Crea("A");
    Crea("B");
    ASSERT_EQ(Carga(kDosVips), 0);
    mision.Update();
    EXPECT_EQ(mision.GetFinMision()->estado, FinMision::ACTIVO);
    QuitaBicho(mundo, a);
    // Start looks the names up again; A is gone, so the logic goes off, and afterwards not even
    // the abort flag brings up a screen.
    mision.Start();
    EXPECT_EQ(mision.GetFinMision()->estado, FinMision::APAGADO);
    mision.GetFlags()->SetValor("ABORTA", 1);
    for (int i = 0; i < 200; i++) mision.Update();
    EXPECT_TRUE(servicios.pantallas.empty());
}
