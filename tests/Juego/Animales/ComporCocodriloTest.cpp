// The crocodile: flight from animals, stalking and rushing, the bite, prey it gives up, hits, and
// its saved block.
#include "Juego/Animales/PruebaAnimales.h"

#include "comun/StreamsGrabacion.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Animales/ComporCocodrilo.h"
#include "Juego/Bichos/TablasBicho.h"

namespace {

// Each test starts on guard with the doubles in the crocodile's parts: g reports the movement
// state the test sets and records the orders, rep plays until stopped, and m answers the hits.
class CocodriloPrueba : public PruebaAnimales {
protected:
    void SetUp() override {
        PruebaAnimales::SetUp();
        ASSERT_EQ(c.Init(nullptr), 0);
        // The doubles go in before the entity is attached, so the attachment and the updates after
        // it work on them.
        Dobles(c.partes);
        ASSERT_EQ(c.SetBicho(&animal), 0);
        otro.tipo = TPB_SOLDADO;
        c.Update();
        ASSERT_EQ(c.GetEstado(), ComporCocodrilo::ECC_GUARDIA);
    }
    void TearDown() override {
        // The behaviour is a member and outlives TearDown, so it lets go of the entity before the
        // base takes its own set-up down.
        c.QuitaBicho();
        PruebaAnimales::TearDown();
    }
    ComporCocodrilo c;
};

} // namespace

TEST_F(CocodriloPrueba, SeMarcaComoCocodriloYHuyeDeOtroAnimalAunqueVeaPresa) {
    EXPECT_EQ(animal.tipo, uint32_t(TPB_COCODRILO));
    // Extra bits in the vision's mask are allowed; the check fails when one of these is absent.
    EXPECT_EQ(vista.mascara & 0x1000431Bu, 0x1000431Bu);
    Ve(&otro, 700, 500);
    tercero.tipo = TPB_ANIMAL;
    Ve(&tercero, 400, 500);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_HUYE);
    EXPECT_FALSE(c.GetPresa());
    // One order goes out, for the flight and not for the prey: the animal at 400 is on the left of
    // 500, so the point is 500 + 250 = 750 with y unchanged.
    ASSERT_EQ(g->destinos.size(), 1u);
    // Straight away from the animal, 250 units.
    EXPECT_NEAR(g->destinos[0].x, 750.0f, 0.01f);
    EXPECT_NEAR(g->destinos[0].y, 500.0f, 0.01f);
    EXPECT_EQ(g->velocidad, 6.0f);
    EXPECT_EQ(g->corriendo, 1);
    // The flight ends, it rests 20 ticks and goes back to its patrol.
    NoVe();
    g->dado = GestorMovimiento::HECHO;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_DESCANSA);
    // These 20 updates all stay in the rest; the 21st, below, is the one that leaves it.
    for (int i = 0; i < 20; i++) c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_DESCANSA);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_GUARDIA);
}

