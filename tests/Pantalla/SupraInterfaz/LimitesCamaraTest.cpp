// The camera's zoom clamp, the 2D map rectangle, the 3D boxes and pivot rules, and the contour.
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GEVista.h"
#include "Pantalla/SupraInterfaz/ControlCamara.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "VisoresPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/Poligono2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A viewer of 640 x 480 on scenario 0 of the test world.
struct VisorPrueba {
    MundoVisores m;
    GestorVisores g;
    Visor v;
    ControlCamara* c = nullptr;

    explicit VisorPrueba(int32_t tipo) {
        m.escenarios[0].tipo = tipo;
        EXPECT_EQ(v.Init(&g, 100, "VISOR MUNDO", nullptr, 0), 0);
        v.SetRectVisor({0, 0, 640, 480});
        c = v.control.get();
    }
    void Mapa(int32_t ancho, int32_t alto) {
        c->tipoLimite = ControlCamara::LIMITE_MAPA;
        c->anchoMapa = ancho;
        c->altoMapa = alto;
    }
};

} // namespace

TEST(ControlCamara, LimiteDeZoom) {
    EXPECT_EQ(ControlCamara::LimitaZoom(10.0f), 4.0f);
    EXPECT_EQ(ControlCamara::LimitaZoom(0.0005f), 0.001f);
    EXPECT_EQ(ControlCamara::LimitaZoom(std::numeric_limits<float>::quiet_NaN()), 0.001f);
    EXPECT_EQ(ControlCamara::LimitaZoom(0.5f), 0.5f);

    // The free camera lets SetZoom through unclamped; SetZoomEnPunto clamps always.
    VisorPrueba p(Escenario::TIPO_2D);
    p.v.camaraLibre = 1;
    p.c->SetZoom(0.0f, 0.0f, 0.0005f);
    EXPECT_EQ(p.c->zoom, 0.0005f);
    p.c->SetZoomEnPunto(0.0f, 0.0f, 0.0005f);
    EXPECT_EQ(p.c->zoom, 0.001f);
    p.c->SetZoom(0.0f, 0.0f, 10.0f);
    EXPECT_EQ(p.c->zoom, 10.0f);
    p.v.camaraLibre = 0;
    p.c->SetZoom(0.0f, 0.0f, 10.0f);
    EXPECT_EQ(p.c->zoom, 4.0f);
}

TEST(ControlCamara, RectanguloDelMapa) {
    VisorPrueba p(Escenario::TIPO_2D);
    p.Mapa(1000, 800);
    p.c->SetZoom(500.0f, 400.0f, 0.5f);
    EXPECT_FLOAT_EQ(p.c->zoom, 0.64f);
    EXPECT_FLOAT_EQ(p.c->origenX, -0.25f);
    // At 0.64 the map is narrower than the view: every x gives -0.25; y stays within 0..49.5.
    const float desplazamientos[][2] = {{300, 300}, {-900, -900}, {5, 10}, {0, 20}};
    for (const auto& d : desplazamientos) {
        float dx = d[0], dy = d[1];
        p.c->Desplaza(dx, dy, true);
        EXPECT_FLOAT_EQ(p.c->origenX, -0.25f);
        EXPECT_GE(p.c->origenY, 0.0f);
        EXPECT_LE(p.c->origenY, 49.5f);
    }
    EXPECT_FALSE(p.c->IsZoomPermitido(0.0f, 0.0f, 0.5f));
    EXPECT_TRUE(p.c->IsZoomPermitido(0.0f, 0.0f, 0.7f));

    // A request equal to the current zoom after the floor: SetZoom keeps the origin,
    // SetZoomEnPunto centres on the point.
    p.c->Aplica(100.0f, 20.0f, 1.0f);
    p.c->SetZoom(600.0f, 400.0f, 1.0f);
    EXPECT_EQ(p.c->origenX, 100.0f);
    p.c->SetZoomEnPunto(600.0f, 400.0f, 1.0f);
    EXPECT_EQ(p.c->origenX, 280.0f);
    EXPECT_EQ(p.c->origenY, 160.0f);

    // Limits off: the plain rule.
    p.v.limites = 0;
    p.c->SetZoom(0.0f, 0.0f, 0.5f);
    EXPECT_EQ(p.c->zoom, 0.5f);
    EXPECT_EQ(p.c->origenX, -640.0f);
}

