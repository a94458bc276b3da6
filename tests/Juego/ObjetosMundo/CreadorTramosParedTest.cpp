// The occupant wall-segment builder: cuts to free pieces, cylinder cuts on shared edges, covered
// edges, contours, and which passes rebuild what.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/CreadorTramosPared.h"
#include "Juego/ObjetosMundo/TramoPared.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"

#include "comun/MundoPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A character with its own cylinder, placed on a polygon.
struct Ocupado {
    Bicho b{"OCUPADO"};
    ColisionCilindro cilindro;
    Ocupado(float radio) {
        cilindro.Set(100, radio);
        b.volumen = &cilindro;
    }
    ~Ocupado() { b.volumen = nullptr; }
    void Pon(float x, float y, PoligonoSuelo* p) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = p;
    }
};

// An object with a square outline of the given half side, placed on a polygon.
struct Caja {
    VolumenEspecial o;
    explicit Caja(float m) {
        const Vertice2D v[4] = {{-m, -m}, {m, -m}, {m, m}, {-m, m}};
        o.forma.SetContorno(100, 4, v);
        o.flags = VolumenEspecial::kEnEventos;
    }
    void Pon(float x, float y, PoligonoSuelo* p) {
        o.pos[0] = x, o.pos[1] = y, o.pos[2] = 0;
        o.poligono = p;
    }
};

// Three squares of 100 in a row along x.
class TramosPared : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\nV 300 0\n"
                                  "V 300 100\nPOLIGONO 0 1 2 3 FLAGS TRANSITABLE\nPOLIGONO 1 4 5 2 FLAGS TRANSITABLE\n"
                                  "POLIGONO 4 6 7 5 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        for (int32_t i = 0; i < 3; i++) p[i] = tabla->GetSector(0)->GetPoligono(i);
    }
    void TearDown() override { creador.Release(); }
    static const ListaTramos& Lista(const PoligonoSuelo* pol, const AristaPoligono* a) {
        return pol->ocupacion->aristas[size_t(pol->GetIndiceArista(a))];
    }
    // The edge between the two polygons and its twin are built with no free piece.
    static void SinPiezasEntre(PoligonoSuelo* a, PoligonoSuelo* b) {
        AristaPoligono* e = a->FindAristaHacia(b);
        ASSERT_TRUE(e && e->gemela);
        for (const AristaPoligono* arista : {e, e->gemela}) {
            const ListaTramos& l = Lista(arista->GetPoligono(), arista);
            EXPECT_TRUE(l.construida);
            EXPECT_TRUE(l.tramos.empty());
        }
    }
    static bool Tiene(const PoligonoSuelo* pol, const Bicho* b) {
        return std::any_of(pol->ocupantes.begin(), pol->ocupantes.end(),
                           [&](const Ocupante& o) { return o.GetBicho() == b; });
    }
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* p[3] = {};
    CreadorTramosPared creador;
};

Corte C(float t, uint8_t sale, Bicho* b) {
    Corte c;
    c.t = t;
    c.sale = sale;
    c.ocupante.SetBicho(b);
    return c;
}

} // namespace

