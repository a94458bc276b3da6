// The enemy soldier's reaction to his head pending stimulus: which kinds start an action by
// themselves, which he sets aside with a shrug, and what keeps him from reacting.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

namespace {

using CAS = ComporAlemanScript;

class ReaccionSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        b.pos[0] = 10.0f, b.pos[1] = 20.0f;
        b.poligono = &pol;
        otro.poligono = &pol;
        NodoMsb* n = Nodo("[ ]");
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(s.LoadDescripcion(n), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        sen = s.GetSentidos();
        ASSERT_NE(sen, nullptr);
    }
    void TearDown() override {
        s.Detach();
        PruebaNodosMsb::TearDown();
    }
    // Back in his routine with an empty queue, then one stimulus of that kind queued and marked new.
    void Pon(int32_t tipo, Bicho* objetivo = nullptr) {
        s.EntraRutinaPorDefecto();
        sen->pendientes.Clear();
        for (int32_t k = 0; k < kNumEstimulos; ++k) sen->SetCuentaAtras(k, 0);
        Estimulo e;
        e.tipo = tipo;
        if (objetivo) e.objetivo.SetBicho(objetivo);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
        sen->nuevoEstimuloTick = 0;
    }

    ParametrosPrueba parametros;
    PoligonoSuelo pol;
    Bicho b{"SOLDADO3"};
    Bicho otro{"COMPANERO"};
    CAS s;
    Sentidos* sen = nullptr;
};

} // namespace

TEST_F(ReaccionSoldado, CadaTipoArrancaSuAccionOSeApartaConUnEncogimiento) {
    constexpr int32_t kNinguna = -1;
    struct Caso {
        const char* nombre;
        int32_t tipo;
        int32_t disparo;    // the shooter's state
        bool movil;         // flags bit 0x4
        bool latch, forzar; // latchAlerta, forzarAlerta
        bool conBicho;      // the stimulus names a creature
        bool reacciona;
        int32_t accion; // the action started, kNinguna when none
    };
    const Caso casos[] = {
        {"own place: short alert", 51, Disparador::DISP_NINGUNO, true, false, false, false, true, 38},
        {"own place while firing", 51, Disparador::DISP_DISPARANDO, true, false, false, false, false, kNinguna},
        {"own place while raising", 51, Disparador::DISP_LEVANTANDO, true, false, false, false, false, kNinguna},
        {"own place once alerted", 51, Disparador::DISP_NINGUNO, true, true, false, false, false, kNinguna},
        {"own place, alert forced", 51, Disparador::DISP_NINGUNO, true, false, true, false, false, kNinguna},
        {"tied comrade, tied to his post", 32, Disparador::DISP_NINGUNO, false, false, false, true, true, 42},
        {"tied comrade while lowering", 32, Disparador::DISP_BAJANDO, false, false, false, true, false, kNinguna},
        {"bottle, tied to his post", 46, Disparador::DISP_NINGUNO, false, false, false, true, true, 42},
        {"bottle once alerted", 46, Disparador::DISP_NINGUNO, false, true, false, true, false, kNinguna},
        {"tobacco, tied to his post", 47, Disparador::DISP_NINGUNO, false, false, false, true, true, 42},
        {"suspect zone without a comrade", 33, Disparador::DISP_NINGUNO, true, false, false, false, true, 42},
        {"suspect zone, even firing", 33, Disparador::DISP_DISPARANDO, true, false, false, false, true, 42},
        {"suspect zone, tied to his post", 33, Disparador::DISP_NINGUNO, false, false, false, false, false, kNinguna},
        {"nothing", 0, Disparador::DISP_NINGUNO, true, false, false, false, false, kNinguna},
        {"a kind above the table", 60, Disparador::DISP_NINGUNO, true, false, false, false, false, kNinguna},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Pon(c.tipo, c.conBicho ? &otro : nullptr);
        s.flags = c.movil ? (s.flags | 0x4u) : (s.flags & ~0x4u);
        s.latchAlerta = c.latch ? 1 : 0;
        s.forzarAlerta = c.forzar ? 1 : 0;
        s.GetDisparador()->estado = c.disparo;
        s.hayPuntoInteres = 0;
        EXPECT_EQ(s.ReaccionaEstimulo(false), c.reacciona);
        s.GetDisparador()->estado = Disparador::DISP_NINGUNO;
        // The stimulus stays queued; the first and third marks are cleared, the second kept.
        EXPECT_EQ(sen->pendientes.GetNumElementos(), 1);
        EXPECT_EQ(sen->nuevoEstimulo, 0);
        EXPECT_EQ(sen->releer, 0);
        if (c.accion == kNinguna) {
            EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
            continue;
        }
        EXPECT_EQ(s.modo, CAS::MSA_ACCION);
        EXPECT_EQ(s.accion, c.accion);
        if (c.accion == 42) {
            EXPECT_EQ(sen->estimulos[c.tipo].cuentaAtras, 3000);
        } else {
            // The short alert is at his own place.
            EXPECT_EQ(s.hayPuntoInteres, 1);
            EXPECT_EQ(s.puntoInteres.x, 10.0f);
            EXPECT_EQ(s.puntoInteres.y, 20.0f);
            EXPECT_EQ(s.posAlerta.x, 10.0f);
        }
    }
}

