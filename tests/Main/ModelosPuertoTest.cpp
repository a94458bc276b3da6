// The demo's figures stand on screen where they stand in the world: the scene object of a model
// follows its character at each drawn frame, whether the world ticked or not, and the captured
// frame shows each model's pixels at its character's projected point, whichever way it faces.
#include "comun/DemoEnProceso.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Main/GestorAplicacion.h"
#include "Main/WinMain.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Plataforma/Reloj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

class ModelosPuerto : public DemoEnProceso {
protected:
    static GEObjeto3D* ObjetoModelo(const Bicho* b) {
        return b && b->animador ? b->animador->GetObjetoEscena() : nullptr;
    }
    static const Visor* VisorModelos() {
        GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        Visor* p = v ? v->GetVisorPrincipal() : nullptr;
        return p && p->vista ? p : nullptr;
    }
    // The manual clock stands still: the mission loads and draws, but the world never ticks.
    void SetUp() override {
        DemoEnProceso::SetUp();
        ASSERT_TRUE(app_.Arranca("-Warp PUERTO"));
        for (int f = 0; f < 100 && !(g_Mundo && VisorModelos()); f++) ASSERT_TRUE(app_.EjecutaFrames(1));
        ASSERT_NE(g_Mundo, nullptr);
        ASSERT_NE(VisorModelos(), nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(app_.Apaga(), 0);
        DemoEnProceso::TearDown();
    }
    Aplicacion app_;
};

TEST_F(ModelosPuerto, ElObjetoDeCadaModeloEstaEnSuSitioAntesDelPrimerTick) {
    ASSERT_TRUE(app_.EjecutaFrames(2));
    EXPECT_EQ(g_Mundo->tickJuego, 0u);
    for (const char* token : {"COMANDO", "SOLDADO1", "CAMION1"}) {
        SCOPED_TRACE(token);
        const Bicho* b = g_Mundo->FindBicho(token);
        ASSERT_NE(b, nullptr);
        const GEObjeto3D* o = ObjetoModelo(b);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->posicion.x, b->pos[0]);
        EXPECT_EQ(o->posicion.y, b->pos[1]);
        EXPECT_EQ(o->posicion.z, b->pos[2]);
        EXPECT_EQ(o->angulo, b->angulo);
        EXPECT_EQ(o->escenario, b->escenario);
        EXPECT_EQ(o->poligonoSuelo, static_cast<const void*>(b->poligono));
    }
}

// Moved between ticks, the soldier is placed at his new spot by the world's next drawing step:
// his scene object follows him without waiting for a tick.
TEST_F(ModelosPuerto, UnPersonajeMovidoSinTickSeColocaAlDibujar) {
    // The world's first tick, after the initial briefing, brings its queued lists in.
    for (int f = 0; f < 2000 && g_Mundo->tickJuego == 0; f++) {
        PlataformaAvanzaReloj(PlataformaFrecuencia() / 50);
        ASSERT_TRUE(app_.EjecutaFrames(1));
    }
    ASSERT_GT(g_Mundo->tickJuego, 0u);
    Bicho* b = g_Mundo->FindBicho("SOLDADO1");
    ASSERT_NE(b, nullptr);
    const GEObjeto3D* o = ObjetoModelo(b);
    ASSERT_NE(o, nullptr);
    const uint32_t angulo = b->angulo + 0x40000000u;
    b->pos[0] += 40.0f;
    b->angulo = angulo;
    const float x = b->pos[0];
    EXPECT_NE(o->posicion.x, x);
    g_Mundo->PreparaDibujo();
    g_Mundo->TerminaDibujo();
    EXPECT_EQ(o->posicion.x, x);
    EXPECT_EQ(o->posicion.y, b->pos[1]);
    EXPECT_EQ(o->angulo, angulo);

    // One whose scenario no viewer shows stays where it was until its scenario is shown.
    Bicho* camion = g_Mundo->FindBicho("CAMION1");
    ASSERT_NE(camion, nullptr);
    const GEObjeto3D* oc = ObjetoModelo(camion);
    ASSERT_NE(oc, nullptr);
    const int32_t escenario = camion->escenario;
    camion->pos[0] += 40.0f;
    camion->escenario = g_Mundo->GetNumEscenarios();
    g_Mundo->PreparaDibujo();
    g_Mundo->TerminaDibujo();
    camion->escenario = escenario;
    EXPECT_NE(oc->posicion.x, camion->pos[0]);
    g_Mundo->PreparaDibujo();
    g_Mundo->TerminaDibujo();
    EXPECT_EQ(oc->posicion.x, camion->pos[0]);
}

