// The viewer: opening scenarios, default angles, render flags and its saved form.
#include "Pantalla/SupraInterfaz/Visor.h"

#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Volumenes/VolColision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "comun/LienzoPrueba.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "utils/Opciones.h"
#include "CursorMundoPrueba.h"
#include "VisoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>

// Each case gives scenario 1 its own camera presets and starts a fresh viewer on it. FLT_MAX in
// the record stands for an angle not given: the first preset then supplies it, or 0 and 40 degrees
// when there are no presets. Angles that are given win over a preset, so 45 and 20 are kept
// against 30 and 55.
TEST(Visor, AngulosPorDefectoDeUnEscenario3D) {
    MundoVisores m;
    struct Caso {
        const char* que;
        std::vector<std::array<float, 2>> presets;
        float giro, inclinacion;
        float giroEsperado, inclinacionEsperada;
    };
    const Caso casos[] = {
        {"without presets", {}, FLT_MAX, FLT_MAX, 0.0f, 40.0f},
        {"first preset", {{30.0f, 55.0f}, {90.0f, 10.0f}}, FLT_MAX, FLT_MAX, 30.0f, 55.0f},
        {"angles given", {{30.0f, 55.0f}}, 45.0f, 20.0f, 45.0f, 20.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The world outlives the cases, so the presets of the previous one have to go before these
        // are added.
        m.escenarios[1].camaras.clear();
        for (auto& p : c.presets) m.escenarios[1].camaras.push_back({p[0], p[1]});
        Visor v;
        RegistroCamara r;
        r.escenario = 1;
        r.angulo = c.giro;
        r.inclinacion = c.inclinacion;
        ASSERT_EQ(v.Init(nullptr, 100, "VISOR MUNDO", &r, 0), 0);
        ASSERT_NE(v.vista, nullptr);
        EXPECT_EQ(v.escenario, 1);
        // The view's angles are compared exactly because the expected degrees go through the same
        // conversion; the inclination read back in degrees gets a tolerance instead.
        EXPECT_EQ(v.vista->giro, GradosABinario(c.giroEsperado));
        EXPECT_EQ(v.vista->inclinacion, GradosABinario(c.inclinacionEsperada));
        EXPECT_NEAR(v.GetInclinacionGrados(), c.inclinacionEsperada, 1e-3);
    }
}

TEST(Visor, SinEscenaNoQuedaIniciado) {
    MundoVisores m;
    // The scenario itself stays in the world and only its scene goes, so it is the missing scene
    // that makes Init return 1 and leave no view behind.
    m.escenarios[1].escena.reset();
    Visor v;
    RegistroCamara r;
    r.escenario = 1;
    EXPECT_EQ(v.Init(nullptr, 100, "VISOR MUNDO", &r, 0), 1);
    EXPECT_FALSE(v.inicializada);
    EXPECT_EQ(v.vista, nullptr);
}

TEST(Visor, ZoomUnoDaOrigenEnPixelesEnteros) {
    MundoVisores m;
    GestorVisores g;
    Visor v;
    ASSERT_EQ(v.Init(&g, 100, "VISOR MUNDO", nullptr, 0), 0);
    v.SetRectVisor({0, 0, 200, 100});
    // At zoom 1 the view's origin loses its fraction towards zero: 10.75 becomes 10, and -3.5
    // becomes -3 rather than -4. The control keeps the exact 10.75.
    v.control->Aplica(10.75f, -3.5f, 1.0f);
    EXPECT_EQ(v.vista->origen.x, 10.0f);
    EXPECT_EQ(v.vista->origen.y, -3.0f);
    EXPECT_EQ(v.control->origenX, 10.75f);
    v.control->Aplica(10.75f, -3.5f, 2.0f);
    EXPECT_EQ(v.vista->origen.x, 10.75f);
    // At zoom 2 the 200 pixels of the viewer's width cover 100 units of the world.
    EXPECT_EQ(v.vista->anchoMundo, 100.0f);
    // With the manager's adjustment off, the fraction reaches the view at zoom 1 as well.
    g.ajustePixel = 0;
    v.control->Aplica(10.75f, -3.5f, 1.0f);
    EXPECT_EQ(v.vista->origen.x, 10.75f);
}

TEST(Visor, FlagsDeRenderDelDetalleYLosInterruptores) {
    MundoVisores m;
    GestorVisores g;
    Visor v;
    ASSERT_EQ(v.Init(&g, 100, "VISOR MUNDO", nullptr, 0), 0);
    v.angulosCambiados = 0;
    v.angulosCambiadosTarde = 0;
    struct Caso {
        int32_t d0, d1;
        uint8_t interruptor;
        uint32_t bajos;
    };
    // The low two bits of each detail level are packed side by side, the first in bits 0-1 and the
    // second in bits 2-3: 2 and 1 give 2 + 4 = 0x6. Values out of range are masked, not clamped,
    // so 7 and -1 both count as 3 and give 0xF. The first switch adds 0x20, hence 0x21 with a
    // first level of 1.
    const Caso casos[] = {{0, 3, 0, 0xC}, {2, 1, 0, 0x6}, {7, -1, 0, 0xF}, {1, 0, 1, 0x21}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.d0 << "," << c.d1);
        g.detalle[0] = c.d0;
        g.detalle[1] = c.d1;
        v.interruptores[0] = c.interruptor;
        v.redibuja = 0;
        v.ActualizaFlagsVista();
        EXPECT_EQ(v.vista->flags & 0xFF, c.bajos);
        EXPECT_TRUE(v.vista->flags & FLAG_VISOR_CAMBIO_DETALLE); // detail changed since last sent
        // The first call took note of the levels it sent, so a second one with the same levels
        // drops the flag. Each case must therefore differ in detail from the one before it.
        v.ActualizaFlagsVista();
        EXPECT_FALSE(v.vista->flags & FLAG_VISOR_CAMBIO_DETALLE);
    }
    // No parent: the view is hidden; with one it shows.
    EXPECT_TRUE(v.vista->flags & FLAG_VISOR_SIN_PADRE);
    m.raiz.AddHija(&v);
    v.ActualizaVisibilidad();
    EXPECT_FALSE(v.vista->flags & FLAG_VISOR_SIN_PADRE);
    // Blinding the viewer raises the same flag even though it still has its parent.
    v.SetCiego(1);
    EXPECT_TRUE(v.vista->flags & FLAG_VISOR_SIN_PADRE);
    // The viewer is declared after the world and is destroyed first, so it is taken off the root
    // while both are alive.
    m.raiz.RemoveHija(&v);
}

