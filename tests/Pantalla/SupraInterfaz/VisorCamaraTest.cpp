// A viewer's camera moves: scroll inertia, zoom steps and transitions, viewpoint cycling, the
// restrictions and a travel kept in a saved game.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Pantalla/Interfaz/MovimientosCamara.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "VisoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct VisorPrueba {
    MundoVisores m;
    GestorVisores g;
    Visor v;

    explicit VisorPrueba(int32_t tipo) {
        m.escenarios[0].tipo = tipo;
        EXPECT_EQ(v.Init(&g, 100, "VISOR MUNDO", nullptr, 0), 0);
        v.SetRectVisor({0, 0, 640, 480});
    }
    // One tick of the viewer as the manager runs it.
    void Tick() {
        v.InicioTick();
        v.Update();
        v.FinTick();
    }
};

} // namespace

TEST(VisorCamara, ScrollConInercia) {
    VisorPrueba p(Escenario::TIPO_3D);
    p.v.limites = 0;
    p.v.control->Aplica(0.0f, 0.0f, 0.5f);
    p.v.ScrollDerecha(12.0f);
    EXPECT_FLOAT_EQ(p.v.impulsoScroll[0], 2.4f);
    EXPECT_FLOAT_EQ(p.v.velocidadMaxScroll, 36.0f);
    // Held for a while: the speed grows to the maximum.
    for (int i = 0; i < 30; i++) {
        p.v.ScrollDerecha(12.0f);
        p.Tick();
    }
    EXPECT_FLOAT_EQ(p.v.velocidadScroll[0], 36.0f);
    EXPECT_TRUE(p.v.IsScrollRapido());
    // Released: it halves every tick and stops below 0.1.
    float antes = p.v.velocidadScroll[0];
    int ticks = 0;
    while (p.v.velocidadScroll[0] != 0.0f && ticks < 20) {
        const float x = p.v.control->origenX;
        p.Tick();
        ++ticks;
        if (p.v.velocidadScroll[0] != 0.0f) {
            EXPECT_FLOAT_EQ(p.v.velocidadScroll[0], antes * 0.5f);
            EXPECT_GT(p.v.control->origenX, x);
        }
        antes = p.v.velocidadScroll[0];
    }
    EXPECT_EQ(p.v.velocidadScroll[0], 0.0f);
    EXPECT_EQ(ticks, 9); // 36 / 2^9 is below 0.1
    // While a turn runs scroll requests are ignored.
    p.v.giroCamara = std::make_unique<GiroCamara>();
    p.v.ScrollIzquierda(12.0f);
    EXPECT_EQ(p.v.impulsoScroll[0], 0.0f);
}

TEST(VisorCamara, PasosDeZoom) {
    VisorPrueba p(Escenario::TIPO_3D);
    p.v.limites = 0;
    p.v.AlejaZoom(0);
    ASSERT_NE(p.v.transicionFuera, nullptr);
    int ticks = 0;
    while (p.v.transicionFuera && ticks < 20) {
        p.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 7);
    EXPECT_FLOAT_EQ(p.v.GetZoom(), 0.7f);
    // From the lowest level nothing happens.
    p.v.control->Aplica(0.0f, 0.0f, 0.17f);
    p.v.AlejaZoom(0);
    EXPECT_EQ(p.v.transicionFuera, nullptr);
    // Back in: one level in 7 ticks too.
    p.v.control->Aplica(0.0f, 0.0f, 0.7f);
    p.v.AcercaZoom(0);
    ASSERT_NE(p.v.transicionDentro, nullptr);
    for (ticks = 0; p.v.transicionDentro && ticks < 20; ticks++) p.Tick();
    EXPECT_EQ(ticks, 7);
    EXPECT_FLOAT_EQ(p.v.GetZoom(), 1.0f);
    // With the free camera, above the top level: one factor at once.
    p.v.camaraLibre = 1;
    p.v.control->Aplica(0.0f, 0.0f, 5.0f);
    p.v.AlejaZoom(0);
    EXPECT_FLOAT_EQ(p.v.GetZoom(), 5.0f / 1.0522f);
}

TEST(VisorCamara, TransicionLibreAcabaEnUnNivel) {
    VisorPrueba p(Escenario::TIPO_2D);
    p.v.control->tipoLimite = ControlCamara::LIMITE_NINGUNO;
    p.v.SetTransicionZoom(1.0f, 0.8f);
    ASSERT_NE(p.v.transicionFuera, nullptr);
    for (int i = 0; i < 20 && p.v.transicionFuera; i++) p.Tick();
    EXPECT_EQ(p.v.transicionFuera, nullptr);
    EXPECT_EQ(p.v.GetZoom(), 1.0f); // snapped up to the next level
    // With the limits off the transition ends at 0.8, and is gone: it does not go on.
    p.v.limites = 0;
    p.v.SetTransicionZoom(1.0f, 0.8f);
    for (int i = 0; i < 20 && p.v.transicionFuera; i++) p.Tick();
    EXPECT_EQ(p.v.transicionFuera, nullptr);
    EXPECT_FLOAT_EQ(p.v.GetZoom(), 0.8f);
    p.Tick();
    EXPECT_FLOAT_EQ(p.v.GetZoom(), 0.8f);
}