// A 2D representation is laid by the drawing step at its own origin, not at its character's
// position: moved between ticks, the first-aid kit's picture follows at the next drawn frame.
TEST_F(ModelosPuerto, UnaRepresentacion2dSeColocaEnSuOrigenAlDibujar) {
    for (int f = 0; f < 2000 && g_Mundo->tickJuego == 0; f++) {
        PlataformaAvanzaReloj(PlataformaFrecuencia() / 50);
        ASSERT_TRUE(app_.EjecutaFrames(1));
    }
    Bicho* b = g_Mundo->FindBicho("BOTIQUIN1");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->animador2d, nullptr);
    ASSERT_TRUE(b->animador2d->creado);
    const GEObjeto3D* o = b->animador2d->GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    const float x = b->pos[0];
    b->animador2d->pos[0] = x + 40.0f;
    b->animador2d->pos[1] += 10.0f;
    b->animador2d->angulo += 0x40000000u;
    EXPECT_NE(o->posicion.x, x + 40.0f);
    g_Mundo->PreparaDibujo();
    g_Mundo->TerminaDibujo();
    EXPECT_EQ(o->posicion.x, x + 40.0f);
    EXPECT_EQ(o->posicion.y, b->animador2d->pos[1]);
    EXPECT_EQ(o->angulo, b->animador2d->angulo);
    EXPECT_EQ(b->pos[0], x);
}

// From the world's first tick on, the scenario the main viewer shows is marked shown for the
// effects that run only in sight.
TEST_F(ModelosPuerto, ElTickMarcaElEscenarioDelVisor) {
    for (int f = 0; f < 2000 && g_Mundo->tickJuego == 0; f++) {
        PlataformaAvanzaReloj(PlataformaFrecuencia() / 50);
        ASSERT_TRUE(app_.EjecutaFrames(1));
    }
    ASSERT_GT(g_Mundo->tickJuego, 0u);
    const int32_t e = VisorModelos()->escenario;
    ASSERT_GE(e, 0);
    ASSERT_LT(size_t(e), g_Mundo->escenariosMostrados.size());
    EXPECT_EQ(g_Mundo->escenariosMostrados[size_t(e)], 1);
}

constexpr int32_t kAnchoModelosPuerto = 640, kAltoModelosPuerto = 480;

// The box round the pixels two pictures differ in, and their count.
struct Caja {
    int32_t x0 = kAnchoModelosPuerto, y0 = kAltoModelosPuerto, x1 = -1, y1 = -1, n = 0;
};
Caja DiferenciaModelosPuerto(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Caja c;
    for (int32_t y = 0; y < kAltoModelosPuerto; y++)
        for (int32_t x = 0; x < kAnchoModelosPuerto; x++)
            if (a[size_t(y) * kAnchoModelosPuerto + x] != b[size_t(y) * kAnchoModelosPuerto + x]) {
                c.n++;
                c.x0 = std::min(c.x0, x), c.y0 = std::min(c.y0, y), c.x1 = std::max(c.x1, x), c.y1 = std::max(c.y1, y);
            }
    return c;
}

