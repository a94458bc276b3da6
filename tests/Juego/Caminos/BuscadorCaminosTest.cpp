// The polygon path search: the straight line, the node search's costs, the cache of failures and
// the result it builds.
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/DatosEscala.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ListasMundo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

float D2(float ax, float ay, float bx, float by) { return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)); }

class BuscadorCaminosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(BuscadorCaminos::InitNodos(64), 0);
        bicho.bando = BANDO_ALIADO;
        bicho.tipoMotor = 1;
    }
    void TearDown() override { BuscadorCaminos::LiberaNodos(); }

    // Loads the sector; false when it does not compile.
    bool Carga(const std::string& texto) {
        tabla = CargaFuenteSector(texto);
        return tabla && tabla->GetNumSectores() == 1;
    }
    PoligonoSuelo* P(int32_t i) { return tabla->GetSector(0)->GetPoligono(i); }
    int Busca(PoligonoSuelo* a, const float o[3], PoligonoSuelo* b, const float d[3], int32_t tipo = TMOV_ALIADO,
              uint32_t opciones = 0, const CapacidadesMovimiento* c = nullptr, float limite = -1.0f) {
        return BuscadorCaminos::BuscaCamino(&bicho, a, o, b, d, r, tipo, opciones, c, 1, 0, limite);
    }

    std::unique_ptr<TablaSectores> tabla;
    Bicho bicho;
    ResultadoCamino r;
};

// An L: the way from the first square to the third turns through the second, each portal 250 long.
const char* const kEle = R"(NOMBRE ELE
V 0 0
V 100 0
V 350 0
V 350 250
V 100 250
V 0 250
V 100 500
V 350 500
POLIGONO 0 1 4 5 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 2 3 4 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 4 3 7 6 ALTURA 0 FLAGS TRANSITABLE
)";

} // namespace

TEST_F(BuscadorCaminosTest, MismoPoligonoEsRecto) {
    ASSERT_TRUE(Carga(kEle));
    const float o[3] = {10, 10, 0}, d[3] = {90, 200, 0};
    ASSERT_EQ(Busca(P(0), o, P(0), d), 0);
    EXPECT_EQ(r.recto, 1);
    EXPECT_EQ(r.coste, -1.0f);
    EXPECT_EQ(r.GetNumNodos(), 0u);
    EXPECT_EQ(r.poligonoFin, P(0));
    EXPECT_EQ(r.fin[1], 200.0f);
}

TEST_F(BuscadorCaminosTest, UnPortalAnchoAbarataElCruce) {
    ASSERT_TRUE(Carga(kEle));
    const float o[3] = {50, 240, 0}, d[3] = {110, 400, 0};
    ASSERT_EQ(Busca(P(0), o, P(2), d), 0);
    EXPECT_EQ(r.recto, 0);
    ASSERT_EQ(r.GetNumNodos(), 3u);
    for (uint32_t i = 0; i < 3; i++) {
        EXPECT_EQ(r.GetNodo(i)->tipo, NODO_POLIGONO);
        EXPECT_EQ(r.GetNodo(i)->objeto, P(int32_t(i)));
        EXPECT_EQ(r.GetNodo(i)->posicion, int32_t(i));
    }
    // Each node leaves through the edge toward the next; the goal leaves through none.
    EXPECT_EQ(P(0)->GetArista(r.GetNodo(0)->aristaSalida)->vecino, P(1));
    EXPECT_EQ(P(1)->GetArista(r.GetNodo(1)->aristaSalida)->vecino, P(2));
    EXPECT_EQ(r.GetNodo(2)->aristaSalida, -1);
    // The crossing of the middle square runs between two portals of mean length 250: half price.
    const float esperado = D2(50, 240, 100, 125) + D2(100, 125, 225, 250) * 0.5f;
    EXPECT_NEAR(r.coste, esperado, 0.01f);
}

