// Smoke objects: the countdown and emission steps, the drift, the world deleting a faded column,
// the saved blocks with their puffs, and the failures of a launch or a load.
#include "Juego/Efectos/EfectosHumo.h"

#include "EngineGrafico/GEObjeto3D.h"
#include "utils/Memoria.h"
#include "MundoEfectos.h"

#include <cmath>

namespace {

using HumoTest = MundoEfectos;

// Follows three kinds of smoke object, HUMO, HUMO_BOTE and HUMO_GAS, from launch to end. Each
// keeps its effect in a cuerpo, which must have been launched before this helper reads its flags.
// Update counts down and, when the count is used up, stops the emission; the puffs left then fade
// and the world frees the object. A saved HUMO or HUMO_BOTE carries a block per puff after its own
// fields, so count and contents must agree on loading.
bool Corriendo(const CuerpoHumo& c) { return (c.efecto->flags & GEObjetoMultiCanal::FLAG_CORRIENDO) != 0; }

TEST_F(HumoTest, ColumnaParaEnSuActualizacion61YElMundoLaBorraAlApagarse) {
    // Made as the registry makes them, without filling its identities.
    auto* h = CreaObjeto<HUMO>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->Lanza(0, kPos, 5, 0, 1, 60, nullptr), 0);
    EXPECT_EQ(Objetos(0, 0), 1);
    EXPECT_EQ(h->numPuffs, 5u);
    EXPECT_NE(h->cuerpo.efecto->flags & GEObjetoMultiCanal::FLAG_MODO_HUMO, 0);
    // The count of 60 is used up after as many updates, and the stop comes on the update that
    // finds it at 0, the 61st.
    for (int i = 0; i < 60; i++) h->Update();
    EXPECT_TRUE(Corriendo(h->cuerpo));
    EXPECT_EQ(h->parado, 0);
    h->Update();
    EXPECT_FALSE(Corriendo(h->cuerpo));
    EXPECT_EQ(h->parado, 1);
    mundo.AddChuminada(h);
    for (int i = 0; i < 1000 && !mundo.chuminadas.empty(); i++) mundo.ActualizaChuminadas();
    EXPECT_TRUE(mundo.chuminadas.empty());
    EXPECT_EQ(Objetos(0, 0), 0);
}

TEST_F(HumoTest, DerivaMueveElObjetoYSeEncoge) {
    HUMO h;
    const float deriva[3] = {10.0f, 0.0f, 0.0f};
    ASSERT_EQ(h.Lanza(1, kPos, 5, 0, 0, 60, deriva), 0);
    h.Update();
    GEObjeto3D* o = h.cuerpo.objeto.GetObjeto();
    // The offset is the current drift added to the start, not a running sum: x goes to +10 and
    // then +8.8, while z does rise by 1 an update.
    EXPECT_FLOAT_EQ(o->posicion.x, kPos[0] + 10.0f);
    EXPECT_FLOAT_EQ(o->posicion.z, kPos[2] + 1.0f);
    EXPECT_FLOAT_EQ(h.deriva.x, 8.8f);
    // Newly emitted puffs take the effect's own velocity; the drift steers them from then on.
    h.cuerpo.AplicaDeriva(h.deriva);
    for (const PuffHumo& p : h.cuerpo.puffs) {
        EXPECT_FLOAT_EQ(p.particula->velocidad.x, 8.8f + p.jitterX);
        EXPECT_FLOAT_EQ(p.particula->velocidad.z, 1.0f);
        EXPECT_LE(std::fabs(p.jitterX), 2.0f / 6.0f + 1e-6f);
    }
    h.Update();
    EXPECT_FLOAT_EQ(o->posicion.x, kPos[0] + 8.8f);
    EXPECT_FLOAT_EQ(o->posicion.z, kPos[2] + 2.0f);
}

TEST_F(HumoTest, BoteEmiteAlRitmoAcumulado) {
    HUMO_BOTE b;
    ASSERT_EQ(b.Lanza(0, kPos, 10, 0, true, 4, 100, nullptr, true), 0);
    EXPECT_EQ(Objetos(0, 1), 1);
    EXPECT_FLOAT_EQ(b.ritmo, 2.5f);
    // The rate is 10 / 4 = 2.5 a tick. The first update finds nothing accumulated; then 2.5 gives
    // 2 and leaves 0.5, 3.0 gives 3 and leaves 0, and so on by turns, so no fraction is lost.
    const int32_t esperado[] = {0, 2, 3, 2, 3, 2};
    for (int32_t n : esperado) {
        b.Update();
        EXPECT_EQ(b.cuerpo.efecto->descriptor.porTick, n);
    }
    // A divisor of 0 gives a rate of 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(RitmoHumo(10, 0), 0.0f);
}

TEST_F(HumoTest, GasConCuentaCeroNoEmiteNada) {
    HUMO_GAS g;
    ASSERT_EQ(g.Lanza(0, kPos, 30, 0, 25, 0), 0);
    g.Update();
    EXPECT_EQ(g.parado, 1);
    EXPECT_FALSE(g.cuerpo.efecto->HayVivas());
    EXPECT_EQ(g.cuerpo.efecto->descriptor.radioDisco, 13);
}