// Laying the same camera again on its view (a loaded game's viewers laid out anew) is no move: the
// view keeps the origin it was aligned to for drawing and the still frames go on counting.
TEST(ControlCamara, LaMismaCamaraNoDeshaceLaAlineacion) {
    VisorPrueba p(Escenario::TIPO_2D);
    p.c->Aplica(639.5f, 0.0f, 1.0f);
    EXPECT_EQ(p.v.vista->origen.x, 639.0f);
    p.v.vista->origen.x = 638.0f;
    p.c->framesDesdeCambio = 30;
    p.c->Aplica(639.5f, 0.0f, 1.0f);
    EXPECT_EQ(p.v.vista->origen.x, 638.0f);
    EXPECT_EQ(p.c->framesDesdeCambio, 30);
    p.c->Aplica(600.5f, 0.0f, 1.0f);
    EXPECT_EQ(p.v.vista->origen.x, 600.0f);
    EXPECT_EQ(p.c->framesDesdeCambio, 0);
}

TEST(ControlCamara, AjustePixelAZoomUno) {
    VisorPrueba p(Escenario::TIPO_2D);
    p.c->Aplica(12.7f, -3.2f, 1.0f);
    EXPECT_EQ(p.v.vista->origen.x, 12.0f);
    EXPECT_EQ(p.v.vista->origen.y, -3.0f);
    EXPECT_EQ(p.c->origenX, 12.7f);
    EXPECT_EQ(p.c->origenY, -3.2f);
    p.g.ajustePixel = 0;
    p.c->Aplica(12.7f, -3.2f, 1.0f);
    EXPECT_EQ(p.v.vista->origen.x, 12.7f);
    // A change clears the pick cache.
    p.v.pickCache[0] = 3;
    p.c->Aplica(1.0f, 1.0f, 2.0f);
    EXPECT_EQ(p.v.pickCache[0], -1);
}

TEST(CajaLimite3D, EsquinasYRectangulos) {
    const float a[3] = {0, 0, 100}, b[3] = {50, 80, 0};
    float e[8][3];
    EsquinasDesdeDosPuntos(b, a, e); // the order of the two points does not matter
    const float esperadas[8][3] = {{0, 0, 100}, {0, 80, 100}, {50, 80, 100}, {50, 0, 100},
                                   {0, 0, 0},   {0, 80, 0},   {50, 80, 0},   {50, 0, 0}};
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 3; k++) EXPECT_EQ(e[i][k], esperadas[i][k]) << i << "," << k;

    const Vec2 puntos[3] = {{-3.5f, 2.0f}, {10.2f, 4.5f}, {0.0f, 7.0f}};
    int32_t r[4];
    RectanguloEnvolvente(puntos, 3, r);
    EXPECT_EQ(r[0], -4);
    EXPECT_EQ(r[2], 15);
    EXPECT_EQ(r[1], 2);
    EXPECT_EQ(r[3], 5);

    // The saved form carries no offsets: a box set from corners answers 0, none 1.
    CajaLimite3D c;
    EXPECT_EQ(c.Set(e, CajaLimite3D::FUENTE_DATOS), 0);
    EXPECT_EQ(c.valida, 1);
    EXPECT_EQ(c.rect[2], -1);
    EXPECT_EQ(c.Set(nullptr, CajaLimite3D::FUENTE_DATOS), 1);
    EXPECT_EQ(c.valida, 0);
}

TEST(ControlCamara, ZoomEn3D) {
    struct Caso {
        float z;
        int32_t rw, rh;
        float esperado;
    };
    const Caso casos[] = {
        {0.5f, 0, 0, 1.0f},       {0.01f, 0, 100, 1.0f},    {2.0f, 0, 0, 2.0f},
        {0.1f, 3200, 2400, 0.2f}, {0.2f, 6400, 4800, 0.2f}, {0.9f, 320, 240, 1.0f},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(::testing::Message() << k.z << " " << k.rw << "x" << k.rh);
        EXPECT_FLOAT_EQ(ControlCamara::LimitaZoom3D(k.z, k.rw, k.rh, 640, 480), k.esperado);
    }
    // A 3D scenario without a limit box: every zoom below 1 becomes 1.
    VisorPrueba p(Escenario::TIPO_3D);
    p.c->CalculaLimites();
    EXPECT_EQ(p.c->tipoLimite, ControlCamara::LIMITE_CAJA3D);
    for (float z : {0.17f, 0.5f, 0.99f}) {
        p.c->SetZoomEnPunto(0.0f, 0.0f, z);
        EXPECT_EQ(p.c->zoom, 1.0f) << z;
    }
}

