// Route-network followers: the choice of the least recently taken edge, turning back, passages,
// and the saved form with its directions of travel.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/SeguidorRuta.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ListaOcupantes.h"
#include "comun/FicheroMemoria.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

PosMundo Pos(float x) {
    PosMundo p;
    p.x = x;
    return p;
}

std::unique_ptr<StreamGrabacionLectura> LectorSeguidor(const StreamGrabacionEscritura& w) {
    StreamGrabacionEscritura copia(16, 16);
    copia.Write(w.GetDatos(), w.GetTamano());
    FicheroMemoria f;
    copia.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

// A star: S in the middle, joined to A (edge 1), B (edge 2) and C (edge 3).
class Estrella : public ::testing::Test {
protected:
    void SetUp() override {
        s = mapa.AddNodo("S", Pos(0));
        a = mapa.AddNodo("A", Pos(10));
        b = mapa.AddNodo("B", Pos(20));
        c = mapa.AddNodo("C", Pos(30));
        e1 = mapa.AddArista(1, a, s);
        e2 = mapa.AddArista(2, s, b);
        e3 = mapa.AddArista(3, s, c);
    }

    MapaInvasion mapa;
    NodoMapaInvasion *s, *a, *b, *c;
    AristaMapaInvasion *e1, *e2, *e3;
};

} // namespace

TEST_F(Estrella, InitSeQuedaEnElNodoYAceptaNombresDesconocidos) {
    SeguidorRuta r;
    ASSERT_EQ(r.Init(&mapa, "A"), 0);
    EXPECT_EQ(r.aristaActual, e1);
    EXPECT_EQ(r.GetNodoActual(), a);
    ASSERT_EQ(r.Init(&mapa, "NADIE"), 0); // node 0
    EXPECT_EQ(r.GetNodoActual(), s);

    MapaInvasion solo;
    solo.AddNodo("X", Pos(0));
    EXPECT_EQ(r.Init(&solo, "X"), 1);
}

TEST_F(Estrella, TimersIgualesEligenLaAristaAnteriorYLaMasAntiguaDespues) {
    SeguidorRuta r;
    ASSERT_EQ(r.Init(&mapa, "A"), 0);
    PasoMapa paso;
    r.GetPasoYAvanza(paso); // A -> S along edge 1, the only edge of A
    EXPECT_EQ(paso.tipo, PASO_MAPA_NODO);
    EXPECT_EQ(paso.posicion.x, 0.0f);
    ASSERT_EQ(r.GetNodoActual(), s);
    EXPECT_EQ(e1->timer, 1024);

    // At S edges 2 and 3 both read 0: the earlier in the list wins, and the edge taken back is
    // skipped.
    r.GetPasoYAvanza(paso);
    EXPECT_EQ(r.aristaActual, e2);
    EXPECT_EQ(paso.posicion.x, 20.0f);
    r.GetPasoYAvanza(paso); // B is a dead end with a two-way edge: back to S
    EXPECT_EQ(r.aristaActual, e2);
    EXPECT_EQ(r.GetNodoActual(), s);
    r.GetPasoYAvanza(paso); // edge 3 has counted down least recently
    EXPECT_EQ(r.aristaActual, e3);
    EXPECT_EQ(paso.posicion.x, 30.0f);
}

TEST_F(Estrella, UnTimerMenosUnoNuncaEsEleccionNuevaPeroSiVuelta) {
    SeguidorRuta r;
    ASSERT_EQ(r.Init(&mapa, "A"), 0);
    PasoMapa paso;
    r.GetPasoYAvanza(paso);
    e2->timer = -1, e3->timer = -1;
    int32_t pos = -1;
    ASSERT_TRUE(r.ElegirSiguiente(pos));
    EXPECT_EQ(r.aristaSiguiente, e1); // turns back
    EXPECT_EQ(r.sentidoSiguiente, 1 - r.sentidoActual);
}

TEST_F(Estrella, CallejonDeSentidoUnicoDaPasoCeroYDaLaVuelta) {
    e2->flags &= ~AristaMapaInvasion::kVuelta; // S -> B only
    SeguidorRuta r;
    ASSERT_EQ(r.Init(&mapa, "S"), 0);
    EXPECT_EQ(r.aristaActual, e1); // the first edge in the list of S
    e1->timer = 5, e3->timer = 5;  // so that the free edge 2 wins
    PasoMapa paso;
    r.GetPasoYAvanza(paso);
    ASSERT_EQ(r.GetNodoActual(), b);

    r.GetPaso(paso);
    EXPECT_EQ(paso.tipo, PASO_MAPA_NINGUNO);
    EXPECT_EQ(r.aristaSiguiente, e2);
    r.Avanza();
    EXPECT_EQ(r.GetNodoActual(), s);
}