// A 24-bit bottom-up BMP of 640 x 480 as 0xRRGGBB pixels, top row first; empty when it is not one.
std::vector<uint32_t> LeeBmpModelosPuerto(const std::string& ruta) {
    constexpr int32_t w = kAnchoModelosPuerto, h = kAltoModelosPuerto;
    std::ifstream f(ruta, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto Le32 = [&](size_t o) {
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le32(18) != uint32_t(w) || Le32(22) != uint32_t(h) ||
        b[28] != 24)
        return {};
    const size_t datos = Le32(10), fila = size_t(w) * 3;
    if (b.size() < datos + fila * h) return {};
    std::vector<uint32_t> p(size_t(w) * h);
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            const uint8_t* q = &b[datos + size_t(h - 1 - y) * fila + size_t(x) * 3];
            p[size_t(y) * w + x] = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
    return p;
}

class ModelosPuertoCaptura : public DemoEnProceso {
protected:
    struct Foto {
        std::vector<uint32_t> pixels;
        // Where each character stands on the screen at the end, by token.
        std::vector<std::pair<std::string, Point>> puntos;
        int32_t angulo = 0;
        uint32_t tick = 0;
    };
    // The demo's opening view after 50 ticks; the model of "oculto" (none when empty) is hidden from
    // the start, or changed by "cambia" when it is given.
    Foto Captura(const std::string& oculto, void (*cambia)(Bicho*) = nullptr) {
        Foto c;
        const std::string ruta = dir_.Ruta() + "/m" + oculto + (cambia ? "c" : "") + ".bmp";
        Aplicacion app;
        if (!app.Arranca(("-Invisible -Warp PUERTO -Ticks 50 -Captura " + ruta).c_str())) return c;
        for (int k = 0; k < 400 && !(g_Mundo && g_Mundo->FindBicho("SOLDADO1")); k++)
            if (!app.EjecutaFrames(1)) return c;
        if (!oculto.empty()) {
            Bicho* b = g_Mundo ? g_Mundo->FindBicho(oculto.c_str()) : nullptr;
            if (!b) return c;
            if (cambia)
                cambia(b);
            else
                b->SetVisible(false);
        }
        // The run ends by itself once the capture is written.
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        const GEVista* vista = v && v->GetVisorPrincipal() ? v->GetVisorPrincipal()->vista : nullptr;
        if (vista && g_Mundo)
            for (const char* token : {"COMANDO", "SOLDADO1", "CAMION1"})
                if (const Bicho* b = g_Mundo->FindBicho(token)) {
                    Point p;
                    vista->MundoAPantalla(p, Vec3{b->pos[0], b->pos[1], b->pos[2]});
                    c.puntos.emplace_back(token, p);
                }
        app.Apaga();
        c.pixels = LeeBmpModelosPuerto(ruta);
        return c;
    }
    // The demo's first picture, before any tick; the character of that token stands at 600 100 on
    // PUERTO1's quay, and "cambia" (when set) alters him as soon as the world has him. The first point
    // is that character's on the screen.
    Foto CapturaSinTicks(const std::string& nombre, const char* token, void (*cambia)(Bicho*)) {
        Foto c;
        const std::string ruta = dir_.Ruta() + "/t" + nombre + ".bmp";
        Aplicacion app;
        if (!app.Arranca(("-Invisible -Warp PUERTO -Ticks 0 -Captura " + ruta).c_str())) return c;
        for (int k = 0; k < 400 && !(g_Mundo && g_Mundo->FindBicho(token)); k++)
            if (!app.EjecutaFrames(1)) return c;
        Bicho* b = g_Mundo ? g_Mundo->FindBicho(token) : nullptr;
        if (!b) return c;
        // Put down on the walk's start, before the opening view, as long as the world never ticks.
        b->pos[0] = 600.0f;
        b->pos[1] = 100.0f;
        if (cambia) cambia(b);
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        const GEVista* vista = v && v->GetVisorPrincipal() ? v->GetVisorPrincipal()->vista : nullptr;
        if (vista && g_Mundo)
            if (const Bicho* q = g_Mundo->FindBicho(token)) {
                Point p;
                vista->MundoAPantalla(p, Vec3{q->pos[0], q->pos[1], q->pos[2]});
                c.puntos.emplace_back(token, p);
            }
        c.tick = g_Mundo ? g_Mundo->tickJuego : 1u;
        app.Apaga();
        c.pixels = LeeBmpModelosPuerto(ruta);
        return c;
    }
    // The demo's vehicle run to its end, the jeep parked on the yard (north of the opening view) and
    // brought at tick 250 to "x" 150 on the quay, in the opening view; hidden then when
    // "oculto". The first point is the jeep's on the screen.
    Foto CapturaJeep(const std::string& nombre, int32_t x, bool oculto) {
        Foto c;
        const std::string ruta = dir_.Ruta() + "/j" + nombre + ".bmp", pasos = dir_.Ruta() + "/j" + nombre + ".txt";
        std::ofstream(pasos) << "250 TELEPORTA JEEP1 " << x << " 150 0 PUERTO1\n";
        const std::string linea = "-Invisible -Warp PUERTO -Mensajes " + dir_.Ruta() +
                                  "/DATA/PRUEBAS/VEHICULOS.MSJ -Pasos " + pasos + " -Ticks 260 -Captura " + ruta;
        Aplicacion app;
        if (!app.Arranca(linea.c_str())) return c;
        for (int k = 0; k < 5000 && !(g_GestorAplicacion && g_Mundo && g_GestorAplicacion->GetPresupuestoTicks() == 0);
             k++)
            if (!app.EjecutaFrames(1)) return c;
        GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        const Visor* visor = v ? v->GetVisorPrincipal() : nullptr;
        Bicho* jeep = g_Mundo ? g_Mundo->FindBicho("JEEP1") : nullptr;
        if (!visor || !visor->vista || !jeep) return c;
        c.tick = g_Mundo->tickJuego;
        if (oculto) jeep->SetVisible(false);
        // The first-aid kit lying beside the jeep's places is left out of the pictures.
        if (Bicho* botiquin = g_Mundo->FindBicho("BOTIQUIN1"); botiquin && botiquin->animador2d)
            botiquin->animador2d->SetVisible(false);
        // The run ends by itself once the capture is written.
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        Point p;
        visor->vista->MundoAPantalla(p, Vec3{jeep->pos[0], jeep->pos[1], jeep->pos[2]});
        c.puntos.emplace_back("JEEP1", p);
        app.Apaga();
        c.pixels = LeeBmpModelosPuerto(ruta);
        return c;
    }
};

// Hiding one figure changes only the pixels around its own point, and as many as a figure of its
// size covers: COMANDO, SOLDADO1 and the truck, all in the opening view after 50 ticks, each change
// a patch of their own, apart from the others'.
TEST_F(ModelosPuertoCaptura, CadaModeloCambiaLosPixelesDeSuPunto) {
    struct Caso {
        const char* token;
        int32_t minimo;      // changed pixels at least
        int32_t ancho, alto; // the patch at most: the figure and its shadow at the demo's zoom
    };
    // The soldier, walking back west, casts his shadow long beside him; the commando's own figure is
    // a little broader than the soldier's. Both stand at full length, legs and arms with them.
    const Caso casos[] = {{"COMANDO", 150, 50, 56}, {"SOLDADO1", 150, 50, 56}, {"CAMION1", 1000, 140, 60}};
    const Foto todos = Captura("");
    ASSERT_EQ(todos.pixels.size(), size_t(kAnchoModelosPuerto * kAltoModelosPuerto));
    ASSERT_EQ(todos.puntos.size(), 3u);
    for (const auto& [nombre, p] : todos.puntos)
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < kAnchoModelosPuerto && p.y < kAltoModelosPuerto)
            << nombre << " at " << p.x << "," << p.y;
    std::vector<std::pair<std::string, Caja>> cajas;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.token);
        const Foto sin = Captura(caso.token);
        ASSERT_EQ(sin.pixels.size(), todos.pixels.size());
        ASSERT_EQ(sin.puntos.size(), todos.puntos.size());
        const Caja c = DiferenciaModelosPuerto(todos.pixels, sin.pixels);
        EXPECT_GE(c.n, caso.minimo);
        // The changed pixels gather around the figure's own point (within the snapping of its
        // image to whole pixels), and nowhere near the others'.
        for (const auto& [nombre, p] : todos.puntos) {
            if (p.x < 0 || p.y < 0 || p.x >= kAnchoModelosPuerto || p.y >= kAltoModelosPuerto) continue;
            const bool dentro = p.x >= c.x0 - 2 && p.x <= c.x1 + 2 && p.y >= c.y0 - 2 && p.y <= c.y1 + 2;
            EXPECT_EQ(dentro, nombre == caso.token) << nombre << " at " << p.x << "," << p.y << " changed box " << c.x0
                                                    << "," << c.y0 << " - " << c.x1 << "," << c.y1;
        }
        EXPECT_LE(c.x1 - c.x0, caso.ancho) << c.n << " pixels";
        EXPECT_LE(c.y1 - c.y0, caso.alto) << c.n << " pixels";
        cajas.emplace_back(caso.token, c);
    }
    // The three figures change separate places.
    ASSERT_EQ(cajas.size(), 3u);
    for (size_t i = 0; i < cajas.size(); i++)
        for (size_t j = i + 1; j < cajas.size(); j++) {
            const Caja& a = cajas[i].second;
            const Caja& b = cajas[j].second;
            EXPECT_TRUE(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0)
                << cajas[i].first << " and " << cajas[j].first;
        }
}