TEST(CortesATramos, PiezasLibresEntreOcupantes) {
    Bicho a("A"), b("B");
    struct Caso {
        const char* que;
        std::vector<Corte> cortes;
        std::vector<std::pair<float, float>> piezas;
    } casos[] = {
        {"no cut", {}, {{0, 1}}},
        {"inside the edge", {C(0.2f, 0, &a), C(0.4f, 1, &a)}, {{0, 0.2f}, {0.4f, 1}}},
        {"over the start", {C(0.3f, 1, &a)}, {{0.3f, 1}}},
        {"over the end", {C(0.7f, 0, &a)}, {{0, 0.7f}}},
        {"two apart",
         {C(0.1f, 0, &a), C(0.2f, 1, &a), C(0.5f, 0, &b), C(0.6f, 1, &b)},
         {{0, 0.1f}, {0.2f, 0.5f}, {0.6f, 1}}},
        {"overlapping", {C(0.2f, 0, &a), C(0.3f, 0, &b), C(0.5f, 1, &a), C(0.6f, 1, &b)}, {{0, 0.2f}, {0.6f, 1}}},
        {"one over the start, one inside", {C(0.1f, 0, &b), C(0.3f, 1, &a), C(0.4f, 1, &b)}, {{0.4f, 1}}},
    };
    const float p0[2] = {10, 20}, d[2] = {100, 0};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<Tramo> tramos;
        CortesATramos(p0, d, c.cortes, tramos);
        ASSERT_EQ(tramos.size(), c.piezas.size());
        for (size_t i = 0; i < tramos.size(); i++) {
            EXPECT_FLOAT_EQ(tramos[i].inicio[0], 10 + 100 * c.piezas[i].first);
            EXPECT_FLOAT_EQ(tramos[i].fin[0], 10 + 100 * c.piezas[i].second);
            EXPECT_FLOAT_EQ(tramos[i].inicio[1], 20);
        }
    }
    // The bounding occupants: none at the edge's own ends.
    std::vector<Tramo> tramos;
    CortesATramos(p0, d, {C(0.2f, 0, &a), C(0.4f, 1, &a), C(0.6f, 0, &b)}, tramos);
    ASSERT_EQ(tramos.size(), 2u);
    EXPECT_FALSE(tramos[0].ocupanteInicio.IsValido());
    EXPECT_EQ(tramos[0].ocupanteFin.GetBicho(), &a);
    EXPECT_EQ(tramos[1].ocupanteInicio.GetBicho(), &a);
    EXPECT_EQ(tramos[1].ocupanteFin.GetBicho(), &b);
    EXPECT_EQ(tramos[0].verticeFin, -1);
}

TEST_F(TramosPared, CilindroSobreUnaAristaLaCortaSimetrica) {
    Ocupado a(20);
    a.Pon(100, 50, p[0]);
    creador.Update({&a.b}, {});
    EXPECT_EQ(creador.GetConstrucciones(), 1);
    AristaPoligono* e = p[0]->FindAristaHacia(p[1]);
    ASSERT_TRUE(e && e->gemela);
    // The edge runs (100, 0) -> (100, 100), its twin back: t1 = 0.3 and t2 = 0.7 on both.
    for (const AristaPoligono* arista : {e, e->gemela}) {
        const ListaTramos& l = Lista(arista->GetPoligono(), arista);
        ASSERT_TRUE(l.construida);
        ASSERT_EQ(l.tramos.size(), 2u);
        const float y0 = arista->v0->y, sentido = arista->dy > 0 ? 1.f : -1.f;
        EXPECT_FLOAT_EQ(l.tramos[0].inicio[1], y0);
        EXPECT_NEAR(l.tramos[0].fin[1], y0 + sentido * 30, 1e-3);
        EXPECT_NEAR(l.tramos[1].inicio[1], y0 + sentido * 70, 1e-3);
        EXPECT_FLOAT_EQ(l.tramos[1].fin[1], arista->v1->y);
        EXPECT_EQ(l.tramos[0].ocupanteFin.GetBicho(), &a.b);
        EXPECT_EQ(l.tramos[1].ocupanteInicio.GetBicho(), &a.b);
    }
    // Edges it does not reach keep one piece equal to the edge.
    for (int32_t i = 0; i < p[0]->GetNumAristas(); i++) {
        const AristaPoligono* x = p[0]->GetArista(i);
        if (x == e) continue;
        const ListaTramos& l = Lista(p[0], x);
        ASSERT_EQ(l.tramos.size(), 1u);
        EXPECT_EQ(l.tramos[0].inicio[0], x->v0->x);
        EXPECT_EQ(l.tramos[0].fin[1], x->v1->y);
    }
    // One contour with the piece of the circle's boundary inside the polygon.
    for (PoligonoSuelo* q : {p[0], p[1]}) {
        EXPECT_TRUE(q->flags & PoligonoSuelo::kConOcupantes);
        EXPECT_TRUE(Tiene(q, &a.b));
        ASSERT_EQ(q->ocupacion->contornos.size(), 1u);
        ASSERT_EQ(q->ocupacion->contornos[0].pares.size(), 1u);
    }
    EXPECT_FALSE(p[2]->flags & PoligonoSuelo::kConOcupantes);
    EXPECT_EQ(creador.GetConstruidos().size(), 2u);
}

