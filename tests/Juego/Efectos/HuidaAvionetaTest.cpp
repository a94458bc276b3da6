// The ice aircraft's escape: the propeller's run-up, its fixed start delay, the repeated end event
// and the saved form.
#include "Juego/Efectos/HuidaAvioneta.h"

#include "Juego/Registros/RegistrosClases.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamBytes.h"

#include <gtest/gtest.h>

namespace {

// Steps the aircraft's escape and counts its engine sounds and end events through overrides, so
// that the tests can compare exact numbers of calls. The run-up tests set the state and the
// propeller by hand and call ArrancaHelice directly. The fixture tests take the whole path
// instead: Activa, then Despega, then Update until the state is TERMINADA. The last tests save and
// reload the escape, damage a saved block, and create the object by its registered name.
struct AvionetaContada : HuidaAvioneta {
    void SuenaMotor() override { sonidos++; }
    void LanzaFin() override { fines++; }
    int sonidos = 0, fines = 0;
};

TEST(HuidaAvioneta, ElArranqueDuraElRetardoMasDoscientosDosTicksYSuenaUnaVez) {
    for (int32_t retardo : {0, 1, 37, 150}) {
        SCOPED_TRACE(retardo);
        AvionetaContada a;
        a.estado = HuidaAvioneta::ARRANCANDO;
        a.helice.retardo = retardo;
        int32_t ticks = 0;
        float pasoAnterior = 0.0f;
        while (a.estado == HuidaAvioneta::ARRANCANDO && ticks < 1000) {
            // Taken before the call, so after the loop it holds the step that went into the ending
            // call.
            pasoAnterior = a.helice.paso;
            a.ArrancaHelice();
            ticks++;
            if (ticks == retardo + 1) {
                EXPECT_EQ(a.helice.arrancada, 1) << "the engine starts once the delay is out";
                EXPECT_EQ(a.helice.paso, 0.0f) << "not raised in the starting call";
            }
            if (ticks == retardo + 2) {
                EXPECT_EQ(a.helice.paso, 0.025f);
            }
        }
        // With a delay of 37, call 38 starts the engine, calls 39 to 238 add 0.025 two hundred
        // times to reach 5, and call 239 ends the state: 37 + 202.
        EXPECT_EQ(ticks, retardo + 202);
        EXPECT_EQ(a.sonidos, 1);
        EXPECT_EQ(a.estado, HuidaAvioneta::ESPERA_FINAL);
        EXPECT_EQ(a.cuenta, 100);
        EXPECT_GE(a.helice.paso, 5.0f);
        EXPECT_EQ(pasoAnterior, a.helice.paso) << "the ending call does not raise the step";
        EXPECT_LT(a.helice.paso - 0.025f, 5.0f) << "never raised past its first value at 5 or above";
    }
}

TEST(HuidaAvioneta, UnPasoYaAlMaximoTerminaEnEsaLlamada) {
    AvionetaContada a;
    a.estado = HuidaAvioneta::ARRANCANDO;
    // Marking the engine as started skips the delay and its sound, which is why no sound is
    // counted below.
    a.helice.arrancada = 1;
    a.helice.paso = 6.0f;
    a.ArrancaHelice();
    EXPECT_EQ(a.estado, HuidaAvioneta::ESPERA_FINAL);
    EXPECT_EQ(a.cuenta, 100);
    EXPECT_EQ(a.helice.paso, 6.0f);
    EXPECT_EQ(a.sonidos, 0);
}

TEST(HuidaAvioneta, ElRetardoSaleDelNombreDelEfectoEntreDiezYCientoCincuenta) {
    AvionetaContada a, b;
    a.CreaHelice();
    b.CreaHelice();
    EXPECT_GE(a.helice.retardo, 10);
    EXPECT_LE(a.helice.retardo, 150);
    // Two separate objects draw the same delay, so the draw must not depend on the object or on
    // what was drawn before it.
    EXPECT_EQ(a.helice.retardo, b.helice.retardo) << "the same seed every escape";
    EXPECT_FLOAT_EQ(a.helice.pos[0], -1968.0f);
}

using HuidaAvionetaPuerto = MundoPuerto;

TEST_F(HuidaAvionetaPuerto, DespegaEsperaYRepiteSuFinSinIrse) {
    AvionetaContada a;
    a.Update();
    EXPECT_EQ(a.estado, HuidaAvioneta::ESPERANDO) << "inactive until started";
    ASSERT_EQ(a.Activa(), 0);
    a.Update();
    EXPECT_EQ(a.estado, HuidaAvioneta::ESPERANDO) << "waits for the take-off order";
    a.Despega();
    a.Update();
    ASSERT_EQ(a.estado, HuidaAvioneta::ARRANCANDO);
    EXPECT_TRUE(a.helice.grafico.creado);
    const int32_t retardo = a.helice.retardo;
    int ticks = 0;
    // The limit only stops a state that never ends; the longest delay of 150 needs 150 + 302 = 452
    // ticks.
    while (a.estado != HuidaAvioneta::TERMINADA && ticks < 2000) {
        EXPECT_FALSE(a.HaTerminado());
        a.Update();
        ticks++;
    }
    // The delay, the start, 200 steps of the run-up, its end and the wait of 100.
    EXPECT_EQ(ticks, retardo + 202 + 100);
    // HaTerminado was asked on every tick of the loop, so this also shows that a query before
    // TERMINADA sends no event.
    EXPECT_EQ(a.fines, 0);
    EXPECT_FALSE(a.HaTerminado());
    EXPECT_FALSE(a.HaTerminado());
    EXPECT_EQ(a.fines, 2) << "the event at every end query";
    const float frame = a.helice.grafico.frame;
    a.Update();
    EXPECT_NE(a.helice.grafico.frame, frame) << "the propeller keeps turning";
}

TEST_F(HuidaAvionetaPuerto, SeGuardaConSuHelice) {
    AvionetaContada inactiva;
    StreamBytes s0;
    ASSERT_EQ(inactiva.Serializa(1, &s0), 0);
    // An inactive escape writes a single byte and none of its fields.
    EXPECT_EQ(s0.datos.size(), 1u);

    AvionetaContada a;
    ASSERT_EQ(a.Activa(), 0);
    StreamBytes sinHelice;
    ASSERT_EQ(a.Serializa(1, &sinHelice), 0);
    // Saved before the take-off order, so the propeller has no graphic yet and nothing follows the
    // last four bytes.
    EXPECT_EQ(sinHelice.datos.size(), size_t(9 + HuidaAvioneta::kBytesCampos + HuidaAvioneta::kBytesHelice + 4));
    a.Despega();
    for (int i = 0; i < 30; i++) a.Update();
    StreamBytes s;
    ASSERT_EQ(a.Serializa(1, &s), 0);
    AvionetaContada c;
    ASSERT_EQ(c.Serializa(0, &s), 0);
    // The load must consume exactly what the save wrote, or whatever follows it in a stream would
    // be read out of place.
    EXPECT_EQ(s.GetRestante(), 0);
    EXPECT_EQ(c.estado, a.estado);
    EXPECT_EQ(c.helice.retardo, a.helice.retardo);
    EXPECT_EQ(c.helice.paso, a.helice.paso);
    EXPECT_TRUE(c.helice.grafico.creado);

    StreamBytes d;
    // Only the bytes are copied, into a new stream, as s has already been read to its end.
    d.datos = s.datos;
    d.datos[9 + 8] = 4; // no state 4
    AvionetaContada m;
    EXPECT_EQ(m.Serializa(0, &d), 1);
    // A refused block must leave neither an active escape nor a propeller graphic behind.
    EXPECT_FALSE(m.IsActivo());
    EXPECT_FALSE(m.helice.grafico.creado);
}

TEST(HuidaAvioneta, ElRegistroLoCreaYLoNombra) {
    AnimadorEscenario* a = RegistroChuminadas::Create("AVIONETA_HIELO");
    ASSERT_NE(dynamic_cast<HuidaAvioneta*>(a), nullptr);
    EXPECT_STREQ(RegistroChuminadas::GetNombreDe(a), "AVIONETA_HIELO");
    RegistroChuminadas::Destruye(a);
}

} // namespace
