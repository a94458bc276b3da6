// The enemy soldier raising the alarm: shouting toward a point, waiting, running there and looking
// round, or shrugging when he must keep his place; shouting at an intruder while facing him; the
// stimuli that start both.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A movement manager whose status the test sets and that counts its stops.
struct GestorAlarma : GestorMovimiento {
    // Returns whatever the test last set, whatever orders the soldier gives, so each step decides
    // for itself whether a turn or run is still going, done or failed.
    int32_t GetEstado() const override { return estadoForzado; }
    // Counts the call, then lets the base class do its real stop, so the manager's own state stays
    // consistent.
    void Stop() override {
        paradas++;
        GestorMovimiento::Stop();
    }
    int32_t estadoForzado = GM::PARADO;
    int paradas = 0;
};

// The soldier stands at (10, 20) and the intruder 100 units away along +x, both on the one polygon
// of the one sector. The tests call the soldier's methods directly instead of running whole world
// ticks.
class AlarmaSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&b, &intruso});
        pol.sector = &sector;
        b.pos[0] = 10.0f, b.pos[1] = 20.0f;
        b.poligono = &pol;
        intruso.pos[0] = 110.0f, intruso.pos[1] = 20.0f;
        intruso.poligono = &pol;
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        // The manager in place after Attach is released and then replaced. The soldier's smart
        // pointer owns the new one; gm is only a plain pointer to it and must not be deleted.
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorAlarma);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        // The lookout and death helpers are handed the new manager too, so that neither works with
        // the one just destroyed.
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        // The first update takes the soldier into his default routine, the state from which every
        // test starts.
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        sen = s.GetSentidos();
    }
    void TearDown() override {
        s.Detach();
        VaciaBichos(mundo);
        g_Mundo = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // Leaves exactly one pending stimulus, about the intruder at the given place, and raises the
    // marks for a new one by hand. A failed ASSERT in here returns from this helper only, not from
    // the calling test.
    void Pon(int32_t tipo, const PosMundo& pos) {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = tipo;
        e.objetivo.SetBichoPos(&intruso, pos);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    bool EnAccion(int32_t a) const { return s.modo == CAS::MSA_ACCION && s.accion == a; }
    // The cast is needed because the member is const inside this const method, while the target
    // takes a pointer to a mutable creature.
    Objetivo Intruso() const {
        Objetivo o;
        o.SetBicho(const_cast<Bicho*>(&intruso));
        return o;
    }

    ParametrosPrueba parametros;
    Mundo mundo;
    Sector sector;
    PoligonoSuelo pol;
    Bicho b{"SOLDADO3"};
    Bicho intruso{"INTRUSO1"};
    CAS s;
    GestorAlarma* gm = nullptr;
    Sentidos* sen = nullptr;
};

} // namespace

// Action 39 goes through phases 136 (shout), 137 (wait), 138 (run) and 139 (look round), one
// ActualizaAccion call standing for one tick.
TEST_F(AlarmaSoldado, GritaEsperaCorreAlPuntoYMiraAlrededor) {
    const PosMundo punto{200.0f, 20.0f, 0.0f, &pol};
    ASSERT_TRUE(s.IniciaAccionPos(39, punto));
    ASSERT_TRUE(EnAccion(39));
    EXPECT_EQ(s.fase, 136);
    EXPECT_FLOAT_EQ(s.posAlarma.x, 200.0f);
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_EQ(s.ticksIndicador, 15);
    // While the turn runs he keeps shouting; then the wait.
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 136);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 137);
    // The wait takes 250 calls: these 249 leave the counter at 1, and the next one starts the run.
    for (int i = 1; i < 250; i++) s.ActualizaAccion();
    EXPECT_EQ(s.fase, 137);
    EXPECT_EQ(s.ticksAlarma, 1);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 138);
    // Running; once the run is over, arrived or not, the alerted look round.
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 138);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 139);
    ASSERT_EQ(s.GetVigilador()->GetClaseEstado(), 0);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 139);
    // Resetting the lookout ends the look round at once, so the next update can finish the action.
    s.GetVigilador()->ResetVista();
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_FLOAT_EQ(s.posAlarma.x, 0.0f) << "the point is cleared with the action";
}

