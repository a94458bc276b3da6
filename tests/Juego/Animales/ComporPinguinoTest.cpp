// The penguin: what it flees from, where it flees, the squawk, going home, and its saved block.
#include "Juego/Animales/PruebaAnimales.h"

#include "comun/StreamsGrabacion.h"

#include "Juego/Animales/ComporPinguino.h"

#include <cmath>

namespace {

// Drives a penguin behaviour tick by tick in the shared animal world, with doubles for its
// movement, animation and death parts. SetUp runs Init, puts the doubles in, then calls SetBicho
// and PostInit, with the heading set to 0 before the behaviour meets the animal. Tests place
// entities in the vision or send an impact, call Corre, and read the state together with the
// orders the movement double noted. The squawk count adds up through a test.
class PinguinoPrueba : public PruebaAnimales {
protected:
    void SetUp() override {
        PruebaAnimales::SetUp();
        ASSERT_EQ(c.Init(nullptr), 0);
        Dobles(c.partes);
        animal.angulo = 0;
        ASSERT_EQ(c.SetBicho(&animal), 0);
        c.PostInit();
    }
    void TearDown() override {
        c.QuitaBicho();
        PruebaAnimales::TearDown();
    }
    // The ticks run, and the squawks heard so far (each is heard for one tick).
    int32_t Corre(int ticks) {
        for (int i = 0; i < ticks; i++) {
            c.Update();
            // Noises advance after the behaviour, so a squawk made in this tick is counted in the
            // same tick.
            ruidos.Update();
            for (int32_t k = 0; k < ruidos.GetNumRuidos(); k++)
                if (ruidos.GetRuido(k)->fuente == &animal) graznidos++;
        }
        return graznidos;
    }
    ComporPinguino c;
    int32_t graznidos = 0;
};

} // namespace

TEST_F(PinguinoPrueba, SeMarcaComoPinguinoYSoloHuyeDeQuienAsusta) {
    EXPECT_EQ(animal.tipo, uint32_t(TPB_PINGUINO));
    EXPECT_TRUE(animal.flagsControl & ComporPinguino::kControlPinguino);
    EXPECT_EQ(vista.mascara & 0x1000431Bu, 0x1000431Bu);
    Corre(1);
    EXPECT_EQ(c.GetEstado(), ComporPinguino::EPG_QUIETO);
    // Another penguin and a fallen walrus do not count; a walrus on its feet does.
    otro.flagsControl = ComporPinguino::kControlPinguino;
    Ve(&otro, 700, 500);
    tercero.flagsControl = 0x10000000;
    tercero.flagsEstado = 0x20;
    Ve(&tercero, 650, 500);
    Corre(1);
    EXPECT_EQ(c.GetEstado(), ComporPinguino::EPG_QUIETO);
    // Clearing 0x20 is the one change since the quiet tick, so that bit alone kept the walrus from
    // being a threat.
    tercero.flagsEstado = 0;
    Corre(1);
    EXPECT_EQ(c.GetEstado(), ComporPinguino::EPG_HUYE);
    EXPECT_EQ(c.GetAmenaza(), &tercero);
    EXPECT_EQ(g->velocidad, 5.0f);
    EXPECT_EQ(g->tipoMov, 10);
}

TEST_F(PinguinoPrueba, HuyeHaciaAtrasYSoloRodeaSiDetrasNoHaySitio) {
    // indiceHuida tells which direction was taken. At x = 50 the shore lies 50 behind and 50 / cos
    // 45 = 70.7 along either diagonal, under 100 in all three; the fourth direction runs from y =
    // 500 to 100 with the full 400 free, hence index 3.
    struct Caso {
        float x, y;
        uint32_t angulo;
        float destinoX, destinoY;
        int32_t indice;
    } casos[] = {
        // In the open: straight behind, 400 away.
        {500, 500, 0, 100, 500, 0},
        // Backed against the west shore: behind, 225 and 135 degrees end within 100; 270 is clear.
        {50, 500, 0, 50, 100, 3},
    };
    for (const Caso& k : casos) {
        animal.pos[0] = k.x, animal.pos[1] = k.y, animal.angulo = k.angulo;
        c.indiceHuida = 0;
        const PosMundo p = c.PuntoHuida();
        EXPECT_NEAR(p.x, k.destinoX, 0.5f) << k.x;
        EXPECT_NEAR(p.y, k.destinoY, 0.5f) << k.x;
        EXPECT_EQ(c.indiceHuida, k.indice) << k.x;
    }
}