TEST_F(BuscadorCaminosTest, DeLaOrillaAlAguaCuestaDiezVeces) {
    ASSERT_TRUE(Carga(R"(NOMBRE ORILLA
V 0 0
V 100 0
V 200 0
V 200 100
V 100 100
V 0 100
POLIGONO 0 1 4 5 ALTURA 0 SUELO 3 FLAGS TRANSITABLE
POLIGONO 1 2 3 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE
)"));
    const float o[3] = {50, 50, 0}, d[3] = {150, 50, 0};
    // The amphibious kind does not take a straight line between shore and water.
    ASSERT_EQ(Busca(P(0), o, P(1), d, TMOV_ALIADO_ANFIBIO), 0);
    EXPECT_EQ(r.recto, 0);
    EXPECT_NEAR(r.coste, 10 * D2(50, 50, 100, 50), 0.01f);
    // On foot the water is refused.
    EXPECT_EQ(Busca(P(0), o, P(1), d, TMOV_ALIADO), 1);
}

TEST_F(BuscadorCaminosTest, UnaVallaSuma598) {
    ASSERT_TRUE(Carga(R"(NOMBRE VALLA
V 0 0
V 100 0
V 100 100
V 0 100
V 200 0
V 300 0
V 300 100
V 200 100
POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 4 5 6 7 ALTURA 0 FLAGS TRANSITABLE
)"));
    PasoValla v;
    v.acceso[0] = 100, v.acceso[1] = P(0)->cy;
    v.llegada[0] = 200, v.llegada[1] = P(0)->cy;
    v.poligonoLlegada = P(1);
    P(0)->pasosValla.push_back(v);
    const float o[3] = {50, 50, 0}, d[3] = {250, P(0)->cy, 0};
    EXPECT_EQ(Busca(P(0), o, P(1), d), 1); // without the option there is no way
    ASSERT_EQ(Busca(P(0), o, P(1), d, TMOV_ALIADO, FL_USA_VALLAS), 0);
    ASSERT_EQ(r.GetNumNodos(), 3u);
    EXPECT_EQ(r.GetNodo(1)->tipo, NODO_VALLA);
    EXPECT_EQ(r.GetNodo(1)->indice, 0);
    EXPECT_EQ(r.GetNodo(1)->aristaSalida, 0); // the fence entry it leaves through
    EXPECT_NEAR(r.coste, D2(P(0)->cx, P(0)->cy, 100, P(0)->cy) + 50 + 598, 0.01f);
}

TEST_F(BuscadorCaminosTest, CacheDeFallos) {
    ASSERT_TRUE(Carga(kEle));
    P(2)->flags &= ~PoligonoSuelo::kTransitable;
    const float o[3] = {50, 240, 0}, d[3] = {110, 400, 0};
    CapacidadesMovimiento filtro;
    ResetContadoresCaminos();
    EXPECT_EQ(Busca(P(0), o, P(2), d, TMOV_ALIADO, 0, &filtro), 1);
    EXPECT_EQ(BuscadorCaminos::GetNumTrazas(), 1);
    // The same request fails from the cache, without a new entry.
    EXPECT_EQ(Busca(P(0), o, P(2), d, TMOV_ALIADO, 0, &filtro), 1);
    EXPECT_EQ(BuscadorCaminos::GetNumTrazas(), 1);
    const TrazaCamino* t = BuscadorCaminos::GetTraza(0, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->destino, P(2));
    EXPECT_EQ(BuscadorCaminos::GetTraza(0, false), nullptr);
    EXPECT_EQ(BuscadorCaminos::GetTraza(1, true), nullptr);
    // Passability changed: the polygon can be reached again.
    P(2)->flags |= PoligonoSuelo::kTransitable;
    ResetContadoresCaminos();
    EXPECT_EQ(BuscadorCaminos::GetNumTrazas(), 0);
    EXPECT_EQ(Busca(P(0), o, P(2), d, TMOV_ALIADO, 0, &filtro), 0);

    // Without a filter or for another side nothing is cached.
    P(2)->flags &= ~PoligonoSuelo::kTransitable;
    EXPECT_EQ(Busca(P(0), o, P(2), d), 1);
    bicho.bando = BANDO_ALEMAN;
    EXPECT_EQ(Busca(P(0), o, P(2), d, TMOV_ALIADO, 0, &filtro), 1);
    EXPECT_EQ(BuscadorCaminos::GetNumTrazas(), 0);
}

TEST_F(BuscadorCaminosTest, ElAnilloGuardaLasUltimas50) {
    ASSERT_TRUE(Carga(kEle));
    P(2)->flags &= ~PoligonoSuelo::kTransitable;
    CapacidadesMovimiento filtro;
    ResetContadoresCaminos();
    const float o[3] = {50, 240, 0};
    for (int32_t i = 0; i < 60; i++) {
        const float d[3] = {110, 400, 0};
        // Each request differs in its options.
        EXPECT_EQ(Busca(P(0), o, P(2), d, TMOV_ALIADO, uint32_t(i) << 16, &filtro), 1);
    }
    EXPECT_EQ(BuscadorCaminos::GetNumTrazas(), 50);
    EXPECT_EQ(BuscadorCaminos::GetTraza(0, true)->opciones, 59u << 16);
    EXPECT_EQ(BuscadorCaminos::GetTraza(49, true)->opciones, 10u << 16);
    // Every held entry is still looked up: the oldest and the latest.
    const float d[3] = {110, 400, 0};
    EXPECT_EQ(Busca(P(0), o, P(2), d, TMOV_ALIADO, 10u << 16, &filtro), 1);
    EXPECT_EQ(BuscadorCaminos::GetTraza(0, true)->opciones, 59u << 16);
}

TEST_F(BuscadorCaminosTest, LimiteDeCosteYPoolVacio) {
    ASSERT_TRUE(Carga(kEle));
    const float o[3] = {50, 240, 0}, d[3] = {110, 400, 0};
    EXPECT_EQ(Busca(P(0), o, P(2), d, TMOV_ALIADO, 0, nullptr, 10.0f), 1);
    EXPECT_EQ(Busca(P(0), o, P(2), d, TMOV_ALIADO, 0, nullptr, 1000.0f), 0);
    // No pool: the node search fails, the straight line still works.
    ASSERT_EQ(BuscadorCaminos::InitNodos(0), 0);
    EXPECT_EQ(Busca(P(0), o, P(2), d), 1);
    const float cerca[3] = {60, 200, 0};
    EXPECT_EQ(Busca(P(0), o, P(0), cerca), 0);
}

TEST_F(BuscadorCaminosTest, AdmisionDeLaPeticion) {
    ASSERT_TRUE(Carga(kEle));
    const float o[3] = {50, 240, 0}, d[3] = {110, 400, 0};
    EXPECT_EQ(BuscadorCaminos::BuscaCamino(nullptr, P(0), o, P(2), d, r, 0, 0, nullptr, 1, 0, -1), 1);
    bicho.tipoMotor = 2; // a physical state that does not walk
    EXPECT_EQ(BuscadorCaminos::BuscaCamino(&bicho, P(0), o, P(2), d, r, 0, 0, nullptr, 1, 1, -1), 1);
    EXPECT_EQ(BuscadorCaminos::BuscaCamino(&bicho, P(0), o, P(2), d, r, 0, 0, nullptr, 1, 0, -1), 0);
    EXPECT_EQ(BuscadorCaminos::BuscaCaminoRecto(&bicho, P(0), o, P(0), o, r, 0, 0, nullptr), 1);
    bicho.tipoMotor = 1;
    EXPECT_EQ(BuscadorCaminos::BuscaCaminoRecto(&bicho, P(0), o, P(0), o, r, 0, 0, nullptr), 0);
    EXPECT_EQ(BuscadorCaminos::BuscaCaminoRecto(&bicho, P(0), o, P(2), d, r, 0, 0, nullptr), 1);
}

TEST(BuscadorCaminos, EmpatesYPoolLleno) {
    ASSERT_EQ(BuscadorCaminos::InitNodos(2), 0);
    NodoBusqueda a, b, c;
    a.g = 5, b.g = 5;
    NodoBusqueda* pa = BuscadorCaminos::AddAbierto(a, false);
    NodoBusqueda* pb = BuscadorCaminos::AddAbierto(b, false);
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->siguiente, pa); // the later of two equal totals comes first
    EXPECT_EQ(BuscadorCaminos::AddAbierto(c, false), nullptr);
    BuscadorCaminos::LiberaNodos();
}

namespace {

// Two squares side by side, the second 300 higher: only a ladder across the shared edge joins them.
const char* const kMuro = R"(NOMBRE MURO
V 0 0
V 100 0
V 100 100
V 0 100
V 200 0
V 200 100
POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 4 5 2 ALTURA 300 FLAGS TRANSITABLE
)";

AristaPoligono* AristaHacia(PoligonoSuelo* p, const PoligonoSuelo* n) {
    for (int32_t i = 0; i < p->GetNumAristas(); i++)
        if (p->GetArista(i)->vecino == n) return p->GetArista(i);
    return nullptr;
}

} // namespace

