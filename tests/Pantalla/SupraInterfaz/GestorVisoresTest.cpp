// The viewer manager: layouts, borders, priorities, steering speeds, screen edges, the dramatic
// viewer and its saved part.
#include "Pantalla/SupraInterfaz/GestorVisores.h"

#include "CursorMundoPrueba.h"
#include "EngineGrafico/GEVista.h"
#include "VisoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

namespace {

void EsperaRect(const GERectangulo& r, const GERectangulo& e) {
    EXPECT_EQ(r.x, e.x);
    EXPECT_EQ(r.y, e.y);
    EXPECT_EQ(r.ancho, e.ancho);
    EXPECT_EQ(r.alto, e.alto);
}

struct GestorVisoresTest : ::testing::Test {
    CursorMundoPrueba cursor;
    MundoVisores m;
    GestorVisores g;
    RegistroCamara inicio;

    void SetUp() override {
        inicio.escenario = 0;
        g.SetRaiz(&m.raiz);
        ASSERT_EQ(g.Load(&inicio), 0);
    }

    std::vector<uint8_t> Graba() {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(g.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
};

} // namespace

TEST(LayoutsVisores, RectangulosEn640x480) {
    struct Caso {
        int32_t layout, entrada;
        GERectangulo rect;
    };
    const Caso casos[] = {
        {0, 0, {0, 0, 640, 480}},     {1, 1, {320, 0, 320, 480}},   {2, 1, {0, 240, 640, 240}},
        {3, 0, {0, 0, 426, 480}},     {3, 1, {426, 0, 214, 240}},   {3, 2, {426, 240, 214, 240}},
        {5, 2, {320, 0, 320, 480}},   {6, 3, {320, 240, 320, 240}}, {9, 2, {426, 0, 214, 240}},
        {9, 5, {426, 240, 214, 240}}, {7, 0, {0, 240, 640, 240}},
    };
    InitLayoutsVisores();
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "layout " << c.layout << " entry " << c.entrada);
        const LayoutVisores* l = GetLayoutVisores(c.layout);
        ASSERT_NE(l, nullptr);
        ASSERT_LT(c.entrada, l->numVisores);
        EsperaRect(CalculaRectEntrada(l->entradas[c.entrada], 640, 480), c.rect);
    }
    const int32_t cuentas[kNumLayouts] = {1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 0};
    for (int32_t n = 0; n < kNumLayouts; ++n) EXPECT_EQ(GetLayoutVisores(n)->numVisores, cuentas[n]);
    EXPECT_EQ(GetLayoutVisores(11), nullptr);
    EXPECT_EQ(GetLayoutVisores(-1), nullptr);
}

TEST_F(GestorVisoresTest, LayoutColocaVisoresConSuBorde) {
    EXPECT_EQ(g.numMostrados, 1);
    EXPECT_EQ(g.GetVisor(0)->borde, 0);
    EXPECT_EQ(g.GetVisor(0)->padre, &m.raiz);
    EXPECT_EQ(g.GetVisor(1)->padre, nullptr);

    g.SetLayout(3, true, nullptr);
    ASSERT_EQ(g.numMostrados, 3);
    const GERectangulo esperados[] = {{0, 0, 426, 480}, {426, 0, 214, 240}, {426, 240, 214, 240}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Visor* v = g.GetVisor(i);
        EXPECT_EQ(v->padre, &m.raiz);
        EXPECT_EQ(v->borde, 2);
        EsperaRect(v->rect, esperados[i]);
        EsperaRect(v->rectVista,
                   {esperados[i].x + 2, esperados[i].y + 2, esperados[i].ancho - 4, esperados[i].alto - 4});
    }
    EXPECT_EQ(g.GetVisor(3)->padre, nullptr);

    // Back to one viewer: the others leave the tree and the border goes.
    g.SetLayout(0, true, nullptr);
    EXPECT_EQ(g.GetVisor(0)->borde, 0);
    EXPECT_EQ(g.GetVisor(1)->padre, nullptr);
    // A layout above 10 is ignored.
    g.AplicaLayout(11);
    EXPECT_EQ(g.layout, 0);
}