TEST_F(PinguinoPrueba, AlarmasSeguidasGraznanUnaVezYLaCalmaLoDevuelveACasa) {
    Corre(1);
    tercero.flagsControl = 0x1;
    Ve(&tercero, 650, 500);
    EXPECT_EQ(Corre(1), 1);
    ASSERT_EQ(c.GetEstado(), ComporPinguino::EPG_HUYE);
    // The walk ends at once: it calms down turned round; a hit alarms it again within 25 ticks.
    Corre(1);
    // The movement double reports PARADO from the start, so the flight counts as finished one tick
    // after it was ordered.
    ASSERT_EQ(c.GetEstado(), ComporPinguino::EPG_CALMA);
    EXPECT_EQ(g->giros.back(), animal.angulo + 0x80000000u);
    NoVe();
    Golpea(c, &tercero, 650, 500, tierra);
    Corre(1);
    EXPECT_EQ(c.GetEstado(), ComporPinguino::EPG_HUYE);
    EXPECT_EQ(m->impactos, 1);
    // Corre returns the running total: still 1 means the second alarm was silent.
    EXPECT_EQ(Corre(10), 1);
    // Past the 25 ticks a new alarm squawks again.
    Corre(30);
    Golpea(c, &tercero, 650, 500, tierra);
    EXPECT_EQ(Corre(2), 2);
}

TEST_F(PinguinoPrueba, SinPoderVolverSeGiraASuRumboYDescansa) {
    c.partes.vigilador->ClearGestorMovimiento();
    animal.pos[0] = 300;
    animal.angulo = 0x40000000u;
    // The double notes a destination before refusing it, so destinos counts failed attempts: four
    // of them inside EntraEstado, before a tick has run.
    g->falla = 1;
    c.EntraEstado(ComporPinguino::EPG_VUELVE);
    EXPECT_EQ(c.GetEstado(), ComporPinguino::EPG_VUELVE);
    EXPECT_EQ(g->destinos.size(), 4u);
    Corre(1);
    EXPECT_EQ(c.GetEstado(), ComporPinguino::EPG_QUIETO);
    ASSERT_FALSE(g->giros.empty());
    EXPECT_EQ(g->giros.back(), c.anguloCasa);
    EXPECT_EQ(c.anguloCasa, 0u);
}

TEST_F(PinguinoPrueba, SinVidaSoloCorreLaMuerte) {
    Corre(1);
    animal.vida = 0;
    tercero.flagsControl = 0x1;
    Ve(&tercero, 650, 500);
    EXPECT_EQ(Corre(3), 0);
    EXPECT_EQ(c.GetEstado(), ComporPinguino::EPG_QUIETO);
}

TEST_F(PinguinoPrueba, ElBloqueGuardadoVuelveIgualYElDanadoSeRechaza) {
    Corre(1);
    tercero.flagsControl = 0x1;
    Ve(&tercero, 650, 500);
    Corre(1);
    const std::vector<uint8_t> bytes = GrabaBloque(c);
    {
        ComporPinguino copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(copia.GetBicho(), &animal);
        EXPECT_EQ(copia.GetEstado(), ComporPinguino::EPG_HUYE);
        EXPECT_EQ(copia.GetAmenaza(), &tercero);
        ASSERT_TRUE(copia.partes.vigilador);
        // The watcher must point at the copy's own movement part, not at the one the original
        // owns.
        EXPECT_EQ(copia.partes.vigilador->gestor, copia.partes.gestor.get());
        EXPECT_EQ(GrabaBloque(copia), bytes);
        copia.QuitaBicho();
    }
    for (int32_t malo : {0, 7, -1}) {
        // The state is spoiled in the original and saved again, so the block is complete and just
        // this value can cause the refusal.
        c.estado = malo;
        ComporPinguino x;
        auto r = Lector(GrabaBloque(c));
        EXPECT_EQ(x.Serializa(0, r.get()), 1) << malo;
        EXPECT_FALSE(x.partes.gestor);
    }
    // Cuts start at length 0, an empty block, and step by 5; a load that fails must leave no
    // movement part behind.
    for (size_t largo = 0; largo < bytes.size(); largo += 5) {
        ComporPinguino x;
        auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, r.get()), 1) << largo;
        EXPECT_FALSE(x.partes.gestor);
    }
}