TEST_F(TramosPared, CilindroQueCubreUnaAristaLaDejaSinPiezas) {
    Ocupado a(80); // both ends of the shared edge lie 50 from its centre
    a.Pon(100, 50, p[0]);
    creador.Update({&a.b}, {});
    SinPiezasEntre(p[0], p[1]);
    // The far edge of the middle polygon is beyond its reach (the circle ends at x = 180).
    const ListaTramos& lejos = Lista(p[1], p[1]->FindAristaHacia(p[2]));
    EXPECT_EQ(lejos.tramos.size(), 1u);
}

TEST_F(TramosPared, SoloSeReconstruyeLoQueCambia) {
    Ocupado quieto(10), andador(20);
    quieto.Pon(50, 50, p[0]);
    andador.Pon(250, 50, p[2]);
    std::vector<Bicho*> bichos{&quieto.b, &andador.b};
    creador.Update(bichos, {});
    EXPECT_EQ(creador.GetConstrucciones(), 1);
    creador.Update(bichos, {}); // nothing moved: nothing rebuilt
    EXPECT_EQ(creador.GetConstrucciones(), 1);
    const OcupacionPoligono* antes = p[0]->ocupacion.get();

    // The walker moves within its own polygon: the still one's polygon keeps its data.
    andador.Pon(240, 50, p[2]);
    creador.Update(bichos, {});
    EXPECT_EQ(creador.GetConstrucciones(), 2);
    EXPECT_EQ(p[0]->ocupacion.get(), antes);

    // Across the first edge: it shares the first polygon and both are in it.
    andador.Pon(110, 50, p[1]);
    creador.Update(bichos, {});
    EXPECT_TRUE(Tiene(p[0], &quieto.b));
    EXPECT_TRUE(Tiene(p[0], &andador.b));
    EXPECT_TRUE(Tiene(p[1], &andador.b));
    EXPECT_FALSE(p[2]->flags & PoligonoSuelo::kConOcupantes);

    // Back away: the first polygon holds the still one alone, the middle one nobody.
    andador.Pon(250, 50, p[2]);
    creador.Update(bichos, {});
    EXPECT_TRUE(Tiene(p[0], &quieto.b));
    EXPECT_FALSE(Tiene(p[0], &andador.b));
    EXPECT_FALSE(p[1]->flags & PoligonoSuelo::kConOcupantes);
    EXPECT_FALSE(p[1]->ocupacion);
    EXPECT_TRUE(Tiene(p[2], &andador.b));
}

TEST_F(TramosPared, QuienSaleDeLasListasLiberaSusPoligonos) {
    Ocupado a(20), b(10);
    a.Pon(100, 50, p[0]);
    b.Pon(250, 50, p[2]);
    creador.Update({&a.b, &b.b}, {});
    ASSERT_TRUE(p[1]->flags & PoligonoSuelo::kConOcupantes);
    creador.QuitaBicho(&a.b);
    creador.Update({&b.b}, {});
    for (PoligonoSuelo* q : {p[0], p[1]}) {
        EXPECT_FALSE(q->flags & PoligonoSuelo::kConOcupantes);
        EXPECT_TRUE(q->ocupantes.empty());
    }
    EXPECT_TRUE(Tiene(p[2], &b.b));
    // Put back, it is built again on the next pass.
    creador.AddBicho(&a.b);
    creador.Update({&a.b, &b.b}, {});
    EXPECT_TRUE(Tiene(p[0], &a.b));
    EXPECT_TRUE(Tiene(p[1], &a.b));
}

TEST_F(TramosPared, UnMuertoNoOcupaYElRevividoVuelveAOcupar) {
    // The world's pass leaves the dead out: the living walk up to a body.
    Mundo mundo;
    GestoresMapa gestores;
    gestores.tramosPared = std::make_unique<CreadorTramosPared>();
    mundo.gestoresMapa = &gestores;
    Ocupado a(20);
    a.Pon(100, 50, p[0]);
    RegistraBichos(mundo, {&a.b});
    mundo.ActualizaTramosPared();
    ASSERT_TRUE(Tiene(p[0], &a.b));
    a.b.flagsEstado |= 0x1u;
    mundo.CambiaOcupanteMuerto(&a.b);
    mundo.ActualizaTramosPared();
    EXPECT_FALSE(Tiene(p[0], &a.b));
    EXPECT_FALSE(Tiene(p[1], &a.b));
    a.b.flagsEstado &= ~0x1u;
    mundo.CambiaOcupanteMuerto(&a.b);
    mundo.ActualizaTramosPared();
    EXPECT_TRUE(Tiene(p[0], &a.b));
    gestores.tramosPared->Release();
    VaciaBichos(mundo);
    mundo.gestoresMapa = nullptr;
}

