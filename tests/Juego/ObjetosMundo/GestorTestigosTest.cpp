// The witness marker: its pace over the marked witnesses, forgetting watchers that stop seeing the
// point, and its saved block; the view indicator follows only an active vision.
#include "ConstructorDatos/EscritorGrlAnimaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/GestorTestigos.h"
#include "Juego/ObjetosMundo/IndicadorVista.h"
#include "Juego/ObjetosMundo/PaseBichos.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Pantalla/SupraInterfaz/VisoresPrueba.h"
#include "comun/FicherosTemporales.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Watchers with a vision each, switched on.
struct Vigias {
    explicit Vigias(int n) {
        for (int i = 0; i < n; i++) {
            bichos.push_back(std::make_unique<Bicho>(("V" + std::to_string(i)).c_str()));
            vistas.push_back(std::make_unique<Vista>());
            vistas.back()->flags = Vista::FL_ACTIVA;
            bichos.back()->vista = vistas.back().get();
        }
    }
    ~Vigias() {
        for (auto& b : bichos) b->vista = nullptr;
    }
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<Vista>> vistas;
};

} // namespace

TEST(GestorTestigos, ElMarcadorVisitaCadaTestigoSegunCuantosHay) {
    struct Caso {
        int testigos;
        int32_t periodo;
    };
    const Caso casos[] = {{1, 100}, {2, 50}, {4, 25}, {6, 25}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.testigos);
        Vigias v(c.testigos);
        GestorTestigos g;
        g.Init();
        g.Load();
        g.Muestra();
        // The visions see the point on every tick.
        std::vector<int> cambios;
        const Bicho* actual = nullptr;
        for (int t = 1; t <= 301; t++) {
            for (auto& b : v.bichos) g.AddTestigo(b.get());
            g.Actualiza();
            if (g.GetActual() != actual) {
                cambios.push_back(t);
                actual = g.GetActual();
            }
        }
        ASSERT_FALSE(cambios.empty());
        EXPECT_EQ(cambios[0], 1) << "the first witness is shown at once";
        if (c.testigos == 1) {
            EXPECT_EQ(cambios.size(), 1u) << "a single witness keeps the marker";
        }
        if (c.testigos > 1) {
            ASSERT_GE(cambios.size(), 3u);
            EXPECT_EQ(cambios[1] - cambios[0], c.periodo);
            EXPECT_EQ(cambios[2] - cambios[1], c.periodo);
        }
    }
}

// One witness marked again after it was shown is visited anew on the hundredth tick.
TEST(GestorTestigos, ConUnTestigoMarcadoElPasoEsCadaCienTicks) {
    Vigias v(1);
    GestorTestigos g;
    g.Load();
    g.Muestra();
    g.AddTestigo(v.bichos[0].get());
    g.Actualiza();
    ASSERT_EQ(g.GetActual(), v.bichos[0].get());
    EXPECT_EQ(g.GetNumMarcados(), 0);
    g.AddTestigo(v.bichos[0].get());
    EXPECT_EQ(g.GetPeriodo(), 100);
    for (int t = 2; t <= 100; t++) {
        g.Actualiza();
        ASSERT_EQ(g.GetNumMarcados(), 1) << t;
    }
    g.Actualiza();
    EXPECT_EQ(g.GetNumMarcados(), 0) << "shown again on tick 101";
    EXPECT_EQ(g.GetActual(), v.bichos[0].get());
}

TEST(GestorTestigos, OlvidaAlQueDejaDeVerElPunto) {
    Vigias v(2);
    GestorTestigos g;
    g.Load();
    g.Muestra();
    g.AddTestigo(v.bichos[1].get());
    // From now on only the first sees the point. The second is shown at once, then misses the
    // passes of ticks 101, 201, ..., and goes on its sixth, at tick 601.
    for (int t = 1; t <= 601; t++) {
        g.AddTestigo(v.bichos[0].get());
        g.Actualiza();
        if (t == 1) {
            EXPECT_EQ(g.GetActual(), v.bichos[1].get());
        }
        if (t == 600) {
            ASSERT_EQ(g.GetTestigos().size(), 2u);
        }
    }
    ASSERT_EQ(g.GetTestigos().size(), 1u);
    EXPECT_EQ(g.GetTestigos()[0].bicho, v.bichos[0].get());

    // A watcher whose vision is off is not taken, and one that switches off is dropped.
    v.vistas[1]->flags = 0;
    g.AddTestigo(v.bichos[1].get());
    EXPECT_EQ(g.GetTestigos().size(), 1u);
    v.vistas[0]->flags = 0;
    for (int t = 0; t < 100; t++) g.Actualiza();
    EXPECT_TRUE(g.GetTestigos().empty());
    EXPECT_EQ(g.GetNumMarcados(), 0);

    g.Reset();
    EXPECT_FALSE(g.IsMostrado());
}

