// The second group of viewer overlays: the viewer's information page, the vehicle friction lines
// and the run-over warning boxes.
#include "comun/CamaraCenitalTrazas.h"
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Mundo/LineaRoce.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "comun/LienzoPrueba.h"
#include "EngineGrafico/GEVista.h"
#include "Pantalla/SupraInterfaz/ControlCamara.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Pantalla/SupraInterfaz/VisoresPrueba.h"
#include "utils/Poligono2D.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(TrazasEscenarioTest, PaginaDelVisor) {
    DatosCamaraEscenarioTraza d;
    d.nombre = "MUELLE %s", d.fichero = "muelle.bmp", d.indice = 2;
    d.offset[0] = 12.5f, d.offsetCamara[0] = 12;
    d.zoom = 0.5f, d.giro = 0x40000000u;
    d.centroGiro[0] = d.centroGiro[1] = d.centroGiro[2] = FLT_MAX;
    struct Caso {
        bool escenario;
        int32_t opciones;
        std::vector<int32_t> ys;
    } casos[] = {
        {true, 1, {145}}, // option 1 keeps the names alone
        {true, 0, {145, 130, 160, 190}},
        {false, 1, {130, 160, 190}}, // without a scenario the option changes nothing
    };
    for (const Caso& c : casos) {
        DatosCamaraEscenarioTraza e = d;
        if (!c.escenario) e.nombre = nullptr;
        const std::vector<LineaTraza> l = LineasCamaraEscenarioTraza(e, c.opciones);
        ASSERT_EQ(l.size(), c.ys.size()) << c.opciones;
        for (size_t i = 0; i < l.size(); i++) {
            EXPECT_EQ(l[i].y, c.ys[i]);
            EXPECT_EQ(l[i].r, 255);
            EXPECT_EQ(l[i].g, 0);
        }
    }
    const std::vector<LineaTraza> l = LineasCamaraEscenarioTraza(d, 0);
    EXPECT_EQ(l[0].texto, "\t090Nombre Escenario: \t990MUELLE %s  \t090Nombre file:\t990 muelle.bmp  \t090Num:\t990 2");
    EXPECT_EQ(l[1].texto, "\t090Offset\t990(float)(12.50, 0.00) (int)(12.00, 0.00)");
    EXPECT_EQ(l[2].texto, "\t090Zoom\t990 ( 0.50)\t090 Giro\t990 (90.00)\t090 Inclinacion\t990( 0.00)");
    EXPECT_EQ(l[3].texto, "\t090Centro Giro:\t990 No Calculado.");
    // Only all three at the largest float mean no centre.
    d.centroGiro[1] = 3;
    EXPECT_EQ(LineasCamaraEscenarioTraza(d, 0)[3].texto.find("No Calculado"), std::string::npos);
    d.centroGiro[0] = 1, d.centroGiro[2] = -2;
    EXPECT_EQ(LineasCamaraEscenarioTraza(d, 0)[3].texto, "\t090Centro Giro:\t990 ( 1.00,  3.00, -2.00)");
    // A 3D scenario closed to the first-person camera says so below, in its own colour.
    d.noMirarSubjetiva = true;
    const std::vector<LineaTraza> s = LineasCamaraEscenarioTraza(d, 0);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[4].texto, "No mirar en subjetiva");
    EXPECT_EQ(s[4].y, 205);
    EXPECT_EQ(s[4].b, 168);
    EXPECT_EQ(LineasCamaraEscenarioTraza(d, 1).size(), 1u);
}

TEST(TrazasEscenarioTest, LineasDeRoceMarcanElGiroPermitido) {
    vista_prueba::LienzoMemoria lienzo{300, 200};
    GEAreaDibujo& a = lienzo.area;
    const uint16_t blanco = 0xFFFF, verde = a.GetColor(25, 255, 25);
    struct Caso {
        int32_t giro;
        uint16_t en140, en160; // before and after the middle of the line
    } casos[] = {{LineaRoce::GIRO_HORARIO, verde, blanco},
                 {LineaRoce::GIRO_ANTIHORARIO, blanco, verde},
                 {LineaRoce::GIRO_AMBOS, blanco, blanco}};
    const float p0[3] = {0, 0, 0}, p1[3] = {100, 0, 0};
    for (const Caso& c : casos) {
        std::vector<LineaRoce> lineas(2);
        lineas[0].Init(p0, p1, c.giro, 0);
        // A line never set up is passed over.
        lienzo.Llena(0);
        DibujaLineasRoceTraza(a, CamaraCenitalTrazas(), lineas);
        const std::vector<uint16_t> p = lienzo.Pixeles();
        EXPECT_EQ(p[size_t(100 * 300 + 140)], c.en140) << c.giro;
        EXPECT_EQ(p[size_t(100 * 300 + 160)], c.en160) << c.giro;
        EXPECT_EQ(p[size_t(100 * 300 + 120)], blanco) << c.giro;
    }
}

