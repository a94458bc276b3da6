// The world's dummies, dynamic obstacles and character search mark.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

namespace {

class MundoDummies : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        mundo.BorraDummies();
        g_Mundo = anterior;
        mundo.bichos.Libera();
    }
    // A loaded dummy of the character, owned by the world once added.
    Dummy* NuevoDummy(Bicho& b, uint32_t flags = 0) {
        auto* d = new Dummy;
        d->cargado = 1;
        d->flags = flags;
        d->bicho = &b;
        b.dummy = d;
        return d;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
};

TEST_F(MundoDummies, AltaActivacionYBusquedaQueHonraLaCola) {
    Bicho b("Espia");
    Dummy* d = NuevoDummy(b);
    Dummy sinCargar;
    EXPECT_EQ(mundo.AddDummy(&sinCargar), 1);
    EXPECT_EQ(mundo.AddDummy(nullptr), 1);
    EXPECT_EQ(mundo.ActivaDummy(d), 1); // not in the world yet
    EXPECT_EQ(mundo.AddDummy(d), 0);
    EXPECT_EQ(mundo.AddDummy(d), 1);
    EXPECT_EQ(mundo.dummies.miembros.GetNumElementos(), 0); // queued
    EXPECT_EQ(mundo.FindDummy("ESPIA"), d);
    EXPECT_EQ(mundo.FindDummyDeBicho(&b), d);
    mundo.AplicaColas();
    EXPECT_EQ(mundo.dummies.CuentaMiembro(d), 1);
    EXPECT_EQ(mundo.FindDummy("espia"), d);
    mundo.dummies.Encola(CMD_LISTA_BAJA, d);
    EXPECT_EQ(mundo.FindDummy("espia"), nullptr);
    mundo.dummies.cola.Vacia();

    EXPECT_EQ(mundo.ActivaDummy(d), 0);
    EXPECT_EQ(mundo.ActivaDummy(d), 1);
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 1); // applied at once
    EXPECT_TRUE(mundo.dummiesSeleccionables.Contiene(d));
    EXPECT_TRUE(d->flags & Dummy::FL_DUMMY_SELECCIONABLE); // the flag follows the list
    // Deactivated, it is pickable no more.
    EXPECT_EQ(mundo.DesactivaDummy(d), 0);
    EXPECT_EQ(mundo.DesactivaDummy(d), 1);
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 0);
    EXPECT_FALSE(mundo.dummiesSeleccionables.Contiene(d));
    EXPECT_FALSE(d->flags & Dummy::FL_DUMMY_SELECCIONABLE);
    // An owner that clears the flag after activating keeps its dummy selectable past deactivation.
    ASSERT_EQ(mundo.ActivaDummy(d), 0);
    d->flags &= ~Dummy::FL_DUMMY_SELECCIONABLE;
    EXPECT_EQ(mundo.DesactivaDummy(d), 0);
    EXPECT_TRUE(mundo.dummiesSeleccionables.Contiene(d));
    mundo.BorraDummies();
    EXPECT_EQ(b.dummy, nullptr);
}

TEST_F(MundoDummies, BorrarUnBichoLiberaSuDummyDeTodasLasListas) {
    auto* b = new Bicho("Espia");
    Dummy* d = NuevoDummy(*b);
    ASSERT_EQ(mundo.AddBicho(b), 0);
    ASSERT_EQ(mundo.AddDummy(d), 0);
    mundo.AplicaColas();
    ASSERT_EQ(mundo.ActivaDummy(d), 0);
    ASSERT_EQ(mundo.AddBichoABorrar(b), 0);
    mundo.BorraBichosPendientes(); // frees both: ASan reports a dummy left behind or freed twice
    EXPECT_TRUE(mundo.dummies.miembros.IsVacia());
    EXPECT_TRUE(mundo.dummiesActivos.miembros.IsVacia());
    EXPECT_TRUE(mundo.dummiesSeleccionables.IsVacia());
    EXPECT_EQ(mundo.FindDummy("espia"), nullptr);
}