TEST_F(ReaccionSoldado, SinMarcaEnEscalaOEnAccionNoReacciona) {
    Pon(51);
    sen->nuevoEstimulo = sen->releer = 0;
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
    // The second mark alone is enough.
    sen->nuevoEstimuloTick = 1;
    EXPECT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_EQ(sen->nuevoEstimuloTick, 1);

    for (uint32_t motor : {2u, 14u, 15u}) {
        SCOPED_TRACE(motor);
        b.tipoMotor = 1;
        Pon(51);
        b.tipoMotor = motor;
        EXPECT_FALSE(s.ReaccionaEstimulo(false));
        EXPECT_EQ(sen->nuevoEstimulo, 1) << "nothing is read on a ladder";
    }
    b.tipoMotor = 1;

    Pon(51);
    sen->pendientes.Clear();
    EXPECT_FALSE(s.ReaccionaEstimulo(false));

    // Tobacco is refused during any action; the bottle is not.
    Pon(47, &otro);
    s.flags &= ~0x4u;
    s.IniciaEncogerHombros();
    ASSERT_EQ(s.modo, CAS::MSA_ACCION);
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
    sen->nuevoEstimulo = 1;
    sen->pendientes.Clear();
    Estimulo botella;
    botella.tipo = 46;
    botella.objetivo.SetBicho(&otro);
    ASSERT_TRUE(sen->pendientes.Add(botella));
    EXPECT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_EQ(sen->estimulos[46].cuentaAtras, 3000);
}

// A sniper at his post is never free to move unless the alert is forced; the answer is kept in
// the senses.
TEST_F(ReaccionSoldado, ElFrancotiradorApostadoNoSeMueve) {
    s.flags |= 0x4u;
    EXPECT_TRUE(s.PuedeMoverse());
    EXPECT_EQ(sen->puedeInvestigar, 1);
    s.rol = CAS::ROL_FRANCOTIRADOR;
    s.francotiradorApostado = 1;
    EXPECT_FALSE(s.PuedeMoverse());
    EXPECT_EQ(sen->puedeInvestigar, 0);
    s.forzarAlerta = 1;
    EXPECT_TRUE(s.PuedeMoverse());
    s.forzarAlerta = 0;
    s.francotiradorApostado = 0;
    EXPECT_TRUE(s.PuedeMoverse());
    s.flags &= ~0x4u;
    EXPECT_FALSE(s.PuedeMoverse());
}