TEST_F(CocodriloPrueba, AcechaAndandoLaPresaLejanaYLaEmbisteCercaOEnElAgua) {
    struct Caso {
        float x;
        bool enAgua;
        int32_t estado;
    } casos[] = {
        {700, false, ComporCocodrilo::ECC_ACECHA},
        {540, false, ComporCocodrilo::ECC_ACECHA},
        {539, false, ComporCocodrilo::ECC_EMBISTE},
        {1400, true, ComporCocodrilo::ECC_EMBISTE},
    };
    // On land the limit is 40 units from x 500: 540 is still stalked, 539 is rushed. In water the
    // prey is rushed from 200 units away (1200 to 1400).
    for (const Caso& k : casos) {
        // Drops the prey of the row before, so that the single update below has to choose again.
        c.Abandona();
        animal.pos[0] = k.enAgua ? 1200.0f : 500.0f;
        animal.poligono = k.enAgua ? agua : tierra;
        NoVe();
        Ve(&otro, k.x, 500);
        // A sighting carries its own polygon, separate from the animal's, so the prey's must be
        // put in the water too.
        if (k.enAgua) vista.percibidos.back().poligono = agua;
        c.Update();
        EXPECT_EQ(c.GetEstado(), k.estado) << k.x;
        ASSERT_FALSE(g->objetivos.empty());
        EXPECT_EQ(g->objetivos.back(), &otro);
        EXPECT_EQ(g->corriendo, k.estado == ComporCocodrilo::ECC_EMBISTE ? 1 : 0) << k.x;
        // Type and flags follow the water and not the gait: the stalking and rushing rows on land
        // both give 10 and 0.
        EXPECT_EQ(g->tipoMov, k.enAgua ? 8 : 10);
        EXPECT_EQ(g->flagsMov, k.enAgua ? 0x2000 : 0);
    }
    // Stalking, it rushes once within 100 units of where it first saw the prey.
    animal.poligono = tierra;
    animal.pos[0] = 500;
    c.Abandona();
    NoVe();
    Ve(&otro, 700, 500);
    c.Update();
    ASSERT_EQ(c.GetEstado(), ComporCocodrilo::ECC_ACECHA);
    g->dado = GestorMovimiento::EN_CURSO;
    // Measured from the sighting at 700: 599 leaves 101 units and it keeps stalking, 601 leaves 99
    // and it rushes.
    animal.pos[0] = 599;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_ACECHA);
    animal.pos[0] = 601;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_EMBISTE);
    EXPECT_EQ(g->corriendo, 1);
    // Rushing, the prey is told and the kind bit shows.
    c.Update();
    EXPECT_TRUE(Animal::TieneBitTipo(&animal, ComporCocodrilo::kBitAcechando));
    EXPECT_EQ(victima.eventos.back(), ComporCocodrilo::kEventoAcechado);
}

TEST_F(CocodriloPrueba, MuerdeConLaAnimacionDeSuPropioEstado) {
    struct Caso {
        uint32_t estadoFisico;
        const char* animacion;
    } casos[] = {{1, "ATACAR_EN_TIERRA"}, {5, "ATACAR_NADANDO"}, {6, "ATACAR_BUCEANDO"}};
    // The prey's own state is 5 throughout, so a bite that read it instead of the animal's would
    // play ATACAR_NADANDO in the first and last rows and fail.
    otro.tipoMotor = 5;
    for (const Caso& k : casos) {
        c.Abandona();
        g->dado = GestorMovimiento::PARADO;
        animal.tipoMotor = k.estadoFisico;
        NoVe();
        // 30 units is under the rushing limit, so the first update goes straight to the rush and
        // the next, with the move done, to the bite.
        Ve(&otro, 530, 500);
        c.Update();
        ASSERT_EQ(c.GetEstado(), ComporCocodrilo::ECC_EMBISTE);
        g->dado = GestorMovimiento::HECHO;
        // Emptied so that the count of one below belongs to this row's bite.
        victima.plantillas.clear();
        c.Update();
        ASSERT_EQ(c.GetEstado(), ComporCocodrilo::ECC_MUERDE);
        ASSERT_EQ(victima.plantillas.size(), 1u);
        EXPECT_EQ(victima.plantillas[0], ComporCocodrilo::kPlantillaMordisco);
        EXPECT_EQ(rep->empezadas.back(), FindIdAnimacion(k.animacion)) << k.estadoFisico;
        // The bite goes on while the animation plays, then back to the patrol.
        c.Update();
        EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_MUERDE);
        rep->Stop();
        c.Update();
        // The prey is still in sight, yet the update that ends the bite leaves it on guard.
        EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_GUARDIA);
    }
    // Not facing the prey when it arrives: it turns first.
    c.Abandona();
    g->dado = GestorMovimiento::PARADO;
    animal.angulo = 0x80000000u;
    NoVe();
    Ve(&otro, 530, 500);
    c.Update();
    g->dado = GestorMovimiento::HECHO;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_EMBISTE);
    EXPECT_EQ(g->girosHacia, 1);
}

