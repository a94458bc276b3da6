// The world's dummies, dynamic obstacles and character search mark.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Volumenes/Mampara.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// The dummies a cell of a grid lists, newest first.
std::vector<Dummy*> EntesEn(const RejillaBichos& r, int32_t columna, int32_t fila) {
    std::vector<Dummy*> v;
    if (const CeldaBichos* c = r.GetCeldaEn(columna, fila)) r.RecorreEntes(*c, [&](Dummy* d) { v.push_back(d); });
    return v;
}

// An owner that, in its own tick, moves its dummy (the plain placement, which leaves the cylinder
// where it was) or activates another.
class ComporMueveDummy : public Compor {
public:
    void Update() override {
        if (destino) {
            Dummy::Colocacion c;
            c.poligono = destino;
            c.pos[0] = destino->cx;
            dummy->CopiaPosicion(c);
        }
        if (activar) g_Mundo->ActivaDummy(activar);
        destino = nullptr;
        activar = nullptr;
    }
    Dummy* dummy = nullptr;
    PoligonoSuelo* destino = nullptr;
    Dummy* activar = nullptr;
};

// A dummy moved by its owner during a tick is listed where it stands, once, from the end of that
// tick, and its cylinder stands there too; one activated during the tick is listed at its end.
TEST_F(MundoDummies, ElDummyMovidoPorSuDuenoSeInscribeDondeEstaYSuCilindroLeSigue) {
    TablaSectores sectores;
    // Sector 0: floors at x 0, 100 and 200, in grid columns 0, 1 and 3 of one row; sector 1: one.
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{3, 0, 3}, {1, 0, 3}}), 0);
    mundo.tablaSectores = &sectores;
    const RejillaBichos& r0 = sectores.GetSector(0)->rejillasBichos[1];
    const RejillaBichos& r1 = sectores.GetSector(1)->rejillasBichos[1];
    ASSERT_EQ(r0.GetColumnas(), 4);
    Bicho dueno("Dueno"), otro("Otro");
    ComporMueveDummy compor;
    dueno.compor = &compor;
    RegistraBichos(mundo, {&dueno, &otro});
    mundo.AddBichoAListas(&dueno, LISTA_EJEC);
    Dummy* d = NuevoDummy(dueno);
    Dummy* d2 = NuevoDummy(otro);
    compor.dummy = d;
    const float inicio[3] = {0, 0, 0};
    d->SetPosicion(inicio, sectores.GetSector(0)->GetPoligono(0), 0);
    d2->CopiaPosicion(Dummy::Colocacion{sectores.GetSector(0)->GetPoligono(1), {100, 0, 0}, 0});
    ASSERT_EQ(d->tipoVolumen, Dummy::kVolumenCilindro);
    for (Dummy* x : {d, d2}) ASSERT_EQ(mundo.AddDummy(x), 0);
    mundo.AplicaColas();
    ASSERT_EQ(mundo.ActivaDummy(d), 0);

    mundo.Actualiza();
    EXPECT_EQ(EntesEn(r0, 0, 0), std::vector<Dummy*>{d});
    EXPECT_TRUE(EntesEn(r0, 1, 0).empty()) << "not active yet";

    compor.destino = sectores.GetSector(0)->GetPoligono(2);
    compor.activar = d2;
    mundo.Actualiza();
    EXPECT_TRUE(EntesEn(r0, 0, 0).empty());
    EXPECT_EQ(EntesEn(r0, 3, 0), std::vector<Dummy*>{d});
    EXPECT_EQ(EntesEn(r0, 1, 0), std::vector<Dummy*>{d2}) << "activated during the tick";
    EXPECT_EQ(r0.contadores[1], 2);
    EXPECT_EQ(d->volumen->pos[0], 200.0f);
    EXPECT_EQ(d->volumen->sector, 0);

    mundo.Actualiza(); // standing still: listed once where it stands
    EXPECT_EQ(EntesEn(r0, 3, 0), std::vector<Dummy*>{d});
    EXPECT_EQ(r0.contadores[1], 2);

    compor.destino = sectores.GetSector(1)->GetPoligono(0);
    mundo.Actualiza();
    for (int32_t c = 0; c < r0.GetColumnas(); c++) {
        SCOPED_TRACE(c);
        const std::vector<Dummy*> lista = EntesEn(r0, c, 0);
        EXPECT_EQ(std::count(lista.begin(), lista.end(), d), 0) << "it left the other sector's grid";
    }
    EXPECT_EQ(EntesEn(r1, 0, 0), std::vector<Dummy*>{d});
    EXPECT_EQ(d->volumen->pos[0], 0.0f);
    EXPECT_EQ(d->volumen->sector, 1);

    dueno.compor = nullptr;
    mundo.BorraDummies();
    for (auto& l : mundo.categorias) l.VaciaYAplica();
    VaciaBichos(mundo);
    mundo.tablaSectores = nullptr;
}

