// The windows a blast reaches on the demo quay: within its radius and half its reach, once, never
// its causer's.
#include "comun/MundoPuerto.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Explosion.h"

#include <gtest/gtest.h>

namespace {

class ExplosionVentanas : public MundoPuerto {
protected:
    // Ticks of a grenade's blast at the point after which the quay's window VE_PUERTO_01 (100 180 0)
    // was first told, or 0 when it never was within the ticks given.
    int32_t TicksHastaAvisar(float x, float y, float z, int32_t ticks, Bicho* causante = nullptr) {
        mundo.BorraExplosiones();
        Sector* s = mundo.GetSector(0);
        PoligonoSuelo* pol = s ? s->FindPoligonoZ(x, y, 0) : nullptr;
        const float p[3] = {x, y, z};
        EXPECT_EQ(mundo.AddExplosion(p, pol, 4, causante), 0);
        for (int32_t t = 1; t <= ticks; t++) {
            mundo.ActualizaExplosiones();
            Explosion* e = mundo.explosiones.GetPrimero();
            if (!e) return 0;
            if (e->golpeados.Contiene(ventana)) {
                int32_t veces = 0;
                for (IteradorLista<Bicho*> it(e->golpeados); !it.IsFin(); it.Next()) veces += it.Get() == ventana;
                EXPECT_EQ(veces, 1);
                // Told once in the blast's life: still once a tick later.
                mundo.ActualizaExplosiones();
                if (Explosion* f = mundo.explosiones.GetPrimero()) {
                    veces = 0;
                    for (IteradorLista<Bicho*> it(f->golpeados); !it.IsFin(); it.Next()) veces += it.Get() == ventana;
                    EXPECT_EQ(veces, 1);
                }
                return t;
            }
        }
        return 0;
    }
    void SetUp() override {
        MundoPuerto::SetUp();
        ventana = mundo.FindBicho("VE_PUERTO_01");
        ASSERT_NE(ventana, nullptr);
        Escenario* e = mundo.GetEscenario(ventana->escenario);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->ventanas.Contiene(ventana));
    }
    Bicho* ventana = nullptr;
};

} // namespace

TEST_F(ExplosionVentanas, DentroDelRadioYDeMediaAlturaUnaVez) {
    // The grenade grows 20 a tick; half its reach is 30. Distance and height are strict bounds.
    struct Caso {
        float x, y, z;
        int32_t ticks;
    } casos[] = {
        {90, 180, 0, 1}, {80, 180, 0, 2}, {100, 150, 0, 2}, {100, 180, 29, 1}, {100, 180, 30, 0}, {100, 180, -30, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        EXPECT_EQ(TicksHastaAvisar(c.x, c.y, c.z, 5), c.ticks);
    }
    // The blast's own causer is not told.
    EXPECT_EQ(TicksHastaAvisar(90, 180, 0, 5, ventana), 0);
    mundo.BorraExplosiones();
}

namespace {

// The office's sector door PS_OFICINA (75 125 0) joins its scenario's entity list; a blast there
// hits it as it tells a window.
class ExplosionListaSector : public MundoPuerto {
protected:
    int32_t TicksHastaGolpear(float x, float y, float z, int32_t ticks, Bicho* causante = nullptr) {
        mundo.BorraExplosiones();
        Sector* s = mundo.GetSector(uint32_t(puerta->escenario));
        PoligonoSuelo* pol = s ? s->FindPoligonoZ(x, y, 0) : nullptr;
        const float p[3] = {x, y, z};
        EXPECT_EQ(mundo.AddExplosion(p, pol, 4, causante), 0);
        for (int32_t t = 1; t <= ticks; t++) {
            mundo.ActualizaExplosiones();
            Explosion* e = mundo.explosiones.GetPrimero();
            if (!e) return 0;
            if (e->golpeados.Contiene(puerta)) {
                mundo.ActualizaExplosiones();
                if (Explosion* f = mundo.explosiones.GetPrimero()) {
                    int32_t veces = 0;
                    for (IteradorLista<Bicho*> it(f->golpeados); !it.IsFin(); it.Next()) veces += it.Get() == puerta;
                    EXPECT_EQ(veces, 1);
                }
                return t;
            }
        }
        return 0;
    }
    void SetUp() override {
        MundoPuerto::SetUp();
        puerta = mundo.FindBicho("PS_OFICINA");
        ASSERT_NE(puerta, nullptr);
    }
    Bicho* puerta = nullptr;
};

} // namespace

TEST_F(ExplosionListaSector, LaPuertaDeSectorDentroDelRadioYDeMediaAltura) {
    struct Caso {
        float x, y, z;
        int32_t ticks;
    } casos[] = {
        {75, 110, 0, 1}, {75, 105, 0, 2}, {75, 110, 29, 1}, {75, 110, 30, 0}, {75, 110, -30, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        EXPECT_EQ(TicksHastaGolpear(c.x, c.y, c.z, 5), c.ticks);
    }
    EXPECT_EQ(TicksHastaGolpear(75, 110, 0, 5, puerta), 0);
    mundo.BorraExplosiones();
}