class EscalaAristaTest : public BuscadorCaminosTest {
protected:
    // The ladder from side A (the low square) to side B (the high one), across their edge.
    bool Coloca() {
        if (!Carga(kMuro)) return false;
        e = AristaHacia(P(0), P(1));
        if (!e || !e->gemela) return false;
        datos = new DatosEscala;
        escala.datosTipo = datos;
        datos->poligonos[0] = P(0), datos->poligonos[1] = P(1);
        datos->puntos[0][0] = 90, datos->puntos[0][1] = 50;
        datos->puntos[1][0] = 110, datos->puntos[1][1] = 50, datos->puntos[1][2] = 300;
        datos->aristas[0] = e, datos->aristas[1] = e->gemela;
        datos->longitud = 320;
        e->escala = e->gemela->escala = &escala;
        return true;
    }
    void TearDown() override {
        escala.datosTipo = nullptr;
        delete datos;
        BuscadorCaminosTest::TearDown();
    }

    Bicho escala;
    DatosEscala* datos = nullptr;
    AristaPoligono* e = nullptr;
};

TEST_F(EscalaAristaTest, LaEscalaUneLosDosLados) {
    ASSERT_TRUE(Coloca());
    const float o[3] = {50, 50, 0}, d[3] = {150, 50, 300};
    // Without ladders the wall is not passed.
    EXPECT_EQ(Busca(P(0), o, P(1), d), 1);
    ASSERT_EQ(Busca(P(0), o, P(1), d, TMOV_ALIADO, FL_USA_ESCALAS), 0);
    ASSERT_EQ(r.GetNumNodos(), 3u);
    const int32_t tipos[3] = {NODO_POLIGONO, NODO_ESCALA_ARISTA, NODO_POLIGONO};
    for (uint32_t i = 0; i < 3; i++) EXPECT_EQ(r.GetNodo(i)->tipo, tipos[i]) << i;
    const int32_t i = P(0)->GetIndiceArista(e);
    EXPECT_EQ(r.GetNodo(0)->aristaSalida, i); // the spanned edge
    EXPECT_EQ(r.GetNodo(1)->indice, i);
    EXPECT_EQ(r.GetNodo(1)->objeto, P(0));
    EXPECT_EQ(r.GetNodo(2)->objeto, P(1));
    const float a[3] = {90, 50, 0}, b[3] = {110, 50, 300};
    float ca[3] = {P(0)->cx, P(0)->cy, P(0)->cz}, cb[3] = {P(1)->cx, P(1)->cy, P(1)->cz};
    auto d3 = [](const float* x, const float* y) {
        return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]));
    };
    EXPECT_NEAR(r.coste, d3(ca, a) + 160 + d3(cb, b) + 160, 0.01f);
}