TEST_F(TramosPared, ResetSueltaTodo) {
    Ocupado a(20);
    a.Pon(100, 50, p[0]);
    creador.Update({&a.b}, {});
    EXPECT_EQ(creador.Reset(), 0);
    EXPECT_TRUE(creador.GetConstruidos().empty());
    for (PoligonoSuelo* q : p) {
        EXPECT_FALSE(q->flags & PoligonoSuelo::kConOcupantes);
        EXPECT_FALSE(q->ocupacion);
    }
}

TEST_F(TramosPared, UnContornoCortaLasAristasQueCruza) {
    Caja caja(20);
    caja.Pon(100, 50, p[0]);
    creador.Update({}, {&caja.o});
    EXPECT_EQ(creador.GetConstrucciones(), 1);
    AristaPoligono* e = p[0]->FindAristaHacia(p[1]);
    ASSERT_TRUE(e && e->gemela);
    // The box's sides y = 30 and y = 70 cut the shared edge and its twin; each free piece names
    // the box and the side that bounds it.
    for (const AristaPoligono* arista : {e, e->gemela}) {
        const ListaTramos& l = Lista(arista->GetPoligono(), arista);
        ASSERT_EQ(l.tramos.size(), 2u);
        const float y0 = arista->v0->y, sentido = arista->dy > 0 ? 1.f : -1.f;
        const float cortes[2] = {y0 + sentido * 30, y0 + sentido * 70};
        EXPECT_NEAR(l.tramos[0].fin[1], cortes[0], 1e-3);
        EXPECT_NEAR(l.tramos[1].inicio[1], cortes[1], 1e-3);
        EXPECT_FLOAT_EQ(l.tramos[1].fin[1], arista->v1->y);
        EXPECT_EQ(l.tramos[0].ocupanteFin.GetObjeto(), &caja.o);
        EXPECT_EQ(l.tramos[1].ocupanteInicio.GetObjeto(), &caja.o);
        EXPECT_GE(l.tramos[0].verticeFin, 0);
        EXPECT_GE(l.tramos[1].verticeInicio, 0);
        EXPECT_NE(l.tramos[0].verticeFin, l.tramos[1].verticeInicio);
        EXPECT_NEAR(l.tramos[0].aristaFin[1], cortes[0], 1e-3);
        EXPECT_NEAR(l.tramos[0].aristaFin[3], cortes[0], 1e-3);
        EXPECT_NEAR(std::abs(l.tramos[0].aristaFin[0] - l.tramos[0].aristaFin[2]), 40, 1e-3);
        EXPECT_NEAR(l.tramos[1].aristaInicio[1], cortes[1], 1e-3);
    }
    for (PoligonoSuelo* q : {p[0], p[1]}) {
        ASSERT_TRUE(q->flags & PoligonoSuelo::kConOcupantes);
        ASSERT_EQ(q->ocupantes.size(), 1u);
        EXPECT_EQ(q->ocupantes[0].GetObjeto(), &caja.o);
        ASSERT_EQ(q->ocupacion->contornos.size(), 1u);
        EXPECT_EQ(q->ocupacion->contornos[0].pares.size(), 1u);
    }
    EXPECT_FALSE(p[2]->flags & PoligonoSuelo::kConOcupantes);
    creador.Update({}, {&caja.o}); // nothing moved: nothing rebuilt
    EXPECT_EQ(creador.GetConstrucciones(), 1);
}