TEST_F(HumoTest, LanzamientosQueFallanNoDejanNada) {
    HUMO h;
    EXPECT_EQ(h.Lanza(2, kPos, 5, 0, 0, 10, nullptr), 1); // no scene
    EXPECT_FALSE(h.IsActivo());
    // One puff above the limit is refused. This launch and the one before it come while the
    // library is still set, so they fail for their own reasons.
    EXPECT_EQ(h.Lanza(0, kPos, kMaxParticulasHumo + 1, 0, 0, 10, nullptr), 1);
    EXPECT_EQ(Objetos(0, 0), 0);
    SetLibreriaEfectos(nullptr);
    HUMO_GAS g;
    EXPECT_EQ(g.Lanza(0, kPos, 30, 0, 25, 25), 1);
    EXPECT_FALSE(g.IsActivo());
    EXPECT_EQ(Objetos(0, 0), 0);
}

TEST_F(HumoTest, GuardadoDevuelveColumnaYBote) {
    HUMO h;
    const float deriva[3] = {1.0f, 2.0f, 0.0f};
    ASSERT_EQ(h.Lanza(0, kPos, 6, 0, 1, 30, deriva), 0);
    for (int i = 0; i < 4; i++) h.Update();
    StreamBytes s;
    ASSERT_EQ(h.Serializa(1, &s), 0);
    // The base takes 9 bytes, HUMO's own fields 56 and each of the 6 puffs 110, which makes 725.
    EXPECT_EQ(s.datos.size(), 9u + 56u + 6u * (106u + 4u));
    HUMO c;
    ASSERT_EQ(c.Serializa(0, &s), 0);
    EXPECT_EQ(c.GetId(), h.GetId());
    EXPECT_EQ(c.cuenta, h.cuenta);
    EXPECT_FLOAT_EQ(c.deriva.x, h.deriva.x);
    ASSERT_EQ(c.cuerpo.puffs.size(), h.cuerpo.puffs.size());
    for (size_t i = 0; i < c.cuerpo.puffs.size(); i++) {
        EXPECT_EQ(c.cuerpo.puffs[i].particula->IsViva(), h.cuerpo.puffs[i].particula->IsViva());
        EXPECT_FLOAT_EQ(c.cuerpo.puffs[i].particula->posicion.z, h.cuerpo.puffs[i].particula->posicion.z);
    }
    EXPECT_EQ(Objetos(0, 0), 2);

    HUMO_BOTE b;
    ASSERT_EQ(b.Lanza(1, kPos, 8, 0, false, 4, 10, nullptr, false), 0);
    b.Update();
    StreamBytes sb;
    ASSERT_EQ(b.Serializa(1, &sb), 0);
    EXPECT_EQ(sb.datos.size(), 9u + 68u + 8u * (106u + 4u));
    HUMO_BOTE cb;
    ASSERT_EQ(cb.Serializa(0, &sb), 0);
    // The accumulated fraction has to survive the load, or the emission rhythm would shift.
    EXPECT_FLOAT_EQ(cb.acumulador, b.acumulador);
    EXPECT_EQ(cb.numPuffs, 8u);
}

// The puffs' screen points are the last drawn frame's: a column drawn saves what one never drawn
// saves.
TEST_F(HumoTest, LoDibujadoNoCambiaLoGuardado) {
    HUMO h;
    ASSERT_EQ(h.Lanza(0, kPos, 6, 0, 1, 30, nullptr), 0);
    for (int i = 0; i < 4; i++) h.Update();
    StreamBytes sinDibujar;
    ASSERT_EQ(h.Serializa(1, &sinDibujar), 0);
    // With no puffs the loop below would change nothing, and the two saves would match without
    // proving anything.
    ASSERT_FALSE(h.cuerpo.puffs.empty());
    for (PuffHumo& p : h.cuerpo.puffs)
        for (Vec2& v : p.particula->pantalla) v.x = 320.5f, v.y = 200.25f;
    StreamBytes dibujado;
    ASSERT_EQ(h.Serializa(1, &dibujado), 0);
    EXPECT_EQ(dibujado.datos, sinDibujar.datos);
}

TEST_F(HumoTest, CargaConOtraCuentaDePuffsFalla) {
    HUMO h;
    ASSERT_EQ(h.Lanza(0, kPos, 6, 0, 1, 30, nullptr), 0);
    StreamBytes s;
    ASSERT_EQ(h.Serializa(1, &s), 0);
    // The block still holds 6 puffs, so the count written in it no longer agrees with them.
    s.datos[9 + 16] = 7; // the puff count
    HUMO c;
    EXPECT_EQ(c.Serializa(0, &s), 1);
    EXPECT_FALSE(c.IsActivo());
    EXPECT_EQ(Objetos(0, 0), 1);
    StreamBytes corto;
    // Forty bytes end inside the 56-byte block that follows the 9 of the base, so no puff is
    // reached.
    corto.datos.assign(s.datos.begin(), s.datos.begin() + 40);
    EXPECT_EQ(c.Serializa(0, &corto), 1);
    EXPECT_FALSE(c.IsActivo());
}

TEST_F(HumoTest, GasGuardadoParadoTerminaAlCargar) {
    HUMO_GAS g;
    ASSERT_EQ(g.Lanza(0, kPos, 30, 0, 25, 0), 0);
    g.Update();
    StreamBytes s;
    ASSERT_EQ(g.Serializa(1, &s), 0);
    // No puffs follow these 48 bytes, as the stopped gas emitted none, so one Update after loading
    // is enough to end it.
    EXPECT_EQ(s.datos.size(), 9u + 48u);
    HUMO_GAS c;
    ASSERT_EQ(c.Serializa(0, &s), 0);
    c.Update();
    EXPECT_TRUE(c.HaTerminado());
}

} // namespace