TEST_F(Estrella, PasoOcupadoEsperaSinDarLaVuelta) {
    MapaInvasion m;
    NodoMapaInvasion* x = m.AddNodo("X", Pos(0));
    NodoMapaInvasion* y = m.AddNodo("Y", Pos(5));
    AristaMapaInvasion* e = m.AddArista(9, x, y);
    e->tipoPaso = PASO_POSICIONES;
    Transfer ocupada, libre;
    Bicho ocupante("O");
    ocupada.Ocupa(&ocupante);
    e->SetPosiciones({nullptr, &ocupada});

    SeguidorRuta r;
    ASSERT_EQ(r.Init(&m, "X"), 0);
    PasoMapa paso;
    r.GetPaso(paso); // every position taken: wait
    EXPECT_EQ(paso.tipo, PASO_MAPA_NINGUNO);
    EXPECT_EQ(r.aristaSiguiente, nullptr);

    e->SetPosiciones({nullptr, &ocupada, &libre});
    r.GetPaso(paso);
    EXPECT_EQ(paso.tipo, PASO_MAPA_POSICION);
    EXPECT_EQ(paso.posicionLista, &libre);
}

TEST_F(Estrella, PasajesDanSuTipoYSuEntidad) {
    Bicho transfer("T"), valla("V");
    DatosAlambrada datos;
    valla.datosTipo = &datos;
    e1->tipoPaso = PASO_TRANSFER, e1->bichoPaso = &transfer; // A to S
    e2->tipoPaso = PASO_ALAMBRADA, e2->bichoPaso = &valla;
    e3->tipoPaso = PASO_RUTA, e3->SetRuta("RONDA_NORTE");

    SeguidorRuta r;
    ASSERT_EQ(r.Init(&mapa, "A"), 0);
    PasoMapa paso;
    r.GetPasoYAvanza(paso);
    EXPECT_EQ(paso.tipo, PASO_MAPA_TRANSFER);
    EXPECT_EQ(paso.bicho, &transfer);

    // A wire with a cutter on his way and every waiting place taken or missing is not usable.
    Transfer tomada, libre;
    Bicho ocupante("O");
    tomada.Ocupa(&ocupante);
    datos.avisada = 1;
    datos.esperas = {&tomada, nullptr};
    r.GetPaso(paso);
    EXPECT_EQ(paso.tipo, PASO_MAPA_RUTA);
    EXPECT_STREQ(paso.nombre, "RONDA_NORTE");

    datos.esperas.push_back(&libre);
    EXPECT_EQ(ListaOcupantes::FindUltimoLibre(datos), &libre);
    e3->timer = 2000;
    r.GetPaso(paso);
    EXPECT_EQ(paso.tipo, PASO_MAPA_ALAMBRADA);
    EXPECT_EQ(paso.bicho, &valla);
}

TEST_F(Estrella, RestauradoAMitadDeRutaSigueEnElMismoSentido) {
    Mundo mundo;
    mundo.mapaInvasion = &mapa;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;

    SeguidorRuta r;
    ASSERT_EQ(r.Init(&mapa, "A"), 0);
    PasoMapa paso;
    r.GetPasoYAvanza(paso);
    r.GetPasoYAvanza(paso); // S -> B on edge 2, leaving from its A end
    ASSERT_EQ(r.GetNodoActual(), b);
    StreamGrabacionEscritura w(32, 32);
    ASSERT_EQ(r.Serializa(1, &w), 0);
    EXPECT_EQ(w.GetTamano(), 16);

    // A follower freshly initialised elsewhere, as after a mission load.
    SeguidorRuta restaurado;
    ASSERT_EQ(restaurado.Init(&mapa, "C"), 0);
    auto l = LectorSeguidor(w);
    ASSERT_EQ(restaurado.Serializa(0, l.get()), 0);
    EXPECT_EQ(restaurado.aristaActual, e2);
    EXPECT_EQ(restaurado.GetNodoActual(), b);
    EXPECT_EQ(restaurado.sentidoActual, r.sentidoActual);
    EXPECT_EQ(restaurado.sentidoSiguiente, r.sentidoSiguiente);

    // An edge the network lacks loads as none, and no current edge is a failure.
    SeguidorRuta sinArista;
    StreamGrabacionEscritura w2(32, 32);
    ASSERT_EQ(sinArista.Serializa(1, &w2), 1);
    auto l2 = LectorSeguidor(w2);
    EXPECT_EQ(restaurado.Serializa(0, l2.get()), 1);
    EXPECT_EQ(restaurado.aristaActual, nullptr);
    g_Mundo = anterior;
}