// The developer panel's draw flags leave the background (bit 1) or the objects (bit 2) out of the
// render; the recorded render flags go along.
TEST(Visor, FlagsDeDibujoQuitanFondoUObjetos) {
    Visor v;
    // A set bit in dibujo means the part is drawn, while the result names what is left out, so the
    // sense is inverted: 6 has both bits and gives 0, 4 lacks bit 1 and gives SIN_FONDO. The
    // recorded flags are then combined with that result and neither replaces the other.
    const struct {
        uint32_t dibujo;
        int32_t grabados;
        uint32_t esperados;
    } casos[] = {
        {6, 0, 0},
        {4, 0, OpcionesRender::SIN_FONDO},
        {2, 0, OpcionesRender::SIN_OBJETOS},
        {0, 0, OpcionesRender::SIN_FONDO | OpcionesRender::SIN_OBJETOS},
        {6, OpcionesRender::SIN_MASCARAS, OpcionesRender::SIN_MASCARAS},
        {4, OpcionesRender::SIN_ORDEN, OpcionesRender::SIN_ORDEN | OpcionesRender::SIN_FONDO},
    };
    for (const auto& c : casos) {
        v.flagsDibujo = c.dibujo;
        v.estadoRender.a = c.grabados;
        EXPECT_EQ(v.GetFlagsRender(), c.esperados) << c.dibujo << " " << c.grabados;
    }
}

