// The entity's tick: the held entity that only thinks, the pending move, the one-tick signal bit,
// the vertical aim that ends, and activation's queue of drawn entities.
#include "comun/MundoPrueba.h"
#include "Juego/Acciones/Accion.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

namespace {

class ComporCuenta : public Compor {
public:
    void Update() override { updates++; }
    void PostInit() override { postInits++; }
    int updates = 0;
    int postInits = 0;
};

class AccionCuenta : public Accion {
public:
    void Tick() override { ticks++; }
    int ticks = 0;
};

// An unloaded entity with parts the test owns; they are taken back before it goes.
class TickBicho : public ::testing::Test {
protected:
    void SetUp() override {
        b.compor = &compor;
        ASSERT_TRUE(b.acciones.Add(&accion));
        b.teleportPendiente = 1;
        b.posPendiente[0] = 5, b.anguloPendiente = 0x1000;
    }
    void TearDown() override {
        b.compor = nullptr;
        b.acciones.Vacia();
    }
    Bicho b{"T"};
    ComporCuenta compor;
    AccionCuenta accion;
};

} // namespace

TEST_F(TickBicho, RetenidoSoloPiensaYGuardaElMovimiento) {
    b.flagsEstado = 0x4000000 | 0x2;
    for (int i = 0; i < 3; i++) b.Actualiza();
    EXPECT_EQ(compor.updates, 3);
    EXPECT_EQ(accion.ticks, 0);
    EXPECT_EQ(b.teleportPendiente, 1);
    EXPECT_EQ(b.pos[0], 0.0f);
    EXPECT_EQ(b.flagsEstado, 0x4000002u); // the signal waits too
    b.flagsEstado &= ~0x4000000u;
    b.Actualiza();
    EXPECT_EQ(b.teleportPendiente, 0);
    EXPECT_EQ(b.pos[0], 5.0f);
    EXPECT_EQ(b.angulo, 0x1000u);
    EXPECT_EQ(compor.updates, 4);
    EXPECT_EQ(accion.ticks, 1);
    EXPECT_EQ(b.flagsEstado, 0x4000u | 0x4u);
}

TEST_F(TickBicho, SenalDeUnTick) {
    struct Caso {
        uint32_t antes, despues;
    };
    const Caso casos[] = {{0x2, 0x4}, {0x4, 0x0}, {0x6, 0x4}, {0x1, 0x1}, {0x0, 0x0}};
    b.teleportPendiente = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        b.flagsEstado = c.antes;
        b.Actualiza();
        EXPECT_EQ(b.flagsEstado, c.despues);
    }
}

TEST_F(TickBicho, ApuntadoQueTerminaSeLiberaEnElMismoTick) {
    // Held at its last frame it never ends; played through, a one-frame aim ends at once.
    b.apuntadoVertical = CreaObjeto<ApuntadoVertical>();
    b.apuntadoVertical->dueno = &b;
    b.apuntadoVertical->directo = 1;
    b.Actualiza();
    b.Actualiza();
    EXPECT_NE(b.apuntadoVertical, nullptr);
    b.apuntadoVertical->directo = 0;
    b.Actualiza();
    EXPECT_EQ(b.apuntadoVertical, nullptr);
}

TEST_F(TickBicho, ActivaEncolaLosDibujadosYAvisaAlCompor) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    b.Activa();
    mundo.AplicaColas();
    EXPECT_FALSE(mundo.animados.EstaPresente(&b));
    EXPECT_EQ(compor.postInits, 1);
    RepresentacionObjeto r;
    b.animador2d = &r;
    b.Activa();
    mundo.AplicaColas();
    EXPECT_TRUE(mundo.animados.EstaPresente(&b));
    b.animador2d = nullptr;
    mundo.animados.VaciaYAplica();
    g_Mundo = anterior;
}

// A saved game keeps no facade's list: an entity standing on a facade joins its list again, once.
TEST_F(TickBicho, TrasCargarVuelveALaListaDeSuFachada) {
    DescFachada fachada;
    b.PostCargaPartida();
    EXPECT_EQ(fachada.GetNumBichos(), 0);
    b.fachada = &fachada;
    b.PostCargaPartida();
    b.PostCargaPartida();
    EXPECT_EQ(fachada.GetNumBichos(), 1);
    EXPECT_TRUE(fachada.GetBichos().Contiene(&b));
    EXPECT_EQ(fachada.QuitaBicho(&b), 0);
    b.fachada = nullptr;
}
