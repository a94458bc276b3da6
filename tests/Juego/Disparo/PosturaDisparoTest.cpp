// The aiming posture: animations by logical state and window, the hold after raising and firing,
// and its saved block.
#include "Juego/Disparo/PosturaDisparo.h"

#include "ApoyoDisparo.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PartesBicho.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

namespace {

// Checks how the aiming posture turns a logical state into animations, moves on from raising and
// firing, and saves itself. The fixture ties shooter, logical state and posture together with raw
// pointers, so the shooter must exist before either SetBicho call. SetPostura reads the state as
// it stands at that moment, so the tests set estado.actual first and call Stop before choosing
// another posture. Update then carries the posture on, and Serializa writes with 1 and reads with
// 0.
class PosturaDisparoTest : public ::testing::Test {
protected:
    void SetUp() override {
        tirador = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
        // A rifle: the logical state's tables give its animations by state.
        estado.SetBicho(tirador);
        estado.tipoArma = 7;
        tirador->estadoLogico = &estado;
        postura.SetBicho(tirador, "");
    }
    // The test body's locals are gone by now, and estado is destroyed before mundo because members
    // go in reverse order of declaration, so both raw pointers are cleared here.
    void TearDown() override {
        tirador->estadoLogico = nullptr;
        tirador->dummy = nullptr;
    }

    MundoDisparo mundo;
    Bicho* tirador = nullptr;
    EstadoLogico estado;
    PosturaDisparo postura;
};

} // namespace

TEST_F(PosturaDisparoTest, AnimacionesPorPosturaYVentana) {
    Dummy dummy;
    // Which of the logical state's animations each posture plays: 0 none, 1 raise, 2 lower, 3 fire.
    struct Caso {
        int32_t estado;
        bool conDummy;
        int32_t postura;
        int cuerpo, figura;
    };
    const Caso casos[] = {
        {EL_AGACHADO, false, PosturaDisparo::POSTURA_SUBIR, 1, 0},
        {EL_AGACHADO, false, PosturaDisparo::POSTURA_BAJAR, 2, 0},
        {EL_AGACHADO, false, PosturaDisparo::POSTURA_FUEGO, 3, 0},
        {EL_VENTANA_ABAJO, true, PosturaDisparo::POSTURA_SUBIR, 1, 1},
        {EL_VENTANA_ABAJO, true, PosturaDisparo::POSTURA_BAJAR, 2, 2},
        {EL_VENTANA_LATERAL, true, PosturaDisparo::POSTURA_FUEGO, 3, 3},
        {EL_VENTANA_ABAJO, false, PosturaDisparo::POSTURA_FUEGO, 3, 3},
        {EL_NORMAL, false, PosturaDisparo::POSTURA_FUEGO, 0, 0}, // standing aims directly
        {EL_AGACHADO, false, PosturaDisparo::POSTURA_MANTENER, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado * 100 + c.postura * 10 + c.conDummy);
        estado.actual = c.estado;
        // Read after estado.actual is set, because the getters answer for the current state. Slot
        // 0 holds -1, meaning no animation, so a case's 0 needs no branch of its own.
        const int32_t cuerpos[4] = {-1, estado.GetDato(), estado.GetDato2(), estado.GetDato3()};
        const int32_t figuras[4] = {-1, estado.GetAnimacion(), estado.GetAnimacion2(), estado.GetAnimacion3()};
        // Without this check a missing table entry would give -1 on both sides and the comparison
        // would prove nothing.
        if (c.cuerpo) {
            ASSERT_NE(cuerpos[c.cuerpo], -1);
        }
        if (c.figura) {
            ASSERT_NE(figuras[c.figura], -1);
        }
        tirador->dummy = c.conDummy ? &dummy : nullptr;
        postura.Stop();
        postura.SetPostura(c.postura, nullptr);
        EXPECT_EQ(postura.postura, c.postura);
        EXPECT_EQ(postura.animCuerpo, cuerpos[c.cuerpo]);
        // The figure's id is recorded even when there is no figure to play it on.
        EXPECT_EQ(postura.animDummy, figuras[c.figura]);
        EXPECT_FLOAT_EQ(tirador->volumen->GetAltura(),
                        c.postura == PosturaDisparo::POSTURA_BAJAR ? estado.GetAltura2() : estado.GetAltura());
    }
    // The last case left a real body animation behind, so the -1 below shows that it is dropped
    // although there is no state to ask.
    tirador->estadoLogico = nullptr;
    postura.Stop();
    postura.SetPostura(PosturaDisparo::POSTURA_SUBIR, nullptr);
    EXPECT_EQ(postura.postura, PosturaDisparo::POSTURA_SUBIR) << "without a logical state only recorded";
    EXPECT_EQ(postura.animCuerpo, -1);
}