TEST_F(MundoPuerto, TestigosSobrevivenALaPartida) {
    mundo.AplicaColas();
    GestorTestigos* g = mundo.gestoresMapa->testigos.get();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->IsCargado());
    Vista vista;
    vista.flags = Vista::FL_ACTIVA, vista.tipo = 1;
    Bicho* b = mundo.bichos.miembros.GetPrimero();
    Vista* propia = b->vista;
    b->vista = &vista;
    PoligonoSuelo* poligono = mundo.GetSector(0)->GetPoligono(0);
    const float punto[3] = {10, 20, 0};
    g->Muestra();
    g->SetPos(punto, poligono);
    g->AddTestigo(b);
    g->Actualiza();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(g->Serializa(1, &w), 0);
    const std::vector<uint8_t> d = BytesEscritos(w);
    GestorTestigos cargado;
    auto r = Lector(d);
    ASSERT_EQ(cargado.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_TRUE(cargado.IsMostrado());
    EXPECT_EQ(cargado.GetActual(), b);
    ASSERT_EQ(cargado.GetTestigos().size(), 1u);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(cargado.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), d);

    // The view indicator takes a character with an active vision and drops it when it goes off.
    IndicadorVista* iv = mundo.gestoresMapa->indicadorVista.get();
    ASSERT_NE(iv, nullptr);
    iv->SetBicho(b);
    EXPECT_EQ(iv->GetBicho(), b);
    StreamGrabacionEscritura wi(64, 64);
    ASSERT_EQ(iv->Serializa(1, &wi), 0);
    IndicadorVista ivCargado;
    auto ri = Lector(BytesEscritos(wi));
    ASSERT_EQ(ivCargado.Serializa(0, ri.get()), 0);
    EXPECT_EQ(ivCargado.GetBicho(), b);
    vista.flags = 0;
    iv->Update();
    EXPECT_EQ(iv->GetBicho(), nullptr);
    iv->SetBicho(b);
    EXPECT_EQ(iv->GetBicho(), nullptr) << "a switched-off vision is not taken";
    g->Reset();
    b->vista = propia;
}

TEST_F(MundoPuerto, ElTickPasaElTestigoActualAlPase) {
    mundo.AplicaColas();
    GestorTestigos* g = mundo.gestoresMapa->testigos.get();
    PaseBichos* pase = mundo.gestoresMapa->pase.get();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(pase, nullptr);
    Vista vista;
    vista.flags = Vista::FL_ACTIVA, vista.tipo = 1;
    Bicho* b = mundo.bichos.miembros.GetUltimo();
    Vista* propia = b->vista;
    b->vista = &vista;
    const float punto[3] = {10, 20, 0};
    g->Muestra();
    g->SetPos(punto, mundo.GetSector(0)->GetPoligono(0));
    g->AddTestigo(b);
    pase->Clear();
    mundo.Actualiza();
    EXPECT_EQ(g->GetActual(), b);
    EXPECT_EQ(pase->Get(), b) << "the current witness becomes the observed creature";
    g->Reset();
    b->vista = propia;
}