TEST_F(EscalaAristaTest, LoQueCierraLaEscala) {
    ASSERT_TRUE(Coloca());
    const float o[3] = {50, 50, 0}, d[3] = {150, 50, 300};
    struct Caso {
        const char* nombre;
        void (*rompe)(DatosEscala&);
    } casos[] = {
        {"bloqueada", [](DatosEscala& x) { x.bloqueada = 1; }},
        {"dos alternativas",
         [](DatosEscala& x) { x.alternativas[0] = x.poligonos[0], x.alternativas[1] = x.poligonos[1]; }},
        {"sin otra arista", [](DatosEscala& x) { x.aristas[1] = nullptr; }},
        {"sin lado lejano", [](DatosEscala& x) { x.poligonos[1] = nullptr; }},
    };
    for (const Caso& caso : casos) {
        const DatosEscala guardado = *datos;
        caso.rompe(*datos);
        ResetContadoresCaminos();
        EXPECT_EQ(Busca(P(0), o, P(1), d, TMOV_ALIADO, FL_USA_ESCALAS), 1) << caso.nombre;
        *datos = guardado;
    }
    ResetContadoresCaminos();
    EXPECT_EQ(Busca(P(0), o, P(1), d, TMOV_ALIADO, FL_USA_ESCALAS), 0);
}