TEST(VisorCamara, CicloDePuntosDeVista) {
    VisorPrueba p(Escenario::TIPO_2D);
    GEEscena& e = *p.m.escenarios[0].escena;
    ASSERT_EQ(e.CreaPuntosVista(5), 0);
    e.puntoVistaExtra = 1;
    p.v.SetPuntoVista(0);
    std::vector<int32_t> vistos;
    for (int i = 0; i < 5; i++) {
        p.v.PuntoVistaSiguiente();
        vistos.push_back(p.v.puntoVista);
    }
    EXPECT_EQ(vistos, (std::vector<int32_t>{1, 2, 3, 0, 1}));
    p.v.PuntoVistaAnterior();
    p.v.PuntoVistaAnterior();
    EXPECT_EQ(p.v.puntoVista, 3);
    p.v.SetPuntoVistaExtra();
    EXPECT_EQ(p.v.puntoVista, 4);
    // A forbidden viewpoint is skipped by nobody: the step is refused.
    p.v.SetPuntoVista(0);
    p.v.SetRestriccionPuntosVista(0x02);
    p.v.PuntoVistaSiguiente();
    EXPECT_EQ(p.v.puntoVista, 0);
}

TEST(VisorCamara, Restricciones) {
    VisorPrueba p(Escenario::TIPO_2D);
    p.v.control->tipoLimite = ControlCamara::LIMITE_NINGUNO;
    p.v.control->Aplica(0.0f, 0.0f, 1.0f);
    const int32_t caja[4] = {-50, -50, 5, 100}; // too narrow: no horizontal room at all
    p.v.SetRestriccionCaja(caja);
    EXPECT_EQ(p.v.restricciones.flags, 0x0f);
    EXPECT_EQ(p.v.restricciones.caja[0], 0);
    EXPECT_EQ(p.v.restricciones.caja[2], 0);
    float dx = 30.0f, dy = 30.0f;
    p.v.Desplaza(dx, dy, 1);
    EXPECT_EQ(p.v.control->origenX, 0.0f);
    EXPECT_EQ(p.v.control->origenY, 30.0f);
    dy = 100.0f;
    p.v.Desplaza(dx, dy, 1);
    EXPECT_EQ(p.v.control->origenY, 50.0f); // the box's bottom
    // No zoom below the one the box was set at.
    p.v.SetZoom(0.7f);
    EXPECT_EQ(p.v.GetZoom(), 1.0f);
    p.v.SetZoom(1.4f);
    EXPECT_FLOAT_EQ(p.v.GetZoom(), 1.4f);
    p.v.QuitaRestriccionCaja();
    EXPECT_EQ(p.v.restricciones.flags, 0);
    // 3D scenarios take no restrictions.
    p.m.escenarios[0].tipo = Escenario::TIPO_3D;
    p.v.SetRestriccionCaja(caja);
    EXPECT_EQ(p.v.restricciones.flags, 0);
}

namespace {

// The pixel of a world point in the viewer's picture.
Vec2 PixelDe(const Visor& v, const float punto[3]) {
    Vec2 q;
    v.vista->proyeccion.Proyecta(q, Vec3{punto[0], punto[1], punto[2]});
    return {(q.x - v.control->origenX) * v.control->zoom, (q.y - v.control->origenY) * v.control->zoom};
}

} // namespace

TEST(VisorCamara, OpenEnPantallaMuestraElPuntoDondeEstabaElOtro) {
    VisorPrueba p(Escenario::TIPO_3D);
    p.v.limites = 0;
    const float cero[3] = {0.0f, 0.0f, 0.0f};
    p.v.Open(0, cero, -1, 40.0f, 0.0f, 1.0f);
    const float puerta[3] = {120.0f, -60.0f, 0.0f};
    const Vec2 antes = PixelDe(p.v, puerta);
    ASSERT_NE(antes.x, 320.0f);

    // The inside's point shows first where the door showed outside.
    const float dentro[3] = {500.0f, 300.0f, 0.0f};
    p.v.OpenEnPantalla(puerta, dentro, 1, 0.0f, 40.0f, 1.0f);
    EXPECT_EQ(p.v.escenario, 1);
    const Vec2 ahora = PixelDe(p.v, dentro);
    EXPECT_NEAR(ahora.x, antes.x, 1.0f);
    EXPECT_NEAR(ahora.y, antes.y, 1.0f);
    // Then it glides to the middle of the view.
    for (int i = 0; i < 100; i++) p.Tick();
    const Vec2 centrado = PixelDe(p.v, dentro);
    EXPECT_NEAR(centrado.x, 320.0f, 1.0f);
    EXPECT_NEAR(centrado.y, 240.0f, 1.0f);
}