// A dummy's own volume comes back with a saved game: the partition across its window (and the
// lean's frame, which is the partition's) or its cylinder, where and as it was, so the viewers
// find it before its owner places it again. A kind word that does not name the class read fails
// the dummy.
TEST_F(MundoDummies, ElVolumenPropioVuelveConLaPartida) {
    TablaSectores sectores;
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}, {1, 0, 3}}), 0);
    mundo.tablaSectores = &sectores;
    Bicho espia("Espia"), aleta("Aleta"), quieto("Quieto");
    RegistraBichos(mundo, {&espia, &aleta, &quieto});
    Dummy* dVentana = NuevoDummy(espia);
    Dummy* dAleta = NuevoDummy(aleta);
    Dummy* dQuieto = NuevoDummy(quieto);
    dVentana->animador = RegistroAnimadores::Create("AnimadorSimple");
    ASSERT_NE(dVentana->animador, nullptr);
    DatosVentana v;
    v.poligono = sectores.GetSector(1)->GetPoligono(0);
    v.pos[0] = 3, v.pos[1] = 4;
    v.tieneMarco = 1;
    const float p1[3] = {-5, 2, 7}, p2[3] = {5, 2, 7};
    std::memcpy(v.marco[0], p1, sizeof p1);
    std::memcpy(v.marco[1], p2, sizeof p2);
    v.alturaMarco = 30;
    dVentana->CopiaDe(v);
    const float sitio[3] = {1, 2, 3};
    dAleta->SetPosicion(sitio, sectores.GetSector(0)->GetPoligono(0), 0);
    for (Dummy* x : {dVentana, dAleta, dQuieto}) ASSERT_EQ(mundo.AddDummy(x), 0);
    mundo.AplicaColas();
    for (Dummy* x : {dVentana, dAleta}) ASSERT_EQ(mundo.ActivaDummy(x), 0);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(mundo.SerializaDummies(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    mundo.BorraDummies();

    auto lector = Lector(bytes);
    ASSERT_EQ(mundo.SerializaDummies(0, lector.get()), 0);
    Dummy* ventana = mundo.FindDummyDeBicho(&espia);
    Dummy* sinVentana = mundo.FindDummyDeBicho(&aleta);
    Dummy* sinVolumen = mundo.FindDummyDeBicho(&quieto);
    ASSERT_TRUE(ventana && sinVentana && sinVolumen);
    ASSERT_NE(ventana->volumen, nullptr);
    EXPECT_EQ(ventana->tipoVolumen, Dummy::kVolumenMampara);
    ASSERT_STREQ(RegistroVolumenes::GetNombreDe(ventana->volumen), "Mampara");
    const auto* m = static_cast<const Mampara*>(ventana->volumen);
    EXPECT_EQ(m->p1[0], -5.0f);
    EXPECT_EQ(m->p2[0], 5.0f);
    EXPECT_EQ(m->alto, 30.0f);
    EXPECT_EQ(m->sector, 1);
    ASSERT_NE(ventana->animador, nullptr);
    const Animador::Asomado& asomado = ventana->animador->GetAsomado();
    EXPECT_EQ(asomado.activo, 1);
    EXPECT_EQ(asomado.p1[0], -5.0f);
    EXPECT_EQ(asomado.p2[2], 7.0f);
    EXPECT_EQ(asomado.altura, 30.0f);
    ASSERT_NE(sinVentana->volumen, nullptr);
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(sinVentana->volumen), "Cilindro");
    EXPECT_EQ(sinVentana->volumen->pos[2], 3.0f);
    EXPECT_EQ(sinVentana->volumen->sector, 0);
    EXPECT_EQ(sinVolumen->volumen, nullptr);
    EXPECT_TRUE(mundo.dummiesSeleccionables.Contiene(ventana));
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(mundo.SerializaDummies(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // A kind word out of step with the class read fails the dummy.
    struct Caso {
        const char* nombre;
        Dummy* dummy;
        int32_t tipo;
    };
    const Caso casos[] = {
        {"a partition read as a cylinder", ventana, Dummy::kVolumenCilindro},
        {"a partition read as none", ventana, 0},
        {"a cylinder read as a partition", sinVentana, Dummy::kVolumenMampara},
        {"no volume read as a cylinder", sinVolumen, Dummy::kVolumenCilindro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int32_t tipo = c.dummy->tipoVolumen;
        c.dummy->tipoVolumen = c.tipo;
        StreamGrabacionEscritura e(256, 256);
        ASSERT_EQ(mundo.SerializaDummy(c.dummy, 1, &e), 0);
        c.dummy->tipoVolumen = tipo;
        auto l = Lector(BytesEscritos(e));
        Dummy leido;
        EXPECT_EQ(mundo.SerializaDummy(&leido, 0, l.get()), 1);
        EXPECT_EQ(leido.cargado, 0);
        EXPECT_EQ(leido.volumen, nullptr);
    }
    mundo.BorraDummies();
    for (Bicho* x : {&espia, &aleta, &quieto}) QuitaBicho(mundo, x);
    mundo.tablaSectores = nullptr;
}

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