// From raising or firing, one Update reaches MANTENER here. In state 5 the body then holds
// GetDato, the raise animation, even after a shot that played GetDato3.
TEST_F(PosturaDisparoTest, SubirYDispararAcabanManteniendo) {
    const float punto[3] = {10, 20, 30};
    for (int32_t p : {PosturaDisparo::POSTURA_SUBIR, PosturaDisparo::POSTURA_FUEGO}) {
        for (int32_t e : {0, 5}) {
            SCOPED_TRACE(p * 10 + e);
            estado.actual = e;
            postura.Stop();
            postura.SetPostura(p, nullptr);
            postura.Update(punto);
            EXPECT_EQ(postura.postura, PosturaDisparo::POSTURA_MANTENER);
            EXPECT_EQ(postura.animCuerpo, e == 0 ? -1 : estado.GetDato())
                << "state 0 aims directly, others keep the last frame";
            EXPECT_FLOAT_EQ(postura.punto[2], 30.0f);
        }
    }
    estado.actual = 5;
    postura.Stop();
    postura.SetPostura(PosturaDisparo::POSTURA_BAJAR, nullptr);
    // One Update ended the other two postures, so three show that lowering does not pass to
    // holding by itself.
    for (int i = 0; i < 3; i++) postura.Update(punto);
    EXPECT_EQ(postura.postura, PosturaDisparo::POSTURA_BAJAR) << "lowering stays until stopped";
    EXPECT_TRUE(postura.IsAnimacionAcabada());
}

TEST_F(PosturaDisparoTest, BloqueGrabaYCarga) {
    estado.actual = 5;
    const float punto[3] = {1, 2, 3};
    postura.SetPostura(PosturaDisparo::POSTURA_FUEGO, punto);
    StreamGrabacionEscritura w(128, 128);
    ASSERT_EQ(postura.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // The 69 bytes are the valid byte, 12 for the owner, five 32-bit values, then 24 and 12 more.
    ASSERT_EQ(bytes.size(), 1u + 12 + 5 * 4 + 24 + 12);
    PosturaDisparo l;
    auto r = Lector(bytes);
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    // This object never had SetBicho called, so the owner comes from the block and is the same
    // shooter, not a copy.
    EXPECT_EQ(l.dueno, tirador);
    EXPECT_EQ(l.postura, PosturaDisparo::POSTURA_FUEGO);
    EXPECT_EQ(l.animCuerpo, estado.GetDato3());
    StreamGrabacionEscritura w2(128, 128);
    ASSERT_EQ(l.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // A value outside the postures fails the whole load and leaves valido at 0 and no animation,
    // rather than a half-filled posture.
    for (uint8_t malo : {5, 0xFF}) {
        std::vector<uint8_t> b = bytes;
        b[13] = malo; // the posture, after the valid byte and the owner
        PosturaDisparo m;
        auto rm = Lector(b);
        EXPECT_NE(m.Serializa(0, rm.get()), 0);
        EXPECT_EQ(m.valido, 0);
        EXPECT_EQ(m.animCuerpo, -1);
    }
}