// The marker: the image "Testigo" of its library, hidden until shown, moved to the point's scene.
TEST(GestorTestigos, ElMarcadorEsLaImagenTestigoEnLaEscenaDelPunto) {
    FicherosTemporales ficheros;
    const std::string ruta = ficheros.Dir().Ruta() + "/DATA/INTERFAZ/TESTIGO.GRL";
    const std::vector<uint8_t> grl = GrlTestigo();
    ASSERT_TRUE(EscribeFicheroDatos(ruta, grl.data(), grl.size()));
    MundoVisores m;
    GestorTestigos g;
    g.Init();
    ASSERT_EQ(g.Load(), 0);
    EXPECT_EQ(g.GetObjeto(), nullptr) << "made when first shown";
    g.Muestra();
    GEObjeto3D* o = g.GetObjeto();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(m.escenarios[0].escena->GetListaTipo(0)->Contiene(o));
    EXPECT_FLOAT_EQ(o->volumen.radio, 20.0f);
    const auto* efecto = dynamic_cast<const GEObjetoEfecto*>(o->GetObjeto(0));
    ASSERT_NE(efecto, nullptr);
    EXPECT_NE(efecto->imagen, nullptr);
    EXPECT_FALSE(o->flags & GEObjeto3D::FLAG_OCULTO);

    Sector sector;
    sector.indice = 1;
    PoligonoSuelo poligono;
    poligono.sector = &sector;
    const float punto[3] = {30, 40, 5};
    g.SetPos(punto, &poligono);
    EXPECT_FALSE(o->flags & GEObjeto3D::FLAG_OCULTO);
    EXPECT_EQ(g.GetEscenario(), 1);
    EXPECT_TRUE(m.escenarios[1].escena->GetListaTipo(0)->Contiene(o));
    EXPECT_FLOAT_EQ(o->posicion.x, 30.0f);
    EXPECT_FLOAT_EQ(o->posicionVolumen.z, 5.0f);
    g.Reset();
    EXPECT_TRUE(o->flags & GEObjeto3D::FLAG_OCULTO);
    g.Libera();
    EXPECT_EQ(g.GetObjeto(), nullptr);
    EXPECT_FALSE(m.escenarios[1].escena->GetListaTipo(0)->Contiene(o));

    // Without the library the marker has no drawing, and everything else works.
    std::remove(ruta.c_str());
    ASSERT_EQ(g.Load(), 0);
    g.Muestra();
    ASSERT_NE(g.GetObjeto(), nullptr);
    EXPECT_EQ(g.GetObjeto()->GetObjeto(0), nullptr);
    g.SetPos(punto, &poligono);
    EXPECT_TRUE(g.IsMostrado());
}

// The world's witness display: observing a creature hides the marker, marking a point observes no
// creature, and the display mode lets the record fall back on its candidates or resets it.
TEST(GestorTestigos, ElMundoObservaUnBichoOMarcaLosTestigosDeUnPunto) {
    Mundo mundo;
    mundo.SetBichoObservado(nullptr); // nothing to do without the world's objects
    mundo.LimpiaTestigos();
    mundo.SetModoTestigos(1);
    GestoresMapa gestores;
    gestores.testigos = std::make_unique<GestorTestigos>();
    gestores.testigos->Init();
    gestores.pase = std::make_unique<PaseBichos>();
    gestores.pase->Reset();
    mundo.gestoresMapa = &gestores;
    struct Suelta {
        Mundo& m;
        ~Suelta() { m.gestoresMapa = nullptr; }
    } suelta{mundo};
    Vigias v(2);
    Bicho* observado = v.bichos[0].get();
    Bicho* candidato = v.bichos[1].get();
    Sector sector;
    sector.indice = 3;
    PoligonoSuelo poligono;
    poligono.sector = &sector;
    const float punto[3] = {12, 34, 5};

    mundo.MuestraTestigos(punto, &poligono);
    EXPECT_TRUE(gestores.testigos->IsMostrado());
    EXPECT_FLOAT_EQ(gestores.testigos->GetPos()[1], 34.0f);
    EXPECT_EQ(gestores.testigos->GetPoligono(), &poligono);
    gestores.testigos->AddTestigo(candidato);
    EXPECT_EQ(gestores.testigos->GetTestigos().size(), 1u);

    mundo.SetBichoObservado(observado);
    EXPECT_FALSE(gestores.testigos->IsMostrado()) << "observing a creature hides the marker";
    EXPECT_TRUE(gestores.testigos->GetTestigos().empty());
    EXPECT_EQ(gestores.pase->Get(), observado);
    mundo.MuestraTestigos(punto, &poligono);
    EXPECT_EQ(gestores.pase->Get(), nullptr) << "while a point is marked no creature is observed";
    mundo.LimpiaTestigos();
    EXPECT_FALSE(gestores.testigos->IsMostrado());

    // Mode 0 resets the display: nothing observed, no fallback on the candidates; mode 1 falls back.
    mundo.SetBichoObservado(observado);
    mundo.SetModoTestigos(0);
    EXPECT_EQ(gestores.pase->Get(), nullptr);
    gestores.pase->AddCandidato(candidato);
    gestores.pase->Quita(observado);
    EXPECT_EQ(gestores.pase->Get(), nullptr) << "no fallback in mode 0";
    mundo.SetModoTestigos(1);
    EXPECT_EQ(gestores.pase->Get(), candidato);
}