TEST_F(GestorVisoresTest, VisorPrincipalTomaPrioridadCero) {
    EXPECT_EQ(g.GetVisorPrincipal(), g.GetVisor(0));
    Visor* v3 = g.GetVisor(3);
    ASSERT_EQ(v3->orden, 3);
    g.SetVisorPrincipal(v3);
    EXPECT_EQ(g.GetVisorPrincipal(), v3);
    EXPECT_EQ(v3->principal, 1);
    EXPECT_EQ(g.GetVisor(0)->principal, 0);
    const int32_t ordenes[] = {1, 2, 3, 0, 4, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g.GetVisor(i)->orden, ordenes[i]) << i;
    // Sorting by priority puts the main viewer first.
    g.SetLayout(3, true, nullptr);
    EXPECT_EQ(g.GetVisor(0), v3);
    EXPECT_EQ(g.GetVisor(0)->padre, &m.raiz);
}

TEST_F(GestorVisoresTest, PulsarOtroVisorLoHacePrincipalSinPasarElEvento) {
    g.SetLayout(3, true, nullptr);
    Visor* v1 = g.GetVisor(1);
    EventoInput e;
    e.tipo = EVT_IZQ_ABAJO;
    EXPECT_FALSE(g.AceptaRaton(v1, e));
    EXPECT_EQ(g.GetVisorPrincipal(), v1);
    EXPECT_TRUE(g.AceptaRaton(v1, e));
    e.tipo = EVT_RATON_MOVIDO;
    EXPECT_TRUE(g.AceptaRaton(g.GetVisor(2), e));
    EXPECT_EQ(g.GetVisorPrincipal(), v1);
}

TEST(GestorVisores, VelocidadesPorTeclas) {
    struct Caso {
        bool rapido, lento;
        float scroll, zoom;
        uint32_t giro;
        int32_t tipo;
    };
    const Caso casos[] = {
        {false, false, 12.0f, 1.05f, kPasoGiroNormal, 0},
        {true, false, 16.0f, 1.085f, kPasoGiroRapido, 2},
        {false, true, 4.0f, 1.015f, kPasoGiroLento, 1},
        {true, true, 4.0f, 1.015f, kPasoGiroLento, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.rapido << c.lento);
        VelocidadesVisor v = GetVelocidadesVisor(c.rapido, c.lento);
        EXPECT_EQ(v.scroll, c.scroll);
        EXPECT_EQ(v.factorZoom, c.zoom);
        EXPECT_EQ(v.pasoGiro, c.giro);
        EXPECT_EQ(v.tipo, c.tipo);
    }
}

TEST(GestorVisores, BordesQueDesplazan) {
    struct Caso {
        int32_t x, y;
        uint32_t bordes;
    };
    const Caso casos[] = {
        {320, 240, 0},
        {0, 240, BORDE_IZQUIERDA},
        {637, 240, 0},
        {638, 240, BORDE_DERECHA},
        {639, 240, BORDE_DERECHA},
        {320, 0, BORDE_ARRIBA},
        {320, 477, 0},
        {320, 478, BORDE_ABAJO},
        {0, 479, BORDE_IZQUIERDA | BORDE_ABAJO},
    };
    for (const Caso& c : casos) EXPECT_EQ(GetBordesScroll(c.x, c.y, 640, 480), c.bordes) << c.x << "," << c.y;
}

TEST_F(GestorVisoresTest, VistaDramaticaPorPasoDeTamano) {
    EsperaRect(GetRectVistaDramatica(1, 640, 480), {2, 45, 320, 240});
    EsperaRect(GetRectVistaDramatica(0, 640, 480), {2, 45, 160, 120});
    EsperaRect(GetRectVistaDramatica(3, 640, 480), {2, 45, 0, 0});

    PeticionVistaDramatica p;
    p.escenario = 1;
    p.pasoTamano = 1;
    g.AbreVistaDramatica(p);
    Visor* d = g.GetVisorDramatico();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g.dramaticaMostrada, 1);
    EXPECT_EQ(d->padre, &m.raiz);
    EsperaRect(d->rect, {2, 45, 320, 240});
    EXPECT_EQ(d->escenario, 1);
    EXPECT_EQ(d->secundario, 1);
    g.CierraVistaDramatica();
    EXPECT_EQ(g.GetVisorDramatico(), nullptr);
    EXPECT_EQ(g.dramaticaMostrada, 0);
    EXPECT_EQ(m.raiz.hijas.GetNumElementos(), 1);
}