TEST_F(TramosPared, UnContornoCubreLasAristasQueEncierra) {
    Caja caja(60); // x 40..160, y -10..110
    caja.Pon(100, 50, p[0]);
    creador.Update({}, {&caja.o});
    SinPiezasEntre(p[0], p[1]);
    // The first polygon's south edge, (0, 0) to (100, 0), is free up to the box's side x = 40.
    const ListaTramos& sur = Lista(p[0], p[0]->GetArista(0));
    ASSERT_EQ(sur.tramos.size(), 1u);
    EXPECT_FLOAT_EQ(sur.tramos[0].inicio[0], 0);
    EXPECT_NEAR(sur.tramos[0].fin[0], 40, 1e-3);
    EXPECT_FALSE(sur.tramos[0].ocupanteInicio.IsValido());
    EXPECT_EQ(sur.tramos[0].ocupanteFin.GetObjeto(), &caja.o);
    // The middle polygon's east edge lies beyond the box: one piece equal to the edge.
    EXPECT_EQ(Lista(p[1], p[1]->FindAristaHacia(p[2])).tramos.size(), 1u);

    // Moved away into the last polygon, the first two are released.
    caja.Pon(250, 50, p[2]);
    creador.Update({}, {&caja.o});
    EXPECT_FALSE(p[0]->flags & PoligonoSuelo::kConOcupantes);
    EXPECT_TRUE(p[2]->flags & PoligonoSuelo::kConOcupantes);
}

TEST_F(TramosPared, UnVolumenSoloEsTramoMientrasEstaEnLosEventos) {
    Caja caja(20);
    caja.o.flags = 0;
    caja.Pon(100, 50, p[0]);
    creador.Update({}, {&caja.o});
    EXPECT_FALSE(p[0]->flags & PoligonoSuelo::kConOcupantes);
    // Registered, it counts as moved and is built; taken out, its polygons are rebuilt without it.
    caja.o.flags = VolumenEspecial::kEnEventos;
    creador.AddObjeto(&caja.o);
    creador.Update({}, {&caja.o});
    ASSERT_TRUE(p[0]->flags & PoligonoSuelo::kConOcupantes);
    EXPECT_EQ(p[0]->ocupantes[0].GetObjeto(), &caja.o);
    caja.o.flags = 0;
    creador.QuitaObjeto(&caja.o);
    creador.Update({}, {});
    EXPECT_FALSE(p[0]->flags & PoligonoSuelo::kConOcupantes);
    EXPECT_FALSE(p[1]->flags & PoligonoSuelo::kConOcupantes);
}

TEST_F(TramosPared, LasHojasDeUnaPuertaDeSectorSonTramosSinEventos) {
    // A sector door's leaves (flags 6) are built from the world's special volumes as they stand;
    // a volume without the bit is not, and one taken out of the list leaves its polygons.
    Mundo mundo;
    GestoresMapa gestores;
    gestores.tramosPared = std::make_unique<CreadorTramosPared>();
    mundo.gestoresMapa = &gestores;
    Caja hoja(20), otra(20);
    hoja.o.flags = VolumenEspecial::kBloqueaVision | VolumenEspecial::kEnEventos;
    otra.o.flags = VolumenEspecial::kBloqueaVision;
    hoja.Pon(100, 50, p[0]);
    otra.Pon(250, 50, p[2]);
    ASSERT_EQ(mundo.AddVolumenEspecial(&hoja.o), 0);
    ASSERT_EQ(mundo.AddVolumenEspecial(&otra.o), 0);
    mundo.ActualizaTramosPared();
    ASSERT_TRUE(p[0]->flags & PoligonoSuelo::kConOcupantes);
    EXPECT_EQ(p[0]->ocupantes[0].GetObjeto(), &hoja.o);
    EXPECT_FALSE(p[2]->flags & PoligonoSuelo::kConOcupantes);
    EXPECT_TRUE(mundo.GetObjetosEventos().empty());
    ASSERT_EQ(mundo.QuitaVolumenEspecial(&hoja.o), 0);
    mundo.ActualizaTramosPared();
    EXPECT_FALSE(p[0]->flags & PoligonoSuelo::kConOcupantes);
    EXPECT_FALSE(p[1]->flags & PoligonoSuelo::kConOcupantes);
    mundo.QuitaVolumenEspecial(&otra.o);
    gestores.tramosPared->Release();
    mundo.gestoresMapa = nullptr;
}