// A ladder reached through the access registered on the low square, with its side flag.
class EscalaRegistroTest : public EscalaAristaTest {
protected:
    void SetUp() override {
        EscalaAristaTest::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        gestores.listaB = std::make_unique<ListaMundoB>();
        ASSERT_EQ(gestores.listaB->Init(), 0);
        mundo.gestoresMapa = &gestores;
        mundo.cargado = 1;
    }
    void TearDown() override {
        acceso.datosTipo = nullptr;
        mundo.gestoresMapa = nullptr;
        mundo.cargado = 0;
        g_Mundo = anterior;
        EscalaAristaTest::TearDown();
    }
    // The ladder no longer spans the edge; only the access leads up.
    bool Registra() {
        if (!Coloca()) return false;
        e->escala = e->gemela->escala = nullptr;
        datosAcceso.escala = &escala;
        datosAcceso.lado = 1;
        acceso.datosTipo = &datosAcceso;
        acceso.pos[0] = 80, acceso.pos[1] = 50;
        return gestores.listaB->Add(P(0), &acceso);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestoresMapa gestores;
    Bicho acceso;
    DatosAccesoEscala datosAcceso;
};

TEST_F(EscalaRegistroTest, ElAccesoLlevaAlLadoDeSuFlag) {
    ASSERT_TRUE(Registra());
    const float o[3] = {50, 50, 0}, d[3] = {150, 50, 300};
    EXPECT_EQ(Busca(P(0), o, P(1), d), 1);
    ASSERT_EQ(Busca(P(0), o, P(1), d, TMOV_ALIADO, FL_USA_ESCALAS), 0);
    ASSERT_EQ(r.GetNumNodos(), 3u);
    EXPECT_EQ(r.GetNodo(1)->tipo, NODO_ESCALA_REGISTRO);
    EXPECT_EQ(r.GetNodo(1)->indice, 0);
    EXPECT_EQ(r.GetNodo(1)->objeto, P(0));
    EXPECT_EQ(r.GetNodo(2)->objeto, P(1));
    auto d3 = [](const float* x, const float* y) {
        return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]));
    };
    const float ca[3] = {P(0)->cx, P(0)->cy, P(0)->cz}, cb[3] = {P(1)->cx, P(1)->cy, P(1)->cz};
    EXPECT_NEAR(r.coste, d3(ca, acceso.pos) + 160 + d3(datos->puntos[1], cb) + 160, 0.01f);
    // The other side flag leads back down to the low square: no way up.
    datosAcceso.lado = 0;
    ResetContadoresCaminos();
    EXPECT_EQ(Busca(P(0), o, P(1), d, TMOV_ALIADO, FL_USA_ESCALAS), 1);
    // An alternative polygon on side B is where the access really leads.
    datosAcceso.lado = 1;
    datos->alternativas[1] = P(0);
    ResetContadoresCaminos();
    EXPECT_EQ(Busca(P(0), o, P(1), d, TMOV_ALIADO, FL_USA_ESCALAS), 1);
}
