// The enemy soldier's phase table: every phase has a sound row, and a phase change sets the senses'
// threshold, switches off the row's stimulus kinds, moves the watcher and the motor flag.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Soldados/FasesAleman.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CAS = ComporAlemanScript;

// The soldier is attached to an entity without a world or a mission, and the tests call SetFase
// directly, so what they read afterwards comes from the phase change and not from a tick.
class FasesSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        NodoMsb* n = Nodo("[ ]");
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(s.LoadDescripcion(n), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        ASSERT_NE(s.GetSentidos(), nullptr);
        ASSERT_NE(s.GetVigilador(), nullptr);
        b.SetMotor(&motor);
    }
    void TearDown() override {
        // The motor is declared after the entity and so is destroyed before it; it is unhooked
        // here so that the entity never holds a dead motor.
        b.SetMotor(nullptr);
        s.Detach();
        PruebaNodosMsb::TearDown();
    }

    // Keeps the last value handed to the motor. The rows expect 0 or 1, so a -1 still there means
    // the flag was never set.
    struct MotorFlag : Motor {
        void SetFlag279(int32_t v) override { valor = v; }
        int32_t valor = -1;
    };
    ParametrosPrueba parametros;
    Bicho b{"SOLDADO3"};
    CAS s;
    MotorFlag motor;
};

} // namespace

TEST(TablaFasesAleman, CadaFaseTieneUnaFilaValida) {
    for (int32_t f = 0; f < kNumFasesAleman; f++) {
        SCOPED_TRACE(f);
        const FilaFaseAleman* fila = GetFilaFaseAleman(f);
        ASSERT_NE(fila, nullptr);
        EXPECT_GE(fila->modoVista, kVistaBarrer);
        EXPECT_LE(fila->modoVista, kVistaIgual);
        EXPECT_GE(fila->tipoUmbral, 0);
        EXPECT_LT(fila->tipoUmbral, kNumEstimulos);
        // A zero ends the list, so kind 0 can't be switched off by a row, and a row filled to its
        // last slot without a zero fails.
        bool fin = false;
        for (int8_t k : fila->desactivados) {
            if (k == 0) fin = true;
            // Nothing after the terminator, and only real kinds before it.
            if (fin) {
                EXPECT_EQ(k, 0);
            } else {
                EXPECT_LT(k, kNumEstimulos);
            }
        }
        EXPECT_TRUE(fin);
    }
    EXPECT_EQ(GetFilaFaseAleman(-1), nullptr);
    EXPECT_EQ(GetFilaFaseAleman(kNumFasesAleman), nullptr);
}

TEST_F(FasesSoldado, UnCambioDeFaseAplicaSuFila) {
    struct Caso {
        int32_t fase;
        uint32_t vista; // 0: the watcher is left as it was
        // A stimulus kind, not the threshold itself: the senses are expected to hold that kind's
        // priority.
        int32_t tipoUmbral;
        std::vector<int32_t> apagados;
        int32_t flagMotor;
    };
    const Caso casos[] = {
        {1, Vigilador::NORMAL, 8, {}, 0},
        {3, Vigilador::NORMAL, 39, {38, 35, 36}, 1},
        {20, Vigilador::NORMAL, 0, {}, 0},
        {21, Vigilador::NORMAL, 0, {}, 1},
        {22, Vigilador::BARRIDO, 31, {31}, 1},
        {30, 0, 31, {31}, 1},
        {33, 0, 31, {31, 30}, 1},
        {47, Vigilador::BARRIDO, 27, {13, 14, 3}, 1},
        {50, Vigilador::NORMAL, 41, {23, 6, 21, 22}, 0},
        {93, Vigilador::NORMAL, 4, {4}, 1},
        {110, 0, 11, {}, 1},
        {115, 0, 45, {}, 1},
        {137, Vigilador::NORMAL, 9, {}, 0},
        {145, 0, 0, {}, 1},
    };
    Sentidos& sn = *s.GetSentidos();
    Vigilador& v = *s.GetVigilador();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fase);
        // Each row starts from the same action, whatever phase the row before it left.
        s.EntraAccion(13, 0);
        // A previous phase's switched-off kind comes back on.
        sn.estimulos[47].habilitado = 0;
        // The watcher sweeps beforehand, or is reset when the row expects BARRIDO, so the expected
        // state has to come from SetFase and can't be left over.
        v.Barrer();
        if (c.vista == Vigilador::BARRIDO) v.ResetVista();
        const uint32_t antes = v.GetEstado();
        motor.valor = -1;
        s.SetFase(c.fase);
        EXPECT_EQ(s.fase, c.fase);
        EXPECT_EQ(sn.umbral, GetPrioridadEstimulo(c.tipoUmbral));
        for (int32_t k = 0; k < kNumEstimulos; k++) {
            bool apagado = false;
            for (int32_t a : c.apagados) apagado = apagado || a == k;
            // Kind 47 is in none of these lists, so it must read 1 here although it was set to 0
            // above. For phase 3 only 35, 36 and 38 read 0.
            EXPECT_EQ(sn.estimulos[k].habilitado, apagado ? 0 : 1) << "kind " << k;
        }
        EXPECT_EQ(v.GetEstado(), c.vista ? c.vista : antes);
        EXPECT_EQ(motor.valor, c.flagMotor);
    }
}

TEST_F(FasesSoldado, UnaFaseFueraDeLaTablaSoloAbreLosEstimulos) {
    Sentidos& sn = *s.GetSentidos();
    s.EntraAccion(13, 0);
    // Phase 30 raises the threshold to kind 31's priority and switches kind 31 off, which gives
    // the calls below something to undo.
    s.SetFase(30);
    // If both priorities were equal, the threshold check in the loop would prove nothing.
    ASSERT_NE(sn.umbral, GetPrioridadEstimulo(0));
    for (int32_t f : {146, -1, 1000}) {
        SCOPED_TRACE(f);
        motor.valor = -1;
        s.SetFase(f);
        // The number is stored even though no row exists for it.
        EXPECT_EQ(s.fase, f);
        // Every stimulus back on, at the lowest threshold.
        EXPECT_EQ(sn.umbral, GetPrioridadEstimulo(0));
        EXPECT_EQ(sn.estimulos[31].habilitado, 1);
        // Past the last phase the motor flag is left alone.
        if (f > 145) {
            EXPECT_EQ(motor.valor, -1);
        }
    }
}
