// The soldier watching a far enemy before he is alerted, and the alarm count of a reaction taken.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CAS = ComporAlemanScript;

class EsperaVista : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        dificultad = GetEstadoPartida().dificultad;
        Parametros(100);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        b.pos[0] = 10.0f, b.pos[1] = 20.0f;
        for (Bicho* x : {&b, &enemigo}) x->poligono = &pol;
        enemigo.pos[0] = 1010.0f, enemigo.pos[1] = 20.0f;
        RegistraBichos(mundo, {&b, &enemigo});
        NodoMsb* n = Nodo("[ ]");
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(s.LoadDescripcion(n), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        s.flags |= 0x4u;
        sen = s.GetSentidos();
        ASSERT_NE(sen, nullptr);
    }
    void TearDown() override {
        s.Detach();
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        g_Mundo = anterior;
        GetEstadoPartida().dificultad = dificultad;
        PruebaNodosMsb::TearDown();
    }
    void Parametros(int32_t espera) {
        const std::string t =
            "( TIEMPO_PARA_LA_CALMA INT 500 ) ( TICKS_ESPERA_VISTA_MODO_FACIL INT " + std::to_string(espera) + " )";
        ASSERT_TRUE(parametros.Escribe(t.c_str()));
    }
    // One stimulus of that kind queued and marked new.
    void Pon(int32_t tipo, const Objetivo& objetivo) {
        sen->pendientes.Clear();
        for (int32_t k = 0; k < kNumEstimulos; ++k) sen->SetCuentaAtras(k, 0);
        Estimulo e;
        e.tipo = tipo;
        e.objetivo = objetivo;
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    void PonEnemigo(int32_t tipo = 10) {
        Objetivo o;
        o.SetBichoPos(&enemigo, PosMundo{enemigo.pos[0], enemigo.pos[1], enemigo.pos[2], enemigo.poligono});
        Pon(tipo, o);
    }
    bool Esperando() const { return s.modo == CAS::MSA_ACCION && s.accion == 33 && s.fase == 110; }

    ParametrosPrueba parametros;
    int32_t dificultad = 0;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    PoligonoSuelo pol;
    Bicho b{"SOLDADO3"};
    Bicho enemigo{"COMANDO"};
    CAS s;
    Sentidos* sen = nullptr;
};

} // namespace

// The wait is the easy-mode one, halved on normal and quartered on hard; a negative one counts as
// none. The soldier is alerted when it runs out.
TEST_F(EsperaVista, UnEnemigoLejanoSeVigilaSegunLaDificultad) {
    struct Caso {
        int32_t parametro, dificultad, espera;
    };
    const Caso casos[] = {{100, 0, 100}, {100, 1, 50}, {100, 2, 25}, {101, 1, 50}, {-8, 0, 0}, {-8, 2, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.parametro) + " at " + std::to_string(c.dificultad));
        Parametros(c.parametro);
        GetEstadoPartida().dificultad = c.dificultad;
        s.EntraRutinaPorDefecto();
        s.alertado = 0;
        PonEnemigo(c.dificultad == 1 ? 11 : 10);
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        ASSERT_TRUE(Esperando());
        EXPECT_EQ(s.ticksEsperaVista, c.espera);
        EXPECT_EQ(s.objetivoAvistado.GetBicho(), &enemigo);
        EXPECT_EQ(s.hayPuntoInteres, 1);
        EXPECT_EQ(s.puntoInteres.x, 1010.0f);
        for (int32_t i = 1; i < c.espera; i++) s.ActualizaAccion();
        EXPECT_EQ(s.alertado, 0);
        if (c.espera > 0) s.ActualizaAccion();
        // With no wait at all the alert comes from nowhere but the enemy coming near.
        EXPECT_EQ(s.alertado, c.espera > 0 ? 1 : 0);
        EXPECT_TRUE(Esperando()) << "the action goes on once alerted";
    }
}

// An enemy at exactly 200 units does not cut the wait short; nearer he does. An alerted soldier, a
// lookout or a sniper fights at once.
TEST_F(EsperaVista, UnEnemigoCercanoCortaLaEspera) {
    for (float x : {210.0f, 209.5f}) {
        SCOPED_TRACE(x);
        s.EntraRutinaPorDefecto();
        s.alertado = 0;
        enemigo.pos[0] = x;
        PonEnemigo();
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        ASSERT_TRUE(Esperando());
        s.ActualizaAccion();
        EXPECT_EQ(s.alertado, x < 210.0f ? 1 : 0);
        EXPECT_EQ(s.ticksEsperaVista, 99);
    }
    for (int32_t rol : {CAS::ROL_VIGIA, CAS::ROL_FRANCOTIRADOR}) {
        s.EntraRutinaPorDefecto();
        s.alertado = 0;
        s.rol = rol;
        PonEnemigo();
        s.ReaccionaEstimulo(false);
        EXPECT_FALSE(Esperando()) << rol;
    }
    s.rol = -1;
    s.EntraRutinaPorDefecto();
    s.alertado = 1;
    PonEnemigo();
    s.ReaccionaEstimulo(false);
    EXPECT_FALSE(Esperando());
}