TEST_F(GestorVisoresTest, GrabarCargarGrabarDaLosMismosBytes) {
    g.SetLayout(3, true, nullptr);
    g.SetVisorPrincipal(g.GetVisor(2));
    PeticionVistaDramatica p;
    p.escenario = 1;
    g.AbreVistaDramatica(p);
    g.detalle[0] = 2;
    const std::vector<uint8_t> bytes = Graba();
    ASSERT_GT(bytes.size(), 6u * 400u);

    GestorVisores otro;
    otro.SetRaiz(&m.raiz);
    auto r = Lector(bytes);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(otro.numMostrados, 3);
    EXPECT_EQ(otro.layout, 3);
    EXPECT_EQ(otro.GetVisorPrincipal(), otro.GetVisor(0));
    ASSERT_NE(otro.GetVisorDramatico(), nullptr);
    EXPECT_EQ(otro.detalle[0], 2);

    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(otro.Serializa(1, &w), 0);
    EXPECT_EQ(BytesEscritos(w), bytes);
}

TEST_F(GestorVisoresTest, ParteCortadaOFalsaFallaSinDejarVisores) {
    const std::vector<uint8_t> bytes = Graba();
    // Every cut of the part fails cleanly.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        std::vector<uint8_t> corto(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
        GestorVisores otro;
        auto r = Lector(corto);
        int resultado = otro.Serializa(0, r.get());
        if (n == 0) continue;
        ASSERT_EQ(resultado, 1) << n;
        EXPECT_EQ(otro.cargado, 0);
        EXPECT_EQ(otro.GetVisor(0), nullptr);
    }
    struct Caso {
        const char* que;
        size_t offset;
        uint32_t valor;
    };
    // Offsets: loaded byte, "GVVI", edge byte, shown count, layout, six presence words, viewer 0:
    // its empty character reference (a 4-byte length), lock byte, title presence word, title length.
    const Caso casos[] = {
        {"shown count", 6, 7},
        {"layout", 10, 11},
        {"title length", 14 + 24 + 4 + 1 + 4, 100000},
        {"mark", 1, 0x58585858},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> malos = bytes;
        std::memcpy(&malos[c.offset], &c.valor, 4);
        GestorVisores otro;
        auto r = Lector(malos);
        EXPECT_EQ(otro.Serializa(0, r.get()), 1);
        EXPECT_EQ(otro.cargado, 0);
    }
}

namespace {

int32_t g_AccionPulsada = -1;
bool AccionPulsadaVisores(int32_t accion) { return accion == g_AccionPulsada; }

} // namespace

TEST_F(GestorVisoresTest, TeclasDesplazanDentroDelMapaYPasanNivelesDeZoom) {
    m.escenarios[0].tipo = Escenario::TIPO_2D;
    g.accionActiva = AccionPulsadaVisores;
    Visor* p = g.GetVisorPrincipal();
    ASSERT_NE(p, nullptr);
    g_AccionPulsada = -1;
    for (int i = 0; i < 3; i++) g.Update(); // the limits settle
    ControlCamara& c = *p->control;
    c.tipoLimite = ControlCamara::LIMITE_MAPA;
    c.anchoMapa = 1000;
    c.altoMapa = 800;
    c.Aplica(0.0f, 0.0f, 1.0f);
    // Holding the right arrow scrolls right and stops at the map's edge.
    g_AccionPulsada = ACC_SCROLL_RIGHT;
    float antes = c.origenX;
    g.Update();
    g.Update();
    EXPECT_GT(c.origenX, antes);
    for (int i = 0; i < 200; i++) g.Update();
    EXPECT_FLOAT_EQ(c.origenX + float(c.ancho) + 0.5f, 1000.0f);
    // Page Down steps one zoom level out, Page Up one level back in.
    g_AccionPulsada = ACC_ZOOM_OUT;
    g.Update();
    g_AccionPulsada = -1;
    for (int i = 0; i < 10; i++) g.Update();
    const bool cabe = float(c.ancho) / 1000.0f <= 0.7f && float(c.alto) / 800.0f <= 0.7f;
    EXPECT_FLOAT_EQ(c.zoom, cabe ? 0.7f : 1.0f);
    g_AccionPulsada = ACC_ZOOM_IN;
    g.Update();
    g_AccionPulsada = -1;
    for (int i = 0; i < 10; i++) g.Update();
    EXPECT_FLOAT_EQ(c.zoom, 1.0f);
    g.accionActiva = nullptr;
}

