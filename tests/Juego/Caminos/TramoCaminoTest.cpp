// Path legs: sizing, length, construction from straight and node results, the funnel's points, the
// edge clearance and the save record.
#include "Juego/Caminos/TramoCamino.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Caminos/SuavizadoCamino.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Three squares in a row, then a square of water beside the third, reached through a shore square.
const char* const kFila = R"(NOMBRE FILA
V 0 0
V 100 0
V 200 0
V 300 0
V 300 100
V 200 100
V 100 100
V 0 100
V 400 0
V 400 100
V 500 0
V 500 100
POLIGONO 0 1 6 7 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 2 5 6 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 2 3 4 5 ALTURA 0 SUELO 3 FLAGS TRANSITABLE
POLIGONO 3 8 9 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE
POLIGONO 8 10 11 9 ALTURA 0 SUELO 2 FLAGS TRANSITABLE
)";

class TramoCaminoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(BuscadorCaminos::InitNodos(32), 0);
        tabla = CargaFuenteSector(kFila);
        ASSERT_NE(tabla, nullptr);
        dueno.bando = BANDO_ALIADO;
        dueno.tipoMotor = 1;
        dueno.poligono = P(0);
        // Saved polygon references name the world's sectors.
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        BuscadorCaminos::LiberaNodos();
    }
    PoligonoSuelo* P(int32_t i) { return tabla->GetSector(0)->GetPoligono(i); }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno;
    ResultadoCamino r;
    TramoCamino t;
};

} // namespace

TEST(TramoCamino, TamanoYLongitud) {
    TramoCamino t;
    for (uint32_t n : {0u, 1u}) {
        ASSERT_EQ(t.SetNumEntradas(n), 0);
        EXPECT_EQ(t.numSegmentos, 0u);
        EXPECT_EQ(t.segmentos, nullptr);
    }
    ASSERT_EQ(t.SetNumEntradas(3), 0);
    ASSERT_EQ(t.numSegmentos, 2u);
    EXPECT_EQ(t.GetEntrada(0), &t.cabeza);
    EXPECT_EQ(t.GetEntrada(2), &t.segmentos[1].nodo);
    EXPECT_EQ(t.GetEntrada(3), nullptr);
    t.inicio[0] = 0, t.segmentos[0].punto[0] = 3, t.segmentos[1].punto[0] = 100, t.fin[0] = 104;
    t.segmentos[0].nodo.tipo = NODO_TRANSFER;
    t.listo = 1;
    // The transfer moves the character without walking: 3 + 4.
    EXPECT_FLOAT_EQ(t.GetLongitud(), 7.0f);
    EXPECT_EQ(t.CuentaTransfers(), 1);
}

TEST_F(TramoCaminoTest, RectoDentroDeUnPoligono) {
    const float o[3] = {10, 10, 0}, d[3] = {40, 50, 0};
    ASSERT_EQ(BuscadorCaminos::BuscaCamino(&dueno, P(0), o, P(0), d, r, TMOV_ALIADO, 0, nullptr, 1, 0, -1), 0);
    ASSERT_EQ(t.Reset(), 0);
    ASSERT_EQ(TramoCamino::Construye(&dueno, &t, r, 5.0f, TMOV_ALIADO, false), 0);
    EXPECT_EQ(t.recto, 1);
    EXPECT_EQ(t.numSegmentos, 0u);
    EXPECT_FLOAT_EQ(t.GetLongitud(), 50.0f);
    // A leg without array saves a zero presence word and loads without one.
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(t.Serializa(1, &w), 0);
    auto l = Lector(BytesEscritos(w));
    TramoCamino u;
    ASSERT_EQ(u.Serializa(0, l.get()), 0);
    EXPECT_EQ(u.listo, 1);
    EXPECT_EQ(u.numSegmentos, 0u);
    EXPECT_EQ(u.segmentos, nullptr);
    EXPECT_EQ(u.fin[1], 50.0f);
}

TEST_F(TramoCaminoTest, RectoCruzandoPoligonos) {
    const float o[3] = {50, 50, 0}, d[3] = {250, 50, 0};
    ASSERT_EQ(BuscadorCaminos::BuscaCamino(&dueno, P(0), o, P(2), d, r, TMOV_ALIADO, 0, nullptr, 1, 0, -1), 0);
    ASSERT_EQ(r.recto, 1);
    ASSERT_EQ(t.Reset(), 0);
    ASSERT_EQ(TramoCamino::Construye(&dueno, &t, r, 5.0f, TMOV_ALIADO, false), 0);
    ASSERT_EQ(t.numSegmentos, 2u);
    EXPECT_EQ(t.segmentos[0].nodo.objeto, P(1));
    EXPECT_EQ(t.segmentos[1].nodo.objeto, P(2));
    EXPECT_NEAR(t.segmentos[0].punto[0], 100, 1e-3);
    EXPECT_NEAR(t.segmentos[1].punto[0], 200, 1e-3);
    EXPECT_EQ(P(0)->GetArista(t.cabeza.aristaSalida)->vecino, P(1));
    EXPECT_FLOAT_EQ(t.GetLongitud(), 200.0f);
}