TEST_F(MundoDummies, ElPuntoDeManejoEsElDeSuDummyYSeGuardaPorSuDueno) {
    Bicho b("Espia"), sinDummy("Sin");
    auto* ido = new Bicho("Ido");
    for (Bicho* x : {&b, &sinDummy, ido}) ASSERT_EQ(mundo.AddBicho(x), 0);
    Dummy* d = NuevoDummy(b);
    Dummy* dIdo = NuevoDummy(*ido);
    ASSERT_EQ(mundo.AddDummy(d), 0);
    ASSERT_EQ(mundo.AddDummy(dIdo), 0);
    mundo.AplicaColas();
    EXPECT_EQ(mundo.FindPuntoManejo(nullptr), nullptr);
    EXPECT_EQ(mundo.FindPuntoManejo(&sinDummy), nullptr);
    PuntoManejo* p = mundo.FindPuntoManejo(&b);
    ASSERT_EQ(p, &d->puntoManejo);
    EXPECT_EQ(p->dueno, &b);
    // It stands where its dummy is placed.
    PoligonoSuelo suelo;
    Dummy::Colocacion c;
    c.poligono = &suelo;
    c.pos[0] = 10, c.pos[1] = 20, c.pos[2] = 30;
    d->CopiaPosicion(c);
    EXPECT_EQ(p->pos.x, 10.0f);
    EXPECT_EQ(p->pos.y, 20.0f);
    EXPECT_EQ(p->pos.z, 30.0f);
    EXPECT_EQ(p->pos.poligono, &suelo);

    // A reference to it saves as its owner and loads back to it; one to a point whose owner has
    // no dummy loads empty.
    RefSegura r, l;
    RefSegura::SetPlano(&r, p);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(SerializaRefSeguraPuntoManejo(1, r, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    auto lector = Lector(bytes);
    ASSERT_EQ(SerializaRefSeguraPuntoManejo(0, l, lector.get()), 0);
    EXPECT_EQ(l.objetivo, p);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(SerializaRefSeguraPuntoManejo(1, l, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    d->bicho = &sinDummy;
    auto lector2 = Lector(bytes);
    ASSERT_EQ(SerializaRefSeguraPuntoManejo(0, l, lector2.get()), 0);
    EXPECT_EQ(l.objetivo, nullptr);
    d->bicho = &b;

    // When its owner goes, whoever held the point loses it.
    RefSegura::SetPlano(&r, mundo.FindPuntoManejo(ido));
    ASSERT_NE(r.objetivo, nullptr);
    QuitaBicho(mundo, ido);
    delete ido;
    EXPECT_EQ(r.objetivo, nullptr);
    EXPECT_EQ(dIdo->puntoManejo.dueno, nullptr);
    QuitaBicho(mundo, &b);
    QuitaBicho(mundo, &sinDummy);
    mundo.BorraDummies();
}

// The pickable list is not saved: a load makes every active dummy pickable again, in the saved
// order, and keeps the selectable flag as it was saved, so the next save writes the same bytes.
TEST_F(MundoDummies, LosDummiesActivosVuelvenASerSeleccionablesAlCargar) {
    Bicho espia("Espia"), mina("Mina"), quieto("Quieto");
    for (Bicho* x : {&espia, &mina, &quieto}) ASSERT_EQ(mundo.AddBicho(x), 0);
    mundo.AplicaColas();
    Dummy* dEspia = NuevoDummy(espia);
    Dummy* dMina = NuevoDummy(mina);
    Dummy* dQuieto = NuevoDummy(quieto);
    for (Dummy* x : {dEspia, dMina, dQuieto}) ASSERT_EQ(mundo.AddDummy(x), 0);
    mundo.AplicaColas();
    ASSERT_EQ(mundo.ActivaDummy(dMina), 0);
    ASSERT_EQ(mundo.ActivaDummy(dEspia), 0);
    dMina->flags &= ~Dummy::FL_DUMMY_SELECCIONABLE; // its owner's doing
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(mundo.SerializaDummies(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    mundo.BorraDummies();
    ASSERT_TRUE(mundo.dummiesSeleccionables.IsVacia());
    auto lector = Lector(bytes);
    ASSERT_EQ(mundo.SerializaDummies(0, lector.get()), 0);
    std::vector<const Bicho*> duenos;
    for (IteradorLista<Dummy*> it(mundo.dummiesSeleccionables); !it.IsFin(); it.Next())
        duenos.push_back(it.Get()->bicho);
    EXPECT_EQ(duenos, (std::vector<const Bicho*>{&espia, &mina}));
    EXPECT_TRUE(mundo.FindDummyDeBicho(&espia)->flags & Dummy::FL_DUMMY_SELECCIONABLE);
    EXPECT_FALSE(mundo.FindDummyDeBicho(&mina)->flags & Dummy::FL_DUMMY_SELECCIONABLE);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(mundo.SerializaDummies(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    mundo.BorraDummies();
    for (Bicho* x : {&espia, &mina, &quieto}) QuitaBicho(mundo, x);
}

TEST_F(MundoDummies, DummyActivoOcupaLaZonaDeSuBando) {
    TablaSectores sectores;
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{2, 0, 3}}), 0);
    mundo.tablaSectores = &sectores;
    Sector* s = sectores.GetSector(0);
    ASSERT_EQ(s->ReservaZonas(2), 0);
    s->AddZona("A");
    s->AddZona("B");
    s->GetPoligono(0)->SetZona(0);
    s->GetPoligono(1)->SetZona(1);
    Bicho aleman("E"), neutral("N");
    aleman.bando = BANDO_ALEMAN;
    neutral.bando = BANDO_NEUTRAL;
    Dummy* d = NuevoDummy(aleman);
    Dummy* n = NuevoDummy(neutral);
    d->poligono = s->GetPoligono(0);
    n->poligono = s->GetPoligono(1);
    for (Dummy* x : {d, n}) {
        ASSERT_EQ(mundo.AddDummy(x), 0);
        mundo.AplicaColas();
        ASSERT_EQ(mundo.ActivaDummy(x), 0);
    }
    mundo.ActualizaZonasOcupadas();
    EXPECT_EQ(s->zonas[0].contador2, 0x2u);
    EXPECT_EQ(s->zonas[1].contador2, 0x0u);
    mundo.BorraDummies();
}

TEST_F(MundoDummies, ObstaculosDinamicos) {
    Bicho puerta("Puerta");
    EXPECT_EQ(mundo.QuitaObstaculoDinamico(&puerta), 1);
    EXPECT_EQ(mundo.AddObstaculoDinamico(&puerta), 0);
    EXPECT_EQ(mundo.AddObstaculoDinamico(&puerta), 1);
    EXPECT_EQ(mundo.AddObstaculoDinamicoGrid(&puerta), 1); // already in the grid list
    EXPECT_EQ(mundo.obstaculosGrid.GetNumElementos(), 1);
    EXPECT_EQ(mundo.QuitaObstaculoDinamico(&puerta), 0);
    EXPECT_TRUE(mundo.obstaculos.IsVacia());
    EXPECT_TRUE(mundo.obstaculosGrid.IsVacia());
    EXPECT_EQ(mundo.AddObstaculoDinamicoGrid(&puerta), 0);
    EXPECT_EQ(mundo.AddObstaculoDinamico(nullptr), 1);
    mundo.obstaculosGrid.Vacia();
}

TEST_F(MundoDummies, MarcaDeBusquedaReiniciaTrasMenosUno) {
    Bicho b("B");
    mundo.AddBicho(&b);
    mundo.AplicaColas();
    b.marcaBusqueda = 77;
    mundo.marcaBusquedaBichos = -2;
    EXPECT_EQ(mundo.NuevaMarcaBusquedaBichos(), -1);
    EXPECT_EQ(mundo.NuevaMarcaBusquedaBichos(), 1); // restarted
    EXPECT_EQ(b.marcaBusqueda, 0u);
    mundo.marcaBusquedaBichos = INT32_MAX;
    EXPECT_EQ(mundo.NuevaMarcaBusquedaBichos(), INT32_MIN);
}

} // namespace