// The routine's and the shrug's ticks react first; the filtered form passes over what is not an
// enemy or a grenade chance.
TEST_F(ReaccionSoldado, LasRutinasReaccionanAntesDeSuTrabajo) {
    Pon(51);
    s.ActualizaPorDefecto();
    EXPECT_EQ(s.modo, CAS::MSA_ACCION);
    EXPECT_EQ(s.accion, 38);

    Pon(32, &otro);
    s.flags &= ~0x4u;
    s.IniciaEncogerHombros();
    ASSERT_EQ(s.accion, 42);
    sen->nuevoEstimulo = 1;
    s.ActualizaAccion();
    EXPECT_EQ(sen->estimulos[32].cuentaAtras, 3000);
    EXPECT_EQ(s.accion, 42);

    Pon(51);
    EXPECT_FALSE(s.ReaccionaEstimuloFiltrado(false));
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(sen->nuevoEstimulo, 1) << "the filtered form clears no mark for a kind it passes over";
}

// A shooter aiming, lowering or raising, or firing refuses every kind but a shout heard from afar
// (28, unless the alarm is latched), a suspect zone (33), a telephone's call (42) and an intruder (8)
// for a soldier without a weapon or with grenades.
TEST_F(ReaccionSoldado, UnTiradorOcupadoSoloAtiendeGritoLejanoZonaEIntruso) {
    constexpr int32_t kNinguna = -1;
    struct Caso {
        const char* nombre;
        int32_t tipo;
        bool conBicho;
        uint32_t flags;   // besides "free to move"
        int32_t granadas; // numGranadas, with the carrying bit on the entity when not 0
        bool latch;       // latchAlerta
        int32_t accion;   // the action started, kNinguna when none
    };
    const Caso casos[] = {
        {"shout from afar", 28, false, 0, 0, false, 17},
        {"shout from afar, alarm latched", 28, false, 0, 0, true, kNinguna},
        {"suspect zone", 33, false, 0, 0, false, 42},
        {"suspect zone with a comrade named", 33, true, 0, 0, false, kNinguna},
        {"intruder, no weapon", 8, true, CAS::FL_SIN_ARMA_INICIAL, 0, false, 40},
        {"intruder, grenades", 8, true, 0, 2, false, 10},
        {"intruder, plain rifle", 8, true, 0, 0, false, kNinguna},
        {"enemy seen", 4, true, 0, 0, false, kNinguna},
        {"enemy seen far", 10, true, 0, 0, false, kNinguna},
        {"noise", 26, false, 0, 0, false, kNinguna},
        {"far noise", 27, false, 0, 0, false, kNinguna},
        {"alarm point", 9, false, 0, 0, false, kNinguna},
        {"fallen comrade", 37, true, 0, 0, false, kNinguna},
        {"own place", 51, false, 0, 0, false, kNinguna},
        {"telephone", 42, true, 0, 0, false, 35},
    };
    for (int32_t disparo : {Disparador::DISP_DISPARANDO, Disparador::DISP_BAJANDO, Disparador::DISP_LEVANTANDO}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + " / state " + std::to_string(disparo));
            Pon(c.tipo);
            sen->pendientes.Clear();
            Estimulo e;
            e.tipo = c.tipo;
            e.pos = PosMundo{60.0f, 20.0f, 0.0f, &pol};
            if (c.conBicho) e.objetivo.SetBichoPos(&otro, e.pos);
            ASSERT_TRUE(sen->pendientes.Add(e));
            s.flags = (s.flags & ~CAS::FL_SIN_ARMA_INICIAL) | 0x4u | c.flags;
            s.numGranadas = c.granadas;
            b.flagsEstado = c.granadas ? 0x1000000u : 0u;
            s.latchAlerta = c.latch ? 1 : 0;
            s.GetDisparador()->estado = disparo;
            EXPECT_EQ(s.ReaccionaEstimulo(false), c.accion != kNinguna);
            s.GetDisparador()->estado = Disparador::DISP_NINGUNO;
            s.latchAlerta = 0;
            EXPECT_EQ(s.modo == CAS::MSA_ACCION ? s.accion : kNinguna, c.accion);
            if (c.accion == 42) {
                EXPECT_EQ(sen->estimulos[33].cuentaAtras, 3000);
            }
        }
    }
}