TEST_F(AlarmaSoldado, QuienNoPuedeMoverseGritaEsperaYSeEncoge) {
    // Without this flag the end of the wait leads to action 42 instead of the run.
    s.flags &= ~0x4u;
    ASSERT_TRUE(s.IniciaAccionPos(39, PosMundo{200.0f, 20.0f, 0.0f, &pol}));
    // The forced status is still PARADO, which is not a turn in progress, so a single update ends
    // the shout.
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 137);
    for (int i = 0; i < 250; i++) s.ActualizaAccion();
    EXPECT_TRUE(EnAccion(42));
    EXPECT_EQ(sen->estimulos[9].cuentaAtras, 3000);
    EXPECT_FLOAT_EQ(s.posAlarma.x, 0.0f);

    // A point without a floor starts nothing.
    s.EntraRutinaPorDefecto();
    // The call returns true even though no action starts, so only the mode shows the refusal.
    ASSERT_TRUE(s.IniciaAccionPos(39, PosMundo{200.0f, 20.0f, 0.0f, nullptr}));
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(AlarmaSoldado, LosEstimulosDeAlarmaEIntrusoArrancanSusAcciones) {
    const PosMundo alli{150.0f, 30.0f, 0.0f, &pol};
    Pon(9, alli);
    EXPECT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_TRUE(EnAccion(39));
    EXPECT_FLOAT_EQ(s.posAlarma.x, 150.0f);
    Pon(9, alli);
    EXPECT_FALSE(s.ReaccionaEstimulo(false)) << "already shouting";
    // Back to the default routine, so that the next refusal comes from the firing weapon and not
    // from the shout still running.
    s.EntraRutinaPorDefecto();
    s.GetDisparador()->estado = Disparador::DISP_DISPARANDO;
    Pon(9, alli);
    EXPECT_FALSE(s.ReaccionaEstimulo(false)) << "busy";
    s.GetDisparador()->estado = Disparador::DISP_NINGUNO;

    // An intruder seen by a soldier who got no weapon: the shout at him.
    s.flags |= CAS::FL_SIN_ARMA_INICIAL;
    Pon(8, PosMundo{110.0f, 20.0f, 0.0f, &pol});
    EXPECT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_TRUE(EnAccion(40));
    EXPECT_EQ(s.objetivoAlarma.GetBicho(), &intruso);
    Pon(8, PosMundo{110.0f, 20.0f, 0.0f, &pol});
    EXPECT_FALSE(s.ReaccionaEstimulo(false)) << "already shouting at him";
    EXPECT_TRUE(EnAccion(40));
}

TEST_F(AlarmaSoldado, GritaAlIntrusoDeFrenteAlMenosCienTicks) {
    // Just inside five degrees: no new turn. Just outside: he stops and turns again.
    struct Caso {
        double grados;
        bool gira;
    };
    for (const Caso& c : {Caso{4.5, false}, Caso{5.5, true}}) {
        SCOPED_TRACE(c.grados);
        s.EntraRutinaPorDefecto();
        const double r = c.grados * 3.14159265358979323846 / 180.0;
        // At 5.5 degrees this puts the intruder about 99.5 along x and 9.6 along y from the
        // soldier, whose heading 0 points along +x.
        intruso.pos[0] = b.pos[0] + float(100.0 * std::cos(r));
        intruso.pos[1] = b.pos[1] + float(100.0 * std::sin(r));
        b.angulo = 0;
        s.IniciaGritarAlarma(Intruso());
        ASSERT_TRUE(EnAccion(40));
        EXPECT_EQ(s.fase, 140);
        EXPECT_EQ(s.ticksGritoAlarma, 100);
        // Set again so that the update measures the full angle of the case, even if the start
        // changed the heading.
        b.angulo = 0;
        // Only stops made by the update count, hence the comparison with the number reached so
        // far.
        const int antes = gm->paradas;
        s.ActualizaAccion();
        EXPECT_EQ(gm->paradas > antes, c.gira);
    }
    // No animation and no turn: the action lasts its hundred ticks.
    intruso.pos[0] = 110.0f, intruso.pos[1] = 20.0f;
    // Starts at 1 because the last case already ran one update of this same action; 99 more make
    // the hundred. The limit of 200 keeps a never-ending action from hanging the test.
    int ticks = 1;
    while (EnAccion(40) && ticks < 200) {
        s.ActualizaAccion();
        ticks++;
    }
    EXPECT_EQ(ticks, 100);
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}