// The quay's rifleman wears his own figure: put back into the human one from the start, he is drawn
// in the same place with other colours, and nothing else in the picture changes.
TEST_F(ModelosPuertoCaptura, ElFusileroLlevaSuPropioUniforme) {
    const Foto propia = Captura("");
    ASSERT_EQ(propia.pixels.size(), size_t(kAnchoModelosPuerto * kAltoModelosPuerto));
    ASSERT_EQ(propia.puntos.size(), 3u);
    const Foto humana = Captura("SOLDADO1", [](Bicho* b) { b->SetConjuntoAnimaciones("HUMANO.ANI"); });
    ASSERT_EQ(humana.pixels.size(), propia.pixels.size());
    const Caja c = DiferenciaModelosPuerto(propia.pixels, humana.pixels);
    EXPECT_GE(c.n, 100);
    for (const auto& [nombre, p] : propia.puntos) {
        if (p.x < 0 || p.y < 0 || p.x >= kAnchoModelosPuerto || p.y >= kAltoModelosPuerto) continue;
        const bool dentro = p.x >= c.x0 - 2 && p.x <= c.x1 + 2 && p.y >= c.y0 - 2 && p.y <= c.y1 + 2;
        EXPECT_EQ(dentro, nombre == "SOLDADO1") << nombre << " at " << p.x << "," << p.y << " changed box " << c.x0
                                                << "," << c.y0 << " - " << c.x1 << "," << c.y1;
    }
    EXPECT_LE(c.x1 - c.x0, 50) << c.n << " pixels";
    EXPECT_LE(c.y1 - c.y0, 56) << c.n << " pixels";
}