// The world's shown-scenario marks come from the viewers: the main viewer's scenario and the linked
// ones it sees at its tilt; a blind or unshown viewer marks nothing, and stale marks are cleared.
TEST_F(GestorVisoresTest, LosVisoresMarcanLosEscenariosMostrados) {
    Visor* v = g.GetVisor(0);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->vista, nullptr);
    const uint32_t inclinacion = v->vista->inclinacion;
    m.gestor.fuenteVisibles = &g;
    auto Marcas = [&] {
        std::vector<uint8_t> marcas{1, 1};
        m.mundo.MarcaEscenariosEnVisores(marcas);
        return marcas;
    };
    using M = std::vector<uint8_t>;
    EXPECT_EQ(Marcas(), (M{1, 0}));

    // Scenario 1 linked to the shown one: seen unless the camera's tilt lies within its arc.
    m.escenarios[0].adicionales.push_back(EscenarioAdicional{1, nullptr, nullptr});
    EXPECT_EQ(Marcas(), (M{1, 1}));
    auto r = std::make_unique<RestriccionVista>();
    r->angulosFijados = 1;
    r->angulo0 = inclinacion - 0x1000000u;
    r->angulo1 = inclinacion + 0x1000000u;
    m.escenarios[0].adicionales.back().restriccion = std::move(r);
    EXPECT_EQ(Marcas(), (M{1, 0}));
    m.escenarios[0].adicionales.back().restriccion->angulo0 = inclinacion + 0x1000000u;
    m.escenarios[0].adicionales.back().restriccion->angulo1 = inclinacion + 0x2000000u;
    EXPECT_EQ(Marcas(), (M{1, 1}));
    m.escenarios[0].adicionales.clear();

    // A viewer out of the layout shows nothing; a blind one neither.
    g.GetVisor(1)->escenario = 1;
    EXPECT_EQ(Marcas(), (M{1, 0}));
    v->ciego = 1;
    EXPECT_EQ(Marcas(), (M{0, 0}));
    v->ciego = 0;

    // Without viewers the world marks nothing.
    m.gestor.fuenteVisibles = nullptr;
    EXPECT_EQ(Marcas(), (M{0, 0}));
}

// The shown slots: the main viewer's scenario seen directly, a linked one seen through it unless the
// viewer's turn lies in the link's arc; a linked scenario that a viewer shows too is seen directly.
TEST_F(GestorVisoresTest, LosVisoresListanLosEscenariosVistosATraves) {
    Visor* v = g.GetVisor(0);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->vista, nullptr);
    auto Huecos = [&] {
        for (int i = 0; i < 2; ++i) m.escenarios[i].estadoGraficos[Escenario::GR_VISTO] = 0;
        EscenarioVisible h[4];
        const int32_t n = g.LlenaVisibles(m.gestor, h, 4);
        std::vector<std::pair<int32_t, int32_t>> r;
        for (int32_t i = 0; i < n; ++i) r.emplace_back(int32_t(h[i].escenario - m.escenarios), h[i].salta);
        return r;
    };
    using H = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(Huecos(), (H{{0, 0}}));
    EXPECT_EQ(m.escenarios[1].estadoGraficos[Escenario::GR_VISTO], 0);

    m.escenarios[0].adicionales.push_back(EscenarioAdicional{1, nullptr, nullptr});
    EXPECT_EQ(Huecos(), (H{{0, 0}, {1, 1}}));
    EXPECT_EQ(m.escenarios[1].estadoGraficos[Escenario::GR_VISTO], 1);

    // The arc's bounds (a, b): with b below a the turn is in it strictly between them; else when it
    // differs from both and lies below a or above b.
    const uint32_t c = v->vista->giro;
    const struct {
        uint32_t a, b;
        bool listado;
    } arcos[] = {{c + 10, c - 10, false}, {c, c - 10, true},      {c + 10, c + 20, false},
                 {c - 20, c - 10, false}, {c - 10, c + 10, true}, {c, c + 10, true}};
    for (const auto& k : arcos) {
        SCOPED_TRACE(testing::Message() << k.a - c << " " << k.b - c);
        auto r = std::make_unique<RestriccionVista>();
        r->angulosFijados = 1;
        r->angulo0 = k.a;
        r->angulo1 = k.b;
        m.escenarios[0].adicionales.back().restriccion = std::move(r);
        EXPECT_EQ(Huecos(), k.listado ? (H{{0, 0}, {1, 1}}) : (H{{0, 0}}));
    }
    m.escenarios[0].adicionales.back().restriccion.reset();

    // Shown by a second viewer too, the linked scenario is seen directly.
    g.SetLayout(3, true, nullptr);
    ASSERT_EQ(g.numMostrados, 3);
    g.GetVisor(1)->escenario = 1;
    g.GetVisor(2)->escenario = 0;
    EXPECT_EQ(Huecos(), (H{{0, 0}, {1, 0}}));
}