TEST_F(TramoCaminoTest, DeTierraPorLaOrillaAlAguaSeTiraDeCabeza) {
    const float o[3] = {50, 50, 0}, d[3] = {450, 50, 0};
    // Amphibious: the straight line is refused between shore and water, the node search finds it.
    ASSERT_EQ(BuscadorCaminos::BuscaCamino(&dueno, P(0), o, P(4), d, r, TMOV_ALIADO_ANFIBIO, 0, nullptr, 1, 0, -1), 0);
    ASSERT_EQ(r.recto, 0);
    ASSERT_EQ(r.GetNumNodos(), 5u);
    ASSERT_EQ(t.Reset(), 0);
    ASSERT_EQ(TramoCamino::Construye(&dueno, &t, r, 5.0f, TMOV_ALIADO_ANFIBIO, false), 0);
    ASSERT_EQ(t.numSegmentos, 4u);
    // The pulled string runs straight along the row: every crossing at y = 50.
    for (uint32_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(t.segmentos[i].punto[0], 100.0f * float(i + 1), 1e-3);
        EXPECT_NEAR(t.segmentos[i].punto[1], 50, 1e-3);
    }
    // The headfirst jump is marked on the shore entry, at the water's first entry point.
    const NodoCamino* orilla = t.GetEntrada(2);
    EXPECT_EQ(orilla->marca, 1);
    EXPECT_EQ(orilla->modo, 1);
    float p[3];
    std::memcpy(p, orilla->palabras, sizeof p);
    EXPECT_NEAR(p[0], 300, 1e-3);
    EXPECT_EQ(t.GetEntrada(1)->marca, 0);

    // The whole leg through the save record.
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(t.Serializa(1, &w), 0);
    auto l = Lector(BytesEscritos(w));
    TramoCamino u;
    ASSERT_EQ(u.Serializa(0, l.get()), 0);
    ASSERT_EQ(u.numSegmentos, 4u);
    EXPECT_EQ(u.segmentos[2].nodo.objeto, P(3));
    EXPECT_EQ(u.segmentos[2].arista, t.segmentos[2].arista);
    EXPECT_EQ(u.GetEntrada(2)->modo, 1);
    EXPECT_FLOAT_EQ(u.GetLongitud(), t.GetLongitud());
}

TEST_F(TramoCaminoTest, HolguraEnLosExtremosDelPortal) {
    // The portal between the first two squares runs from (100, 0) to (100, 100); the floor's border
    // is a wall near its ends.
    AristaPoligono* e = P(0)->FindAristaHacia(P(1));
    ASSERT_NE(e, nullptr);
    float cerca[3] = {100, 2, 0};
    EXPECT_TRUE(AjustaPuntoArista(TMOV_ALIADO, P(0), e, cerca, 5.0f));
    EXPECT_NEAR(cerca[1], e->v0->y < 50 ? 5.0f : 95.0f, 1e-3);
    float medio[3] = {100, 50, 0};
    EXPECT_FALSE(AjustaPuntoArista(TMOV_ALIADO, P(0), e, medio, 5.0f));
    const float punto[2] = {100, 50};
    EXPECT_FALSE(HayParedCerca(TMOV_ALIADO, P(0), punto, 5.0f));
    EXPECT_TRUE(HayParedCerca(TMOV_ALIADO, P(0), punto, 60.0f));
}