TEST(ControlCamara, PivoteTiendeAPosgiro) {
    VisorPrueba p(Escenario::TIPO_3D);
    Escenario& e = p.m.escenarios[0];
    e.posGiro[0] = e.posGiro[1] = e.posGiro[2] = 0.0f;
    e.limites = std::make_unique<ControladorLimites3D>();
    e.limites->pivote = std::make_unique<PivoteCamara3D>();
    e.limites->pivote->tipo = PivoteCamara3D::TIENDE_A_POSGIRO;
    e.limites->limite = std::make_unique<Caja3D>();
    const float a[3] = {-5000, -5000, 100}, b[3] = {5000, 5000, 0};
    float esquinas[8][3];
    EsquinasDesdeDosPuntos(a, b, esquinas);
    for (int i = 0; i < 8; i++) (*e.limites->limite)[size_t(i)] = {esquinas[i][0], esquinas[i][1], esquinas[i][2]};
    p.c->InitCajas(0);
    ASSERT_EQ(p.c->cajaLimite->valida, 1);
    EXPECT_EQ(p.c->cajaZoomMaximo->tipoFuente, CajaLimite3D::FUENTE_COPIA);
    p.c->CalculaLimites();
    ASSERT_GT(p.c->rectLimite[2], 0);

    struct Caso {
        float umbral;
        bool quieta;
    };
    for (const Caso& k : {Caso{0.17f, true}, Caso{0.0f, false}}) {
        SCOPED_TRACE(k.umbral);
        e.limites->pivote->valor = k.umbral;
        p.c->Aplica(100.0f, 100.0f, 0.17f);
        float dx = 10.0f, dy = 0.0f;
        p.c->Desplaza(dx, dy, true);
        EXPECT_EQ(p.c->origenX, k.quieta ? 100.0f : 110.0f);
        // The turn at or below the threshold centres on the pivot.
        p.c->modoPivote = 0;
        const float objetivo[3] = {800.0f, 0.0f, 0.0f};
        p.c->SetVista(p.v.vista->giro, p.v.vista->inclinacion, objetivo, 0.17f);
        float cx = p.c->origenX + 320.0f / 0.17f;
        Vec2 pivote, destino;
        p.v.vista->proyeccion.Proyecta(pivote, Vec3{0, 0, 0});
        p.v.vista->proyeccion.Proyecta(destino, Vec3{800, 0, 0});
        EXPECT_NEAR(cx, k.quieta ? pivote.x : destino.x, 0.01f);
    }
}

TEST(ControlCamara, ContornoRehusaSalir) {
    VisorPrueba p(Escenario::TIPO_2D);
    Poligono2D contorno;
    contorno.SetNumVertices(4);
    const Vertice2D v[4] = {{0, 0}, {2000, 0}, {2000, 1500}, {0, 1500}};
    for (int i = 0; i < 4; i++) contorno.GetVertices()[i] = v[i];
    p.c->tipoLimite = ControlCamara::LIMITE_CONTORNO;
    p.c->contorno = &contorno;
    p.c->Aplica(100.0f, 100.0f, 1.0f);
    // A move that stays inside stands.
    float dx = 50.0f, dy = 20.0f;
    p.c->Desplaza(dx, dy, true);
    EXPECT_EQ(p.c->origenX, 150.0f);
    EXPECT_EQ(p.c->origenY, 120.0f);
    // Every corner out: refused.
    dx = 5000.0f, dy = 0.0f;
    p.c->Desplaza(dx, dy, true);
    EXPECT_EQ(p.c->origenX, 150.0f);
    // Past the left edge: the view stops inside, against it.
    dx = -400.0f, dy = 0.0f;
    p.c->Desplaza(dx, dy, true);
    EXPECT_GE(p.c->origenX, 0.0f);
    EXPECT_LT(p.c->origenX, 150.0f);
    EXPECT_EQ(p.c->origenY, 120.0f);
    // Zooming out past the contour raises the zoom so that the view fits.
    p.c->SetZoom(1000.0f, 750.0f, 0.1f);
    EXPECT_GT(p.c->zoom, 0.1f);
    EXPECT_FALSE(p.c->IsZoomPermitido(1000.0f, 750.0f, 0.1f));
    EXPECT_TRUE(p.c->IsZoomPermitido(1000.0f, 750.0f, 1.0f));
}

TEST(ControlCamara, CajaZoomMaximoCargadaTieneSusOffsets) {
    VisorPrueba p(Escenario::TIPO_3D);
    Escenario& e = p.m.escenarios[0];
    e.posGiro[0] = e.posGiro[1] = e.posGiro[2] = 0.0f;
    const float a[3] = {-30, -40, 10}, b[3] = {30, 40, 0};
    float esquinas[8][3];
    EsquinasDesdeDosPuntos(a, b, esquinas);
    p.c->cajaZoomMaximo->Set(esquinas, CajaLimite3D::FUENTE_DATOS);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(p.c->Serializa(1, &w, &p.v), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    ControlCamara leido;
    auto r = Lector(bytes);
    ASSERT_EQ(leido.Serializa(0, r.get(), &p.v), 0);
    ASSERT_NE(leido.cajaZoomMaximo, nullptr);
    // The offsets are not saved: they come back from the corners and the pivot.
    EXPECT_FLOAT_EQ(leido.cajaZoomMaximo->offsetX, -50.0f);
    EXPECT_LT(leido.cajaZoomMaximo->offsetY, 0.0f);
    EXPECT_EQ(leido.cajaZoomMaximo->rect[2], 100);
}