// Before any tick: the soldier, brought into the view and then moved 40 units along x, is drawn
// there. His patch (what hiding him changes) moves by the screen offset of those 40 units, as far
// as whole pixels allow.
TEST_F(ModelosPuertoCaptura, UnPersonajeMovidoAntesDelPrimerTickSeDibujaEnSuNuevoSitio) {
    // He starts on the view's left edge: 60 units east he stands wholly in it.
    const auto Entra = [](Bicho* b) { b->pos[0] += 60.0f; };
    const auto Mueve = [](Bicho* b) { b->pos[0] += 100.0f; };
    const auto Oculta = [](Bicho* b) { b->SetVisible(false); };
    const Foto quieto = CapturaSinTicks("q", "SOLDADO1", Entra);
    const Foto movido = CapturaSinTicks("m", "SOLDADO1", Mueve);
    const Foto oculto = CapturaSinTicks("o", "SOLDADO1", Oculta);
    for (const Foto* f : {&quieto, &movido, &oculto}) {
        ASSERT_EQ(f->pixels.size(), size_t(kAnchoModelosPuerto * kAltoModelosPuerto));
        ASSERT_EQ(f->tick, 0u);
    }
    const Caja antes = DiferenciaModelosPuerto(quieto.pixels, oculto.pixels),
               despues = DiferenciaModelosPuerto(movido.pixels, oculto.pixels);
    // A figure of a man's size: 150 pixels and more wherever he stands.
    ASSERT_GE(antes.n, 150);
    ASSERT_GE(despues.n, 150);
    // Where the soldier stands on screen, unmoved and moved.
    const Point p0 = quieto.puntos[0].second, p1 = movido.puntos[0].second;
    ASSERT_TRUE(std::abs(p1.x - p0.x) + std::abs(p1.y - p0.y) >= 8) << "40 units show as a few pixels at least";
    for (const auto& [caja, p] : {std::pair{antes, p0}, std::pair{despues, p1}})
        EXPECT_TRUE(p.x >= caja.x0 - 2 && p.x <= caja.x1 + 2 && p.y >= caja.y0 - 2 && p.y <= caja.y1 + 2)
            << p.x << "," << p.y << " outside " << caja.x0 << "," << caja.y0 << " - " << caja.x1 << "," << caja.y1;
    // The patch keeps its size and moves by the point's offset.
    EXPECT_NEAR(despues.x0 - antes.x0, p1.x - p0.x, 2);
    EXPECT_NEAR(despues.y0 - antes.y0, p1.y - p0.y, 2);
    EXPECT_NEAR(despues.x1 - antes.x1, p1.x - p0.x, 2);
    EXPECT_NEAR(despues.y1 - antes.y1, p1.y - p0.y, 2);
}

