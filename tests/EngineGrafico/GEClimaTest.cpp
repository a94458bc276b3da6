// Snow and rain: drift, visibility, splashes and the repeatable pattern.
#include "EngineGrafico/GEClima.h"
#include "EngineGrafico/GEVista.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "EntornoVista.h"
#include "Sonido/AmbienteTormenta.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the splashes the rain asks for; every point has a floor.
struct ServiciosSalpicadura : ServiciosEscena {
    ServiciosSalpicadura() { SetServiciosEscena(this); }
    ~ServiciosSalpicadura() override { SetServiciosEscena(nullptr); }
    uint32_t GetTickMundo() const override { return 0; }
    GELibreriaGrafica* GetLibreria(const char*) override { return nullptr; }
    void NotificaProgreso(int) override {}
    bool SalpicaLluvia(int32_t, const GEProyeccion&, const Vec2&) override {
        pedidas++;
        return true;
    }
    int pedidas = 0;
};

std::vector<int32_t> Posiciones(const GENieve& n) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < n.cuenta; i++) {
        v.push_back(n.copos[i].x);
        v.push_back(n.copos[i].y);
    }
    return v;
}

} // namespace

TEST(GEClima, DerivaCuarentaYOchoEsPasoTres) {
    AmbienteTormenta t;
    t.intensidad.valor = 1.0f;
    t.viento.valor = 0.0f; // target 48
    GENieve nieve;
    ASSERT_EQ(nieve.Init(&t, 100, 100, 100), 0);
    ASSERT_EQ(nieve.cuenta, 100);
    for (int32_t signo : {1, -1}) {
        SCOPED_TRACE(signo);
        std::vector<int32_t> antes = Posiciones(nieve);
        nieve.Update(signo > 0 ? 1 : 0);
        for (int32_t i = 0; i < nieve.cuenta; i++) {
            EXPECT_EQ(nieve.copos[i].deriva, 48);
            EXPECT_EQ(nieve.copos[i].x, ((antes[size_t(2 * i)] + signo) % 100 + 100) % 100) << i;
        }
    }
    GELluvia lluvia;
    ASSERT_EQ(lluvia.Init(&t, nullptr, 0, 100, 100, 100), 0);
    lluvia.Update(1);
    for (int32_t i = 0; i < lluvia.cuenta; i++) EXPECT_EQ(lluvia.gotas[i].pasoX, 0) << "falls straight";
    // A full wind walks the drops' level towards 96 by 6 a tick.
    t.viento.valor = 1.0f;
    lluvia.Update(1);
    EXPECT_EQ(lluvia.gotas[0].deriva, 54);
}

TEST(GEClima, IntensidadCeroOcultaPeroGuardaElEstado) {
    AmbienteTormenta t;
    t.intensidad.valor = 0.5f;
    GENieve nieve;
    ASSERT_EQ(nieve.Init(&t, 100, 100, 100), 0);
    nieve.Update(1);
    EXPECT_EQ(nieve.visibles, 50);
    t.intensidad.valor = 0.0f;
    std::vector<int32_t> antes = Posiciones(nieve);
    nieve.Update(1);
    EXPECT_EQ(nieve.visibles, 0);
    EXPECT_EQ(Posiciones(nieve), antes);
    vista_prueba::Lienzo l(100, 100);
    l.Llena(0);
    nieve.Draw(l.area, 1);
    for (uint16_t p : l.Pixeles()) ASSERT_EQ(p, 0);
    // Raised again: the first flakes of the array show and move again.
    t.intensidad.valor = 0.1f;
    nieve.Update(1);
    EXPECT_EQ(nieve.visibles, 10);
    EXPECT_NE(nieve.copos[0].x, antes[0]);
    EXPECT_EQ(nieve.copos[50].x, antes[100]);
    nieve.Draw(l.area, 1);
    int pintados = 0;
    for (uint16_t p : l.Pixeles()) pintados += p ? 1 : 0;
    EXPECT_GT(pintados, 0);
}

TEST(GEClima, PocasGotasNoSalpican) {
    ServiciosSalpicadura s;
    AmbienteTormenta t;
    GEVista vista;
    struct Caso {
        float intensidad;
        bool salpica;
    };
    // 10 drops: 5 visible never splash, 6 do.
    const Caso casos[] = {{0.5f, false}, {0.6f, true}, {1.0f, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.intensidad);
        t.intensidad.valor = c.intensidad;
        s.pedidas = 0;
        GELluvia lluvia;
        ASSERT_EQ(lluvia.Init(&t, &vista, 0, 1000, 100, 100), 0);
        for (int k = 0; k < 20; k++) lluvia.Update(1);
        EXPECT_EQ(s.pedidas > 0, c.salpica);
        EXPECT_EQ(lluvia.salpicaduras, uint32_t(s.pedidas));
    }
}