// Five ticks without any stimulus end the wait; another kind goes to the reaction, which counts.
TEST_F(EsperaVista, SinEstimulosTerminaYOtroTipoReacciona) {
    s.alertado = 0;
    PonEnemigo();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    sen->pendientes.Clear();
    for (int i = 0; i < 4; i++) s.ActualizaAccion();
    EXPECT_TRUE(Esperando());
    s.ActualizaAccion();
    EXPECT_FALSE(Esperando());

    s.EntraRutinaPorDefecto();
    PonEnemigo();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    sen->pendientes.Clear();
    for (int i = 0; i < 4; i++) s.ActualizaAccion();
    Objetivo nada;
    Pon(51, nada);
    s.ActualizaAccion();
    EXPECT_EQ(s.accion, 38);
}

// A reaction taken with counting adds one alarm to the mission for an enemy or an intruder, through
// either form; other kinds and reactions without counting add none.
TEST_F(EsperaVista, LaReaccionContadaSumaUnaAlarma) {
    EstadisticasMision* est = mision.GetEstadisticas();
    ASSERT_NE(est, nullptr);
    struct Caso {
        int32_t tipo;
        bool contar, filtrado;
        int32_t alarmas;
    };
    const Caso casos[] = {
        {8, true, false, 1}, {8, false, false, 0}, {8, true, true, 1}, {10, true, false, 0}, {51, true, false, 0},
    };
    // Unarmed, an intruder makes him shout the alarm.
    s.flags |= CAS::FL_SIN_ARMA_INICIAL;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + (c.contar ? " counted" : "") + (c.filtrado ? " filtered" : ""));
        s.EntraRutinaPorDefecto();
        s.alertado = 0;
        PonEnemigo(c.tipo);
        const int32_t antes = est->alarmas;
        EXPECT_TRUE(c.filtrado ? s.ReaccionaEstimuloFiltrado(c.contar) : s.ReaccionaEstimulo(c.contar));
        EXPECT_EQ(est->alarmas - antes, c.alarmas);
    }
}

// The whole tick: an enemy the senses are told of (a plain sighting) reaches the routine's reaction
// as the far kind, so the soldier waits without being alerted; once the wait runs out he is alerted,
// the senses stop making him wait and the next sighting sends him to the fight. The alert marks
// the senses and the entity, and both marks go when the alert runs out.
TEST_F(EsperaVista, ElAvistamientoDeLosSentidosLlegaALaReaccionDelTick) {
    Parametros(20);
    GetEstadoPartida().dificultad = 0;
    enemigo.flagsVisibilidad = 0x2;
    enemigo.bando = BANDO_ALIADO;
    s.alertado = 0;
    Objetivo o;
    o.SetBichoPos(&enemigo, PosMundo{enemigo.pos[0], enemigo.pos[1], enemigo.pos[2], enemigo.poligono});
    auto tick = [&] {
        sen->AddEstimuloRef(o);
        s.Update();
    };
    tick();
    ASSERT_TRUE(Esperando());
    EXPECT_EQ(s.objetivoAvistado.GetBicho(), &enemigo);
    EXPECT_EQ(s.alertado, 0) << "a plain sighting does not alert";
    EXPECT_EQ(sen->opciones & 0x1, 0);
    for (int i = 1; i < 20; i++) tick();
    EXPECT_EQ(s.alertado, 0);
    tick();
    EXPECT_TRUE(Esperando());
    EXPECT_EQ(s.alertado, 1);
    EXPECT_EQ(sen->opciones & 0x1, 0x1);
    tick();
    EXPECT_EQ(s.modo, CAS::MSA_ACCION);
    EXPECT_NE(s.accion, 33) << "alerted, the sighting starts the fight";

    // The latch alerts in the tick itself; the marks go with the alert's countdown.
    s.EntraRutinaPorDefecto();
    sen->pendientes.Clear();
    s.alertado = 0;
    sen->opciones = 0;
    b.flagsMarcha = 0;
    s.latchAlerta = 1;
    s.Update();
    EXPECT_EQ(s.alertado, 1);
    EXPECT_EQ(sen->opciones & 0x1, 0x1);
    EXPECT_EQ(b.flagsMarcha & 0x4u, 0x4u);
    s.latchAlerta = 0;
    s.ticksAlerta = 1;
    s.Update();
    EXPECT_EQ(s.alertado, 0);
    EXPECT_EQ(sen->opciones & 0x1, 0);
    EXPECT_EQ(b.flagsMarcha & 0x4u, 0u);
}