TEST(VisorCamara, OpenEnPantallaMantieneElSeguimientoYGira) {
    VisorPrueba p(Escenario::TIPO_3D);
    p.v.limites = 0;
    const float cero[3] = {0.0f, 0.0f, 0.0f};
    p.v.Open(0, cero, -1, 40.0f, 0.0f, 1.0f);
    Bicho seguido;
    p.v.SetCamaraSigueBicho(&seguido, 0, 2.0f, 10.0f);
    const float dentro[3] = {50.0f, 50.0f, 0.0f};
    p.v.OpenEnPantalla(cero, dentro, 1, 0.0f, 40.0f, 1.0f);
    ASSERT_TRUE(p.v.viaje);
    EXPECT_EQ(p.v.viaje->GetBicho(), &seguido);
    EXPECT_EQ(p.v.bloqueoCamara, 1);
    EXPECT_EQ(p.v.viaje->aceleracion, 4.0f);
    EXPECT_EQ(p.v.viaje->velocidadMaxima, 40.0f);
    // With the follow running the turn waits for it.
    p.v.OpenEnPantallaGirando(cero, dentro, 0, 0.0f, 40.0f, 1.0f, 90.0f);
    EXPECT_EQ(p.v.giroPendiente, 1);
    EXPECT_EQ(p.v.anguloPendiente, GradosABinario(90.0f));
    EXPECT_FALSE(p.v.giroCamara);

    // Without one the glide to the point runs first; the turn follows it and lands on the target.
    p.v.StopCamara();
    p.v.giroPendiente = 0;
    p.v.OpenEnPantallaGirando(cero, dentro, 1, 0.0f, 40.0f, 1.0f, 90.0f);
    ASSERT_TRUE(p.v.viaje);
    EXPECT_EQ(p.v.giroPendiente, 1);
    for (int i = 0; i < 300 && (p.v.viaje || p.v.giroCamara); i++) p.Tick();
    EXPECT_EQ(p.v.vista->giro, GradosABinario(90.0f));
}

// A travel saved half-way goes on in the loaded viewer tick for tick as in the saved one, and the
// loaded viewer saves the same bytes; a viewer loaded over one that was travelling keeps no travel.
TEST(VisorCamara, UnViajeGrabadoSigueTrasLaCarga) {
    VisorPrueba p(Escenario::TIPO_3D);
    p.v.limites = 0;
    const float cero[3] = {0.0f, 0.0f, 0.0f};
    p.v.Open(0, cero, -1, 40.0f, 0.0f, 1.0f);
    p.v.MoveCamaraAVista(p.v.control->origenX + 900.0f, p.v.control->origenY + 500.0f, 2.0f, 20.0f);
    for (int i = 0; i < 5; i++) p.Tick();
    ASSERT_TRUE(p.v.viaje);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(p.v.Serializa(1, &w, &p.g), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    Visor cargado;
    auto lector = Lector(bytes);
    ASSERT_EQ(cargado.Serializa(0, lector.get(), &p.g), 0) << lector->GetError();
    cargado.limites = 0;
    ASSERT_EQ(cargado.control->origenX, p.v.control->origenX);
    ASSERT_TRUE(cargado.viaje);
    EXPECT_EQ(cargado.viaje->visor, &cargado);
    EXPECT_EQ(cargado.viaje->velocidad, p.v.viaje->velocidad);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(cargado.Serializa(1, &w2, &p.g), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    int ticks = 0;
    for (; ticks < 300 && p.v.viaje; ticks++) {
        p.Tick();
        cargado.InicioTick();
        cargado.Update();
        cargado.FinTick();
        ASSERT_EQ(cargado.control->origenX, p.v.control->origenX) << ticks;
        ASSERT_EQ(cargado.control->origenY, p.v.control->origenY) << ticks;
    }
    EXPECT_GT(ticks, 5);
    EXPECT_FALSE(p.v.viaje);
    EXPECT_FALSE(cargado.viaje);

    // Loaded again from a save without a travel, the travel started since is gone.
    cargado.MoveCamaraAVista(0.0f, 0.0f, 2.0f, 20.0f);
    StreamGrabacionEscritura quieto(256, 256);
    ASSERT_EQ(p.v.Serializa(1, &quieto, &p.g), 0);
    auto otro = Lector(BytesEscritos(quieto));
    ASSERT_EQ(cargado.Serializa(0, otro.get(), &p.g), 0) << otro->GetError();
    EXPECT_FALSE(cargado.viaje);
}