// A ladder across the edge from the fourth square to the fifth, its foot at 390 and its top at
// 410: the leg walks to where it is got on and goes on from where it is got off, and a loaded leg
// still knows that the ladder lies ahead (a node's place in the path is not saved).
TEST_F(TramoCaminoTest, UnaEscalaEnUnaAristaDaDondeSeSubeYDondeSeBaja) {
    AristaPoligono* e = P(3)->FindAristaHacia(P(4));
    ASSERT_NE(e, nullptr);
    const int32_t i = P(3)->GetIndiceArista(e);
    Bicho escala;
    DatosEscala d;
    escala.datosTipo = &d;
    e->escala = &escala;
    const struct {
        const char* nombre;
        int lado; // -1 none, 0 the foot's destination, 1 the top's
        float sube, baja;
    } casos[] = {{"sin destinos", -1, 390, 410}, {"destino arriba", 1, 390, 450}, {"destino abajo", 0, 410, 350}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        d = DatosEscala{};
        d.poligonos[0] = P(3), d.poligonos[1] = P(4);
        d.puntos[0][0] = 390, d.puntos[1][0] = 410;
        d.puntos[0][1] = d.puntos[1][1] = 50;
        if (c.lado == 1) d.alternativas[1] = P(4), d.puntosAlternativos[1][0] = 450;
        if (c.lado == 0) d.alternativas[0] = P(3), d.puntosAlternativos[0][0] = 350;
        ASSERT_EQ(r.Reserva(3), 0);
        r.nodos[0].tipo = NODO_POLIGONO, r.nodos[0].objeto = P(3);
        r.nodos[1].tipo = NODO_ESCALA_ARISTA, r.nodos[1].objeto = P(3), r.nodos[1].indice = i;
        r.nodos[2].tipo = NODO_POLIGONO, r.nodos[2].objeto = P(4);
        for (uint32_t k = 0; k < 3; k++) r.nodos[k].posicion = int32_t(k);
        r.inicio[0] = 320, r.inicio[1] = 50, r.fin[0] = 480, r.fin[1] = 50;
        r.poligonoInicio = P(3), r.poligonoFin = P(4);
        dueno.poligono = P(3);
        ASSERT_EQ(t.Reset(), 0);
        ASSERT_EQ(TramoCamino::Construye(&dueno, &t, r, 5.0f, TMOV_ALIADO_ANFIBIO, false), 0);
        ASSERT_EQ(t.numSegmentos, 2u);
        EXPECT_FLOAT_EQ(t.segmentos[0].punto[0], c.sube);
        EXPECT_FLOAT_EQ(t.segmentos[1].punto[0], c.baja);
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(t.Serializa(1, &w), 0);
        auto l = Lector(BytesEscritos(w));
        TramoCamino u;
        ASSERT_EQ(u.Serializa(0, l.get()), 0);
        ASSERT_EQ(u.numSegmentos, 2u);
        EXPECT_EQ(u.cabeza.posicion, 0);
        EXPECT_EQ(u.segmentos[0].nodo.posicion, 1);
        EXPECT_EQ(u.segmentos[1].nodo.posicion, 2);
        // The search result keeps its nodes' places through its own save record too.
        r.activo = 1;
        StreamGrabacionEscritura wr(64, 64);
        ASSERT_EQ(r.Serializa(1, &wr), 0);
        auto lr = Lector(BytesEscritos(wr));
        ResultadoCamino cargado;
        ASSERT_EQ(cargado.Serializa(0, lr.get()), 0);
        ASSERT_EQ(cargado.GetNumNodos(), 3u);
        for (uint32_t k = 0; k < 3; k++) EXPECT_EQ(cargado.GetNodo(k)->posicion, int32_t(k));
    }
    e->escala = nullptr;
    escala.datosTipo = nullptr;
}

// An emptied leg keeps its array for the next one, whose entries still start fresh, and saves
// as a leg that never had entries.
TEST(TramoCamino, VaciadoGuardaElArraySinDejarRastro) {
    TramoCamino nuevo, usado;
    ASSERT_EQ(nuevo.Reset(), 0);
    ASSERT_EQ(usado.Reset(), 0);
    ASSERT_EQ(usado.SetNumEntradas(4), 0);
    const SegmentoTramo* array = usado.segmentos;
    usado.segmentos[0].subindice = 7, usado.segmentos[1].punto[2] = 5, usado.segmentos[2].nodo.tipo = NODO_TRANSFER;
    usado.Vacia();
    EXPECT_EQ(usado.numSegmentos, 0u);
    EXPECT_EQ(usado.GetSegmento(0), nullptr);
    StreamGrabacionEscritura a(64, 64), b(64, 64);
    ASSERT_EQ(nuevo.Serializa(1, &a), 0);
    ASSERT_EQ(usado.Serializa(1, &b), 0);
    EXPECT_EQ(BytesEscritos(a), BytesEscritos(b));
    ASSERT_EQ(usado.SetNumEntradas(4), 0);
    EXPECT_EQ(usado.segmentos, array);
    for (uint32_t i = 0; i < 3; i++) {
        EXPECT_EQ(usado.segmentos[i].subindice, -1) << i;
        EXPECT_EQ(usado.segmentos[i].punto[2], 0.0f) << i;
        EXPECT_EQ(usado.segmentos[i].nodo.tipo, NODO_POLIGONO) << i;
    }
}

// Room made while a leg holds entries keeps them; a later leg of up to that many entries takes the
// room as it is.
TEST(TramoCamino, ReservaCapacidadGuardaLasEntradasYSirveLuego) {
    TramoCamino t;
    ASSERT_EQ(t.Reset(), 0);
    ASSERT_EQ(t.SetNumEntradas(3), 0);
    t.segmentos[1].subindice = 7;
    t.ReservaCapacidad(30);
    ASSERT_EQ(t.numSegmentos, 2u);
    EXPECT_EQ(t.segmentos[1].subindice, 7);
    EXPECT_EQ(t.capacidad, 29u);
    const SegmentoTramo* sitio = t.segmentos;
    ASSERT_EQ(t.SetNumEntradas(30), 0);
    EXPECT_EQ(t.segmentos, sitio);
    EXPECT_EQ(t.segmentos[1].subindice, -1);
}

TEST_F(TramoCaminoTest, CargaDanadaFalla) {
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(t.Reset(), 0);
    t.numSegmentos = 0;
    ASSERT_EQ(t.Serializa(1, &w), 0);
    std::vector<uint8_t> b = BytesEscritos(w);
    // The entry count follows the head, the points and the end polygon: make it lie.
    TramoCamino u;
    std::vector<uint8_t> corto(b.begin(), b.begin() + b.size() / 2);
    auto l = Lector(corto);
    EXPECT_NE(u.Serializa(0, l.get()), 0);
    EXPECT_EQ(u.listo, 0);
}