TEST(GEClima, MismoDibujoEnCadaEjecucionYRegeneraAlRedimensionar) {
    AmbienteTormenta t;
    t.intensidad.valor = 1.0f;
    t.viento.valor = 0.3f;
    GENieve a, b;
    ASSERT_EQ(a.Init(&t, 50, 80, 60), 0);
    ASSERT_EQ(b.Init(&t, 50, 80, 60), 0);
    for (int k = 0; k < 5; k++) {
        a.Update(1);
        b.Update(1);
    }
    EXPECT_EQ(Posiciones(a), Posiciones(b));
    // A resize regenerates from the generator's current state: not the first pattern again.
    GENieve c;
    ASSERT_EQ(c.Init(&t, 50, 80, 60), 0);
    std::vector<int32_t> primero = Posiciones(c);
    c.SetRegion(60, 80);
    c.SetRegion(80, 60);
    EXPECT_EQ(c.cuenta, 96);
    EXPECT_NE(Posiciones(c), primero);
    // The same size again changes nothing; divisor 0 gives nothing to move or draw.
    std::vector<int32_t> ahora = Posiciones(c);
    c.SetRegion(80, 60);
    EXPECT_EQ(Posiciones(c), ahora);
    GELluvia sin;
    ASSERT_EQ(sin.Init(&t, nullptr, 0, 0, 80, 60), 0);
    sin.Update(1);
    EXPECT_EQ(sin.cuenta, 0);
    vista_prueba::Lienzo l(80, 60);
    sin.Draw(l.area, 1);
}

// The camera's move shows in the picture at once and reaches the flakes' positions with the next
// tick: drawing reads them and leaves them as they were, so a run drawn every frame and one drawn
// once fall alike.
TEST(GEClima, LaCamaraDesplazaLosCoposConElTick) {
    AmbienteTormenta t;
    t.intensidad.valor = 1.0f;
    GENieve n, quieta;
    ASSERT_EQ(n.Init(&t, 100, 100, 100), 0);
    ASSERT_EQ(quieta.Init(&t, 100, 100, 100), 0);
    n.SetCamara(0, 0, 1.0f);
    n.SetCamara(10.0f, 0, 2.0f); // 20 pixels right: the flakes move 20 left
    quieta.SetCamara(0, 0, 1.0f);
    const std::vector<int32_t> antes = Posiciones(n);
    ASSERT_EQ(antes, Posiciones(quieta));
    // The picture shows the shift; the positions stay.
    vista_prueba::Lienzo movida(100, 100), desplazada(100, 100);
    movida.Llena(0);
    n.Draw(movida.area, 1);
    EXPECT_EQ(Posiciones(n), antes);
    for (int32_t i = 0; i < quieta.cuenta; i++)
        quieta.copos[i].x = int16_t(((quieta.copos[i].x - 20) % 100 + 100) % 100);
    desplazada.Llena(0);
    quieta.Draw(desplazada.area, 1);
    EXPECT_EQ(movida.Pixeles(), desplazada.Pixeles());
    for (int32_t i = 0; i < quieta.cuenta; i++) quieta.copos[i].x = int16_t(antes[size_t(2 * i)]);
    // The tick takes the shift into the positions, once: each flake stands 20 left of its twin's.
    n.Update(1);
    quieta.Update(1);
    for (int32_t i = 0; i < n.cuenta; i++) {
        EXPECT_EQ(n.copos[i].x, ((quieta.copos[i].x - 20) % 100 + 100) % 100) << i;
        EXPECT_EQ(n.copos[i].y, quieta.copos[i].y) << i;
    }
    n.SetCamara(10.0f, 0, 2.0f); // still: no shift
    const std::vector<int32_t> ahora = Posiciones(n);
    n.Draw(movida.area, 1);
    EXPECT_EQ(Posiciones(n), ahora);
    // A picture drawn with the camera where it now stands counts its move since the last shift:
    // the same picture as once the camera is told of it.
    vista_prueba::Lienzo conCamara(100, 100), avisada(100, 100);
    conCamara.Llena(0);
    n.Draw(conCamara.area, 1, 15.0f, 0, 2.0f); // 10 more pixels
    EXPECT_EQ(Posiciones(n), ahora);
    n.SetCamara(15.0f, 0, 2.0f);
    avisada.Llena(0);
    n.Draw(avisada.area, 1);
    EXPECT_EQ(conCamara.Pixeles(), avisada.Pixeles());
    EXPECT_NE(conCamara.Pixeles(), movida.Pixeles());
}