TEST_F(CocodriloPrueba, LaPresaInalcanzableSeIgnoraSalvoEnAguaProfunda) {
    // The order to go to the prey now fails at once, but the double still records it, so the size
    // of objetivos counts the attempts.
    g->falla = 1;
    Ve(&otro, 700, 500);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_GUARDIA);
    EXPECT_TRUE(c.ignorados.Contiene(&otro));
    const size_t pedidas = g->objetivos.size();
    for (int i = 0; i < 98; i++) c.Update();
    EXPECT_EQ(g->objetivos.size(), pedidas);
    // The 100th purge lets it go; the next look takes it again and ignores it again.
    c.Update();
    // Letting the prey go and trying again take two updates: a failed attempt in this same one
    // would have put it back on the list.
    EXPECT_FALSE(c.ignorados.Contiene(&otro));
    c.Update();
    EXPECT_EQ(g->objetivos.size(), pedidas + 1);
    EXPECT_TRUE(c.ignorados.Contiene(&otro));
    // In deep water it gives up without ignoring.
    c.ignorados.Clear();
    animal.poligono = agua;
    animal.pos[0] = 1200;
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_GUARDIA);
    EXPECT_FALSE(c.ignorados.Contiene(&otro));
}

TEST_F(CocodriloPrueba, UnGolpeLoLlevaAlTiradorAunqueMuerdaYSinVidaNadaMas) {
    Ve(&otro, 530, 500);
    c.Update();
    g->dado = GestorMovimiento::HECHO;
    c.Update();
    ASSERT_EQ(c.GetEstado(), ComporCocodrilo::ECC_MUERDE);
    // The bite's animation has not been stopped, so it is the hit that breaks the bite off; the
    // destination is the point given with the hit.
    Golpea(c, &tercero, 200, 300, tierra);
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_VA_A_PUNTO);
    EXPECT_EQ(m->impactos, 1);
    EXPECT_EQ(g->destinos.back().x, 200.0f);
    EXPECT_EQ(g->destinos.back().y, 300.0f);
    // Killed: no update does anything more.
    m->mata = true;
    Golpea(c, &tercero, 200, 300, tierra);
    // Counted after the killing hit, so the comparison covers the five updates alone.
    const size_t pedidas = g->destinos.size();
    g->dado = GestorMovimiento::PARADO;
    for (int i = 0; i < 5; i++) c.Update();
    EXPECT_EQ(c.GetEstado(), ComporCocodrilo::ECC_VA_A_PUNTO);
    EXPECT_EQ(g->destinos.size(), pedidas);
}

TEST_F(CocodriloPrueba, ElBloqueGuardadoVuelveIgualYElDanadoSeRechaza) {
    // The failed order puts tercero on the ignored list; with orders working again, otro becomes
    // the prey. The saved block then holds both a prey and an ignored entity.
    g->falla = 1;
    Ve(&tercero, 800, 500);
    tercero.tipo = TPB_SOLDADO;
    c.Update();
    g->falla = 0;
    Ve(&otro, 700, 500);
    c.Update();
    ASSERT_EQ(c.GetEstado(), ComporCocodrilo::ECC_ACECHA);
    ASSERT_TRUE(c.ignorados.Contiene(&tercero));
    const std::vector<uint8_t> bytes = GrabaBloque(c);
    {
        ComporCocodrilo copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(copia.GetBicho(), &animal);
        EXPECT_EQ(copia.GetEstado(), ComporCocodrilo::ECC_ACECHA);
        EXPECT_EQ(copia.GetPresa(), &otro);
        EXPECT_TRUE(copia.ignorados.Contiene(&tercero));
        // Comparing the bytes of a second save also covers saved values that the checks above do
        // not read.
        EXPECT_EQ(GrabaBloque(copia), bytes);
        // The copy was attached to the same animal as c, so it lets go before it is destroyed.
        copia.QuitaBicho();
    }
    for (int32_t malo : {-1, 10}) {
        // The field is written directly to get a bad state into a block that is otherwise whole;
        // the load must refuse it and keep no parts.
        c.estado = malo;
        ComporCocodrilo x;
        auto r = Lector(GrabaBloque(c));
        EXPECT_EQ(x.Serializa(0, r.get()), 1) << malo;
        EXPECT_FALSE(x.partes.gestor);
    }
    // Cuts at every fifth length, from the empty block up to just short of the whole one.
    for (size_t largo = 0; largo < bytes.size(); largo += 5) {
        ComporCocodrilo x;
        auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, r.get()), 1) << largo;
        EXPECT_FALSE(x.partes.gestor);
    }
}