TEST(TrazasEscenarioTest, ZonaDeAvisoComoCajaDeCincuenta) {
    vista_prueba::LienzoMemoria lienzo{200, 200};
    GEAreaDibujo& a = lienzo.area;
    Poligono2D zona;
    ASSERT_EQ(zona.SetNumVertices(4), 0);
    const float esquinas[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    for (int32_t i = 0; i < 4; i++) zona.GetVertices()[i] = Vertice2D{esquinas[i][0], esquinas[i][1]};
    lienzo.Llena(0);
    DibujaZonaAvisoTraza(a, CamaraCenitalTrazas(), zona, 0);
    const std::vector<uint16_t> p = lienzo.Pixeles();
    const uint16_t color = a.GetColor(92, 192, 78);
    EXPECT_EQ(p[size_t(65 * 200 + 100)], color);  // the upper ring, 25 up
    EXPECT_EQ(p[size_t(135 * 200 + 100)], color); // the lower ring, 25 down
    EXPECT_EQ(p[size_t(100 * 200 + 90)], color);  // a corner's upright
    EXPECT_EQ(p[size_t(100 * 200 + 100)], 0);
}

TEST(TrazasEscenarioTest, LaPaginaDelVisorDibujaLosLimitesDeLaCamara) {
    MundoVisores m;
    GestorVisores g;
    Visor v;
    ASSERT_EQ(v.Init(&g, 100, "VISOR MUNDO", nullptr, 0), 0);
    v.SetRectVisor({0, 0, 200, 100});
    ControlCamara& c = *v.control;
    c.Aplica(-10.0f, -10.0f, 1.0f);
    c.ancho = 200, c.alto = 100;
    c.tipoLimite = ControlCamara::LIMITE_MAPA;
    c.anchoMapa = 50, c.altoMapa = 30;
    // The page's texts fall below this canvas: what shows is the camera's drawing.
    vista_prueba::LienzoMemoria lienzo{200, 100};
    const uint16_t rojo = lienzo.area.GetColor(255, 0, 0), magenta = lienzo.area.GetColor(255, 0, 255);
    const int32_t izquierda = int32_t(-1.0f - v.vista->origen.x), arriba = int32_t(-1.0f - v.vista->origen.y);
    struct Caso {
        int32_t escenario, opciones;
        bool limites;
    } casos[] = {
        {0, 0, true},
        {0, 1, false}, // option 1 keeps the scenario's names alone
        {-1, 1, true}, // without a scenario the option changes nothing
    };
    const int32_t guardada = OpcionesTrazasVisor[38];
    for (const Caso& k : casos) {
        SCOPED_TRACE(::testing::Message() << k.escenario << " " << k.opciones);
        v.escenario = k.escenario;
        OpcionesTrazasVisor[38] = k.opciones;
        lienzo.Llena(0);
        TrazaCamaraEscenario(0, lienzo.area, v, 38);
        EXPECT_EQ(lienzo.Pixel(100, 50) == magenta, k.limites);             // the cross at the view's centre
        EXPECT_EQ(lienzo.Pixel(izquierda, arriba + 10) == rojo, k.limites); // the map's left edge
    }
    OpcionesTrazasVisor[38] = guardada;
}

} // namespace

// V44: the circle lies its distance ahead along the character's heading, with the X at its centre;
// the character's own place stays clear.
TEST(TrazasEscenarioTest, ZonaDeChoqueDelPeatonDelanteDelBicho) {
    vista_prueba::LienzoMemoria lienzo{240, 240};
    GEAreaDibujo& a = lienzo.area;
    const uint16_t color = a.GetColor(224, 192, 92);
    const float pos[3] = {0, 0, 0};
    struct Caso {
        uint32_t angulo;
        int32_t cx, cy; // the circle's centre in pixels
        int32_t bx, by; // the circle's first vertex, its radius along +x
    } casos[] = {{0, 120, 100, 132, 100}, {0x40000000u, 100, 120, 112, 120}};
    for (const Caso& c : casos) {
        lienzo.Llena(0);
        DibujaZonaChoquePeatonTraza(a, CamaraCenitalTrazas(), pos, c.angulo, 12, 20);
        const std::vector<uint16_t> p = lienzo.Pixeles();
        auto en = [&](int32_t x, int32_t y) { return p[size_t(y * 240 + x)]; };
        EXPECT_EQ(en(c.cx, c.cy), color) << c.angulo;
        EXPECT_EQ(en(c.cx + 3, c.cy - 3), color) << c.angulo; // the X
        EXPECT_EQ(en(c.bx, c.by), color) << c.angulo;
        EXPECT_EQ(en(100, 100), 0) << c.angulo;
    }
}

// V52: the active lines of the world's list in white, the inactive ones not at all; the walk lets
// the list go again.
TEST(TrazasEscenarioTest, LineasDeColisionActivas) {
    vista_prueba::LienzoMemoria lienzo{200, 200};
    GEAreaDibujo& a = lienzo.area;
    LineaColision activa, inactiva;
    activa.activa = true;
    activa.extremos[1][0] = 50;
    inactiva.extremos[0][1] = inactiva.extremos[1][1] = 30;
    inactiva.extremos[1][0] = 50;
    ListaEnlazada<LineaColision*> lineas;
    ASSERT_TRUE(lineas.Add(&inactiva));
    ASSERT_TRUE(lineas.Add(&activa));
    lienzo.Llena(0);
    DibujaLineasColisionTraza(a, CamaraCenitalTrazas(), lineas);
    const std::vector<uint16_t> p = lienzo.Pixeles();
    EXPECT_EQ(p[size_t(100 * 200 + 125)], 0xFFFF);
    EXPECT_EQ(p[size_t(130 * 200 + 125)], 0);
    EXPECT_EQ(lineas.GetBloqueos(), 0);
    lineas.Vacia();
}