TEST(Visor, GrabarCargarGrabarDaLosMismosBytes) {
    MundoVisores m;
    GestorVisores g;
    Visor v;
    RegistroCamara r;
    r.escenario = 1;
    ASSERT_EQ(v.Init(&g, 100, "VISOR MUNDO", &r, 1), 0);
    v.SetRectVisor({10, 20, 300, 200});
    v.Open(0, std::array<float, 3>{5.0f, 6.0f, 0.0f}.data());
    // The viewer already remembers one view by now, so this entry makes the two expected after
    // loading.
    v.memoriaVistas.push_back({1, {1.0f, 2.0f, 3.0f}, 2, 40.0f, 90.0f, 1.5f});
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(v.Serializa(1, &w, &g), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    // This viewer never goes through Init, so its title, scenario, button and view can only come
    // from loading the stream.
    Visor cargado;
    auto lector = Lector(bytes);
    ASSERT_EQ(cargado.Serializa(0, lector.get(), &g), 0) << lector->GetError();
    EXPECT_STREQ(cargado.titulo, "VISOR MUNDO");
    EXPECT_EQ(cargado.escenario, 0);
    EXPECT_EQ(cargado.memoriaVistas.size(), 2u);
    EXPECT_NE(cargado.botonIr, nullptr);
    EXPECT_NE(cargado.vista, nullptr);
    EXPECT_EQ(cargado.vistaCambiada, 1);

    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(cargado.Serializa(1, &w2, &g), 0);
    // Comparing the two recordings whole catches any recorded field that loading drops or alters,
    // without a check for each.
    EXPECT_EQ(BytesEscritos(w2), bytes);
}

TEST(Visor, SinVistaGrabaElEstadoDeVistaEnCeros) {
    MundoVisores m;
    Visor v;
    v.Reset();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(v.Serializa(1, &w, nullptr), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    Visor cargado;
    auto lector = Lector(bytes);
    ASSERT_EQ(cargado.Serializa(0, lector.get(), nullptr), 0) << lector->GetError();
    // Nothing may be left over: the reader has to consume exactly as many bytes as were written
    // for a viewer that has no view.
    EXPECT_EQ(lector->GetRestante(), 0);
}

TEST(Visor, PrincipalGuardaLaCamaraDeLaMisionAlDibujar) {
    CursorMundoPrueba cursor;
    MundoVisores m;
    Opciones opciones;
    Opciones* anteriores = g_Opciones;
    // The globals point at locals while the test runs, so the named options start out empty and
    // the mission name is known.
    g_Opciones = &opciones;
    SupraInterfaz s;
    std::strcpy(s.nombreMision, "PUERTO");
    g_SupraInterfaz = &s;

    GestorVisores g;
    g.SetRaiz(&m.raiz);
    RegistroCamara r;
    r.escenario = 1;
    r.angulo = 30.0f;
    ASSERT_EQ(g.Load(&r), 0);
    GESuperficieMemoria superficie;
    // The surface is 16 bits in 5:6:5 and as large as the root window, 640 by 480.
    ASSERT_EQ(superficie.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    ASSERT_EQ(area.Init(&superficie), 0);

    // Before its first tick the preset is pending: nothing is written.
    m.raiz.Draw(area);
    EXPECT_EQ(opciones.FindCadenaNombrada("PUERTO"), nullptr);
    // The tick applies the pending preset, so the same Draw call that wrote nothing before now
    // records the camera.
    g.Update();
    m.raiz.Draw(area);
    ASSERT_NE(opciones.FindCadenaNombrada("PUERTO"), nullptr);
    // Both values are stored under the mission's name: the string is the name of scenario 1 and
    // the number is its angle in degrees.
    EXPECT_STREQ(opciones.FindCadenaNombrada("PUERTO"), "ALMACEN");
    EXPECT_NEAR(opciones.GetFloatNombrado("PUERTO"), 30.0f, 1e-3);

    // The viewers are released while the root window, the world and the globals they were used
    // with are still in place.
    g.Libera();
    g_SupraInterfaz = nullptr;
    g_Opciones = anteriores;
}

// Dynamically drawn cables of the scenario shown are white lines node to node; a node far off the
// area is clipped to it, and what lies outside the viewer's area is never written.
TEST(Visor, CablesDinamicosEnBlancoYRecortados) {
    MundoVisores m;
    Visor v;
    RegistroCamara r;
    r.escenario = 0;
    ASSERT_EQ(v.Init(nullptr, 100, "VISOR MUNDO", &r, 0), 0);
    ASSERT_NE(v.vista, nullptr);
    ParserMsb parser;
    // Only C1 qualifies. C2 is in the scenario shown but not dynamic, and C3 is dynamic but
    // belongs to the other scenario. C1's far nodes lie 100000 units away on two axes, so both of
    // its lines have to be clipped.
    const char* textos[] = {
        "[ .TOKEN C1 .ESC MUELLE .NODOS ( [ .POS ( 0 0 0 ) ] [ .POS ( 100000 0 0 ) ] [ .POS ( 0 100000 0 ) ] ) "
        ".PINTADODINAMICO 1 ]",
        "[ .TOKEN C2 .ESC MUELLE .NODOS ( [ .POS ( 0 0 0 ) ] [ .POS ( 0 40 0 ) ] ) .PINTADODINAMICO 0 ]",
        "[ .TOKEN C3 .ESC ALMACEN .NODOS ( [ .POS ( 0 0 0 ) ] [ .POS ( 0 40 0 ) ] ) .PINTADODINAMICO 1 ]",
    };
    std::vector<std::unique_ptr<Cable>> cables;
    for (const char* t : textos) {
        DocumentoMsb* d = parser.ParseTexto(t, nullptr);
        ASSERT_NE(d, nullptr);
        cables.push_back(std::make_unique<Cable>());
        cables.back()->Load(d->GetRaiz());
        parser.FreeDocumento(d);
        ASSERT_GE(cables.back()->GetNumNodos(), 2u);
        // The world gets plain pointers; the local vector keeps the cables alive.
        m.mundo.cables.push_back(cables.back().get());
    }
    // The first node lands at (20, 20) of the viewer's area.
    Vec2 p;
    v.vista->proyeccion.Proyecta(p, Vec3{0.0f, 0.0f, 0.0f});
    // The inverse scale turns 20 pixels into world units, so the offset holds whatever the view's
    // zoom is.
    v.vista->origen = Vec2{p.x - 20.0f * v.vista->escalaInversa, p.y - 20.0f * v.vista->escalaInversa};

    vista_prueba::LienzoMemoria l(200, 160);
    GEAreaDibujo interior;
    // The viewer's area is 100 by 80 at (40, 30) inside a larger canvas, which leaves a margin on
    // every side where a stray write would show.
    ASSERT_EQ(interior.InitSubArea(l.area, GERectangulo{40, 30, 100, 80}), 0);
    v.DibujaCables(interior);
    const uint16_t blanco = l.area.GetColor(255, 255, 255);
    // White pixels inside the area, white ones outside it, and pixels that are neither white nor
    // the 0x1234 background.
    int32_t dentro = 0, fuera = 0, otros = 0;
    for (int32_t y = 0; y < 160; y++)
        for (int32_t x = 0; x < 200; x++) {
            const uint16_t c = l.Pixel(x, y);
            const bool enArea = x >= 40 && x < 140 && y >= 30 && y < 110;
            if (c == blanco)
                (enArea ? dentro : fuera)++;
            else if (c != 0x1234)
                otros++;
        }
    // The first node is 20 pixels from the nearest edges, so a line leaving the area in any
    // direction covers at least that many.
    EXPECT_GE(dentro, 20);
    EXPECT_EQ(fuera, 0);
    EXPECT_EQ(otros, 0);
    EXPECT_EQ(l.Pixel(40 + 20, 30 + 20), blanco) << "the first node";

    // Only the dynamic cable of the scenario shown is drawn.
    m.mundo.cables.erase(m.mundo.cables.begin());
    l.Llena(0x1234);
    v.DibujaCables(interior);
    for (int32_t y = 0; y < 160; y++)
        for (int32_t x = 0; x < 200; x++) ASSERT_EQ(l.Pixel(x, y), 0x1234) << x << " " << y;
    // The cables are destroyed before the world, so its pointers to them are dropped first.
    m.mundo.cables.clear();
}

// A two-node cable bends round each character hanging on it: 10 before and 10 after his hang point
// (his position raised by his body's height), with the chord's rise on the way; a point that would
// step back or past an end is not taken as it stands.
TEST(Visor, CableDeDosNodosSeDoblaEnLosColgados) {
    MundoVisores m;
    ParserMsb parser;
    DocumentoMsb* d =
        parser.ParseTexto("[ .TOKEN C1 .ESC MUELLE .NODOS ( [ .POS ( 0 0 0 ) .ALTURA 100 ] [ .POS ( 100 0 "
                          "20 ) .ALTURA 100 ] ) .PINTADODINAMICO 1 ]",
                          nullptr);
    ASSERT_NE(d, nullptr);
    Cable cable;
    cable.Load(d->GetRaiz());
    parser.FreeDocumento(d);
    ASSERT_EQ(cable.GetNumNodos(), 2u);
    Motor motor;
    VolColision volumen;
    volumen.altura = 30;
    // The height is chosen so that each character hangs exactly on the chord, which rises from 100
    // to 120 over 100 units: at x = 50 his position is 80, and the body's 30 brings it to 110.
    auto colgado = [&](const char* token, float x) {
        auto b = std::make_unique<Bicho>(token);
        b->SetMotor(&motor);
        b->volumen = &volumen;
        b->pos[0] = x;
        b->pos[2] = 70 + x * 0.2f;
        return b;
    };
    struct Caso {
        const char* nombre;
        std::vector<float> xs;
        std::vector<Vec3> puntos;
    };
    // At 50 the bends fall at 40 and 60. At 5 the point before would be -5, so the hang point
    // itself is used, and at 95 the same happens to the point after. With 30 and 35, the second
    // one's 25 and his own 35 both lie behind the 40 already placed, so he adds only 45.
    const Caso casos[] = {
        {"nadie", {}, {{0, 0, 100}, {100, 0, 120}}},
        {"uno en medio", {50}, {{0, 0, 100}, {40, 0, 108}, {60, 0, 112}, {100, 0, 120}}},
        {"uno junto al primer extremo", {5}, {{0, 0, 100}, {5, 0, 101}, {15, 0, 103}, {100, 0, 120}}},
        {"uno junto al segundo", {95}, {{0, 0, 100}, {85, 0, 117}, {95, 0, 119}, {100, 0, 120}}},
        {"dos juntos", {30, 35}, {{0, 0, 100}, {20, 0, 104}, {40, 0, 108}, {45, 0, 109}, {100, 0, 120}}},
        {"dos", {30, 70}, {{0, 0, 100}, {20, 0, 104}, {40, 0, 108}, {60, 0, 112}, {80, 0, 116}, {100, 0, 120}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<std::unique_ptr<Bicho>> bichos;
        for (float x : c.xs) {
            bichos.push_back(colgado("B", x));
            cable.AddBicho(bichos.back().get());
        }
        const std::vector<Vec3> p = PoligonalCable(cable);
        // The sizes must match before going on, because the loop indexes the expected points by
        // the length of the result.
        ASSERT_EQ(p.size(), c.puntos.size());
        for (size_t i = 0; i < p.size(); i++) {
            EXPECT_NEAR(p[i].x, c.puntos[i].x, 1e-3) << i;
            EXPECT_NEAR(p[i].y, c.puntos[i].y, 1e-3) << i;
            EXPECT_NEAR(p[i].z, c.puntos[i].z, 1e-3) << i;
        }
        // The same cable serves every case and the characters die with this iteration, so they are
        // taken off it here.
        for (auto& b : bichos) cable.QuitaBicho(b.get());
    }
}

// The developer panel's render information: one line per switch at the view's top left, nothing
// with both off.
TEST(Visor, InfoRenderEnLineasArriba) {
    MundoVisores m;
    Visor v;
    RegistroCamara r;
    r.escenario = 0;
    ASSERT_EQ(v.Init(nullptr, 100, "VISOR MUNDO", &r, 0), 0);
    ASSERT_NE(v.vista, nullptr);
    // The figures are set by hand, so no render is needed before drawing them.
    v.vista->infoRender = InfoRender{12, 7, 3, InfoRender::FONDO_IMAGEN};
    vista_prueba::LienzoMemoria l(400, 80);
    const uint16_t blanco = l.area.GetColor(255, 255, 255);
    // Despite its name this counts white pixels, not rows, from y0 up to but not including y1.
    auto filasBlancas = [&](int32_t y0, int32_t y1) {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; y++)
            for (int32_t x = 0; x < 400; x++) n += l.Pixel(x, y) == blanco;
        return n;
    };
    // Lines are packed from the top: the scenario switch alone uses the first line, and moves to
    // the second only when both are on.
    const struct {
        bool visuals, escenario;
        bool primera, segunda;
    } casos[] = {
        {false, false, false, false}, {true, false, true, false}, {false, true, true, false}, {true, true, true, true}};
    for (const auto& c : casos) {
        // Without a refill the text of the previous case would still be counted.
        l.Llena(0x1234);
        v.infoRenderVisuals = c.visuals;
        v.infoRenderEscenario = c.escenario;
        v.DibujaInfoRender(l.area);
        // Each line takes 16 rows, the first from 4 and the second from 20; from row 36 down the
        // canvas must stay free of text.
        EXPECT_EQ(filasBlancas(4, 20) > 0, c.primera) << c.visuals << c.escenario;
        EXPECT_EQ(filasBlancas(20, 36) > 0, c.segunda) << c.visuals << c.escenario;
        EXPECT_EQ(filasBlancas(36, 80), 0);
    }
}