// The jeep, driven along the yard and parked there by the vehicle run, is drawn where it stands:
// brought onto the quay, hiding it changes a patch of a vehicle's size around its point, and put
// down 40 units further east its patch moves with its point.
TEST_F(ModelosPuertoCaptura, ElJeepSeDibujaDondeEsta) {
    const Foto aqui = CapturaJeep("a", 660, false), aquiSin = CapturaJeep("as", 660, true);
    const Foto alli = CapturaJeep("b", 700, false), alliSin = CapturaJeep("bs", 700, true);
    for (const Foto* f : {&aqui, &aquiSin, &alli, &alliSin}) {
        ASSERT_EQ(f->pixels.size(), size_t(kAnchoModelosPuerto * kAltoModelosPuerto));
        ASSERT_EQ(f->tick, 260u);
        ASSERT_EQ(f->puntos.size(), 1u);
    }
    const Caja a = DiferenciaModelosPuerto(aqui.pixels, aquiSin.pixels),
               b = DiferenciaModelosPuerto(alli.pixels, alliSin.pixels);
    const Point p0 = aqui.puntos[0].second, p1 = alli.puntos[0].second;
    // A vehicle's worth of pixels, in a patch of a vehicle's size at most, around the jeep's point.
    for (const auto& [caja, p] : {std::pair{a, p0}, std::pair{b, p1}}) {
        EXPECT_GE(caja.n, 300);
        EXPECT_LE(caja.x1 - caja.x0, 100);
        EXPECT_LE(caja.y1 - caja.y0, 100);
        EXPECT_TRUE(p.x >= caja.x0 - 2 && p.x <= caja.x1 + 2 && p.y >= caja.y0 - 2 && p.y <= caja.y1 + 2)
            << p.x << "," << p.y << " outside " << caja.x0 << "," << caja.y0 << " - " << caja.x1 << "," << caja.y1;
    }
    ASSERT_GE(std::abs(p1.x - p0.x) + std::abs(p1.y - p0.y), 8) << "40 units show as a few pixels at least";
    EXPECT_NEAR(b.x0 - a.x0, p1.x - p0.x, 2);
    EXPECT_NEAR(b.x1 - a.x1, p1.x - p0.x, 2);
    EXPECT_NEAR(b.y0 - a.y0, p1.y - p0.y, 2);
    EXPECT_NEAR(b.y1 - a.y1, p1.y - p0.y, 2);
}

} // namespace
