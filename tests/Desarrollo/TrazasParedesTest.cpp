// The wall and facade overlays over small fixtures: wall segments against bare edges, fence frames
// by option, facades by their switches and scenario, and the side panel in the corner.
#include "comun/CamaraCenitalTrazas.h"
#include "Desarrollo/TrazasParedes.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ContactoMapa.h"
#include "Juego/ObjetosMundo/TramoPared.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "comun/LienzoPrueba.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class TrazasParedesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(lienzo_.error, 0);
        lienzo_.Llena(0);
        // Two diamonds of radius 10 around (0, 0) and (100, 0); another sector with one.
        ASSERT_EQ(InstalaSectoresPrueba(tabla_, {{2, 0, 4}, {1, 0, 4}}), 0);
        s_ = tabla_.GetSector(0);
    }
    std::set<uint16_t> Colores(int32_t x0, int32_t x1, int32_t y0 = 0, int32_t y1 = -1) {
        if (y1 < 0) y1 = lienzo_.alto;
        // Only the canvas: a point on its edge has neighbours outside it.
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, lienzo_.ancho), y1 = std::min(y1, lienzo_.alto);
        std::set<uint16_t> s;
        for (int32_t y = y0; y < y1; y++)
            for (int32_t x = x0; x < x1; x++) s.insert(lienzo_.Pixel(x, y));
        return s;
    }
    // Whether the colour is within a pixel of (x, y).
    bool Cerca(int32_t x, int32_t y, uint16_t color) { return Colores(x - 1, x + 2, y - 1, y + 2).count(color) > 0; }

    TablaSectores tabla_;
    Sector* s_ = nullptr;
    vista_prueba::LienzoMemoria lienzo_{400, 200};
    GEAreaDibujo& area_ = lienzo_.area;
};

TEST_F(TrazasParedesFixture, TramosEnBlancoYAristasSinRegistroEnMagenta) {
    PoligonoSuelo* p = s_->GetPoligono(0);
    p->ocupacion.reset(new OcupacionPoligono);
    OcupacionPoligono& o = *p->ocupacion;
    o.aristas.resize(4);
    // Edge 0 has one segment; edge 1 a record with none; edges 2 and 3 no record.
    o.aristas[0].construida = o.aristas[1].construida = true;
    Tramo t;
    t.inicio[0] = 10, t.fin[0] = 5, t.fin[1] = 5, t.grupo = 7;
    o.aristas[0].tramos.push_back(t);
    o.contornos.push_back(ContornoOcupante{0, {{{-6, -2, -6, 2}}}, 0});
    DibujaTramosParedesTraza(area_, CamaraCenitalTrazas(), s_->GetPoligono(0), s_->GetNumPoligonos1());
    const uint16_t blanco = 0xFFFF, magenta = area_.GetColor(255, 0, 255), azul = area_.GetColor(0, 0, 255);
    EXPECT_TRUE(Cerca(107, 102, blanco));  // the segment
    EXPECT_FALSE(Cerca(95, 105, magenta)); // edge 1: a record without segments draws nothing
    EXPECT_TRUE(Cerca(95, 95, magenta));   // edge 2
    EXPECT_TRUE(Cerca(105, 95, magenta));  // edge 3
    EXPECT_TRUE(Cerca(94, 100, azul));     // the occupant contour
    // The number sits to the left of the segment: above and right of the polygon's centre.
    EXPECT_GT(Colores(108, 130, 90, 120).count(blanco), 0u);
    // The second polygon keeps no records: all four edges in magenta and nothing else.
    EXPECT_EQ(Colores(185, 215), (std::set<uint16_t>{0, magenta}));
    for (auto [x, y] : {std::pair{195, 95}, {205, 95}, {195, 105}, {205, 105}}) EXPECT_TRUE(Cerca(x, y, magenta));
    // The wall-segment drawer shows only the segments, in yellow.
    lienzo_.Llena(0);
    DibujaSegmentosParedTraza(area_, CamaraCenitalTrazas(), s_->GetPoligono(0), s_->GetNumPoligonos1());
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0, area_.GetColor(255, 255, 0)}));
    EXPECT_TRUE(Cerca(107, 102, area_.GetColor(255, 255, 0)));
    lienzo_.Llena(0);
    DibujaTramosParedesTraza(area_, CamaraCenitalTrazas(), nullptr, 3);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0}));
}

// Fence lines for the test: from the entity's position 40 along x, 30 high.
bool LineaVallaParedesPrueba(const Bicho* b, LineaValla& l) {
    for (int32_t k = 0; k < 3; k++) l.p1[k] = l.p2[k] = b->pos[k];
    l.p2[0] += 40;
    l.altura = 30;
    return true;
}

TEST_F(TrazasParedesFixture, VallasYSegmentosSegunLasOpciones) {
    PoligonoSuelo* p = s_->GetPoligono(0);
    p->ocupacion.reset(new OcupacionPoligono);
    p->ocupacion->aristas.resize(1);
    Tramo t;
    t.inicio[0] = -50, t.inicio[1] = 60, t.fin[0] = -20, t.fin[1] = 60; // pixels (50..80, 160)
    p->ocupacion->aristas[0].tramos.push_back(t);
    Mundo mundo;
    Bicho valla{"VALLA"}, otroSector{"VALLA2"}, noValla{"CAJA"};
    valla.tipo = otroSector.tipo = TPB_VALLA;
    valla.poligono = p, valla.pos[0] = 150, valla.pos[1] = 50; // pixels (250..290, 120..150)
    otroSector.poligono = tabla_.GetSector(1)->GetPoligono(0), otroSector.pos[1] = -60;
    noValla.poligono = p, noValla.pos[1] = -60;
    RegistraBichos(mundo, {&valla, &otroSector, &noValla});
    auto anterior = Valla::leeLinea;
    Valla::leeLinea = LineaVallaParedesPrueba;
    const uint16_t amarillo = area_.GetColor(255, 255, 0);
    struct Caso {
        int32_t opciones;
        bool segmentos, vallas;
    } casos[] = {{0, false, true}, {1, true, true}, {2, false, false}, {3, true, false}};
    for (const Caso& k : casos) {
        lienzo_.Llena(0);
        DibujaConectividadTraza(area_, CamaraCenitalTrazas(), mundo, *s_, k.opciones);
        EXPECT_EQ(Cerca(65, 160, amarillo), k.segmentos) << k.opciones;
        // Base, uprights and top of the fence in its sector.
        for (auto [x, y] : {std::pair{270, 150}, {250, 135}, {290, 135}, {270, 120}})
            EXPECT_EQ(Cerca(x, y, 0x07E0), k.vallas) << k.opciones << " " << x << " " << y;
        // Nothing for the fence of another sector, nor for an entity of another type.
        EXPECT_EQ(Colores(0, 400, 0, 60), (std::set<uint16_t>{0})) << k.opciones;
    }
    Valla::leeLinea = anterior;
    VaciaBichos(mundo);
}

// A 100-long, 50-high facade over x in scenario 0: an opening and a base interval on it.
FachadaTraza FachadaParedesPrueba() {
    FachadaTraza f;
    f.id = 7, f.grupo = 3, f.escenario = 0;
    f.centro = Vec3{50, 0, 25};
    f.angulo = 0x40000000; // a quarter turn: facing +y
    f.puntos = {{0, 0, 0}, {100, 0, 0}, {100, 0, 50}, {0, 0, 50}};
    f.base0 = f.puntos[0], f.base1 = f.puntos[1];
    f.contorno = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    f.ventanas = {{Vertice2D{20, 10}, Vertice2D{40, 30}}};
    f.tramos = {{60, 90}};
    f.largo = 100, f.alto = 50;
    return f;
}

TEST_F(TrazasParedesFixture, FachadaSegunSusInterruptoresYEscenario) {
    const uint16_t blanco = 0xFFFF, verde = area_.GetColor(0, 255, 0), azul = area_.GetColor(0, 0, 255),
                   naranja = area_.GetColor(255, 127, 63);
    struct Caso {
        bool soloId, sinLineas;
        int32_t escenario;
        bool rotulo, lineas, largo;
    } casos[] = {
        {false, false, 0, true, true, true},    {true, false, 0, true, true, false},
        {false, true, 0, true, false, true},    {true, true, 0, true, false, false},
        {false, false, 1, false, false, false},
    };
    for (const Caso& k : casos) {
        FachadaTraza f = FachadaParedesPrueba();
        f.escenario = k.escenario;
        lienzo_.Llena(0);
        DibujaFachadaTraza(area_, CamaraCenitalTrazas(), f, k.soloId, k.sinLineas);
        EXPECT_EQ(Colores(150, 160, 75, 92).count(blanco) > 0, k.rotulo) << k.soloId << k.sinLineas;
        // "Id/Id Grupo 7/3" runs far right of the point; "7" does not.
        EXPECT_EQ(Colores(200, 400, 75, 92).count(blanco) > 0, k.largo) << k.soloId << k.sinLineas;
        EXPECT_EQ(Cerca(100, 75, azul), k.lineas);     // the outline's left side
        EXPECT_EQ(Cerca(95, 95, verde), k.lineas);     // the cross at the first point
        EXPECT_EQ(Cerca(100, 115, naranja), k.lineas); // 20 units along the facing from the first point
        EXPECT_EQ(Cerca(200, 115, naranja), k.lineas); // and from the second
        EXPECT_EQ(Cerca(130, 70, azul), k.lineas);     // the opening's top, 30 up
        EXPECT_EQ(Cerca(175, 100, verde), k.lineas);   // the base interval over the outline's base
        EXPECT_FALSE(Cerca(175, 50, naranja));         // no facing stroke at the upper points
    }
    // A facade without points draws nothing.
    FachadaTraza vacia;
    vacia.escenario = 0;
    lienzo_.Llena(0);
    DibujaFachadaTraza(area_, CamaraCenitalTrazas(), vacia, false, false);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0}));
}

TEST_F(TrazasParedesFixture, PanelEnLaEsquinaUnPixelPorUnidad) {
    FachadaTraza f = FachadaParedesPrueba();
    // 300 units long: the panel takes 300 pixels and the margin, from x = 99 - 20 on.
    f.base1 = Vec3{300, 0, 0};
    f.contorno = {{0, 0}, {300, 0}, {300, 50}, {0, 50}};
    f.tramos = {{100, 200}};
    f.largo = 300;
    f.bichos = {Vec3{50, 0, 10}};
    PickFachadaTraza pick;
    pick.base = Vec3{150, 0, 20};
    pick.suelo = Vec3{150, 0, 0};
    const uint16_t fondo = 0x1234;
    lienzo_.Llena(fondo);
    DibujaPanelFachadaTraza(area_, f, pick, 400, 200);
    EXPECT_NE(lienzo_.Pixel(80, 140), fondo);                  // inside the margin
    EXPECT_EQ(lienzo_.Pixel(78, 140), fondo);                  // left of it
    EXPECT_EQ(lienzo_.Pixel(150, 127), fondo);                 // above it
    EXPECT_TRUE(Cerca(250, 149, area_.GetColor(0, 128, 0)));   // the outline's top
    EXPECT_TRUE(Cerca(220, 199, area_.GetColor(0, 128, 255))); // the base interval
    EXPECT_FALSE(Cerca(150, 199, area_.GetColor(0, 128, 255)));
    EXPECT_TRUE(Cerca(249, 189, area_.GetColor(0, 128, 255))); // base pick to floor point
    // The base pick failed: its coordinates in red above it; the floor point's in white.
    EXPECT_GT(Colores(249, 300, 160, 180).count(area_.GetColor(255, 0, 0)), 0u);
    EXPECT_GT(Colores(249, 300, 180, 199).count(0xFFFF), 0u);
    // The character on it: a white X and a line to the floor point.
    EXPECT_TRUE(Cerca(147, 187, 0xFFFF));
    EXPECT_TRUE(Cerca(200, 194, area_.GetColor(128, 64, 32)));
    pick.baseOk = true;
    lienzo_.Llena(fondo);
    DibujaPanelFachadaTraza(area_, f, pick, 400, 200);
    EXPECT_EQ(Colores(249, 300, 160, 180).count(area_.GetColor(255, 0, 0)), 0u);
}

} // namespace

namespace {

// Fence lines for the test: along y = 50 from x = -50 to 50.
bool LineaContactoParedesPrueba(const Bicho*, LineaContacto& l) {
    l.p[0] = -50, l.p[1] = 50, l.q[0] = 50, l.q[1] = 50;
    return true;
}

TEST_F(TrazasParedesFixture, VallasInteresantesConCunaYPuntos) {
    Bicho comando{"COMANDO"}, valla{"VALLA"};
    std::vector<ResultadoContacto> r(3);
    r[0].objeto = &valla, r[0].puntoSuperior = 1, r[0].punto1[0] = -30, r[0].punto1[1] = -50;
    r[1].objeto = &valla, r[1].punto1[0] = 60, r[1].punto1[1] = -60;
    r[2].punto1[0] = -80, r[2].punto1[1] = -80; // no object: nothing of it
    auto anterior = ContactoMapa::leeLinea;
    ContactoMapa::leeLinea = LineaContactoParedesPrueba;
    const uint16_t rojo = area_.GetColor(255, 0, 0), blanco = 0xFFFF, azul = area_.GetColor(0, 0, 255),
                   verde = area_.GetColor(0, 255, 0);
    DibujaInteresantesTraza(area_, CamaraCenitalTrazas(), comando, r, false);
    EXPECT_TRUE(Cerca(100, 150, rojo));  // the fence
    EXPECT_TRUE(Cerca(70, 50, rojo));    // the marked standing point
    EXPECT_TRUE(Cerca(160, 40, blanco)); // the other
    EXPECT_FALSE(Cerca(20, 20, blanco));
    EXPECT_TRUE(Cerca(150, 100, blanco)); // the heading, 100 long
    EXPECT_FALSE(Cerca(210, 100, blanco));
    EXPECT_TRUE(Cerca(105, 108, azul)); // the wedge's sides, 20 long at 60 degrees
    EXPECT_TRUE(Cerca(105, 91, azul));
    EXPECT_FALSE(Cerca(120, 134, azul));
    EXPECT_TRUE(Cerca(120, 134, rojo));  // the search's bounds beyond them
    EXPECT_TRUE(Cerca(204, 151, verde)); // from the wedge's end at 20 degrees
    EXPECT_TRUE(Cerca(208, 135, verde)); // and at 10
    EXPECT_TRUE(Cerca(204, 48, verde));
    // The closing lines stop at the 199-unit circle.
    EXPECT_TRUE(Cerca(274, 177, verde));
    EXPECT_FALSE(Cerca(296, 185, verde));
    // A character of another scenario shows nothing.
    lienzo_.Llena(0);
    comando.escenario = 1;
    DibujaInteresantesTraza(area_, CamaraCenitalTrazas(), comando, r, false);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0}));
    ContactoMapa::leeLinea = anterior;
}

TEST_F(TrazasParedesFixture, LeeUnaFachadaCargadaComoSuMapa) {
    Mundo mundo;
    mundo.tablaSectores = &tabla_;
    mundo.nombresEscenarios = {"A", "B"};
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    DocumentoMsb* doc = parser.ParseTexto("[ .ID 4 .ESC B .LADOIZQ [ .ALTURAREAL 50 ] .LADODER [ .ALTURAREAL 40 ] "
                                          ".BASE [ .BASEIZQ ( 0 0 0 ) .BASEDER ( 100 0 10 ) ] .RECTANGULOS ( ) ]",
                                          nullptr);
    ASSERT_NE(doc, nullptr);
    DescFachada d;
    ASSERT_EQ(d.Load(doc->GetRaiz()), 0);
    FachadaTraza f;
    ASSERT_TRUE(LeeFachadaTraza(d, f));
    EXPECT_EQ(f.id, 4);
    EXPECT_EQ(f.escenario, 1);
    ASSERT_EQ(int32_t(f.puntos.size()), d.GetNumPuntos());
    EXPECT_FLOAT_EQ(f.base1.x, 100);
    EXPECT_FLOAT_EQ(f.base1.z, 10);
    // The overlay places wall points on the base as the facade's own map does.
    ASSERT_NE(d.GetMapa(), nullptr);
    EXPECT_EQ(int32_t(f.contorno.size()), d.GetMapa()->GetNumContorno());
    float m[3];
    d.GetMapa()->ProyectaEnBase(Vertice2D{30, 20}, m);
    const Vec3 p = f.ProyectaEnBase(Vertice2D{30, 20});
    EXPECT_NEAR(p.x, m[0], 1e-4);
    EXPECT_NEAR(p.y, m[1], 1e-4);
    EXPECT_NEAR(p.z, m[2], 1e-4);
    Vertice2D q;
    d.GetMapa()->GetDistanciaAltura(m, q);
    const Vertice2D r = f.GetDistanciaAltura(p);
    EXPECT_NEAR(r.x, q.x, 1e-3);
    EXPECT_NEAR(r.y, q.y, 1e-3);
    DescFachada vacia;
    EXPECT_FALSE(LeeFachadaTraza(vacia, f));
    d.Libera();
    parser.FreeDocumento(doc);
    g_Mundo = anterior;
}

// A bay 40 high in scenario B: its back wall along x = 50 facing -x, its sides along y = -30 and
// y = 30 facing into it, each joined to the back at an inner corner; the side at y = 30 also meets
// a wall along x = 0 at an outer corner, and the back names a facade that does not exist. Each
// connection's joint is read into the side's list; only the inner corners' joints are drawn, in
// white, from the base to the top.
TEST_F(TrazasParedesFixture, JuntasDeLasEsquinasInterioresEnBlanco) {
    Mundo mundo;
    mundo.tablaSectores = &tabla_;
    mundo.nombresEscenarios = {"A", "B"};
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    // The connections of a side: the neighbours' identifiers, each in its own record.
    auto lado = [](std::initializer_list<int32_t> ids) {
        std::string t;
        for (int32_t id : ids) t += " [ .FACHADA " + std::to_string(id) + " ]";
        return ids.size() ? " .CONEXIONES (" + t + " )" : t;
    };
    auto texto = [&](int32_t id, const char* izq, const char* der, std::initializer_list<int32_t> conIzq,
                     std::initializer_list<int32_t> conDer) {
        return "[ .ID " + std::to_string(id) + " .ESC B .LADOIZQ [ .ALTURAREAL 40" + lado(conIzq) +
               " ] .LADODER [ .ALTURAREAL 40" + lado(conDer) + " ] .BASE [ .BASEIZQ ( " + izq + " ) .BASEDER ( " + der +
               " ) ] .RECTANGULOS ( ) ]";
    };
    const std::string textos[4] = {texto(1, "50 -30 0", "0 -30 0", {2}, {}),
                                   texto(2, "50 30 0", "50 -30 0", {3}, {1, 77}),
                                   texto(3, "0 30 0", "50 30 0", {4}, {2}), texto(4, "0 80 0", "0 30 0", {}, {3})};
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    std::vector<DocumentoMsb*> docs;
    std::vector<std::unique_ptr<DescFachada>> fachadas;
    for (const std::string& t : textos) {
        docs.push_back(parser.ParseTexto(t.c_str(), nullptr));
        ASSERT_NE(docs.back(), nullptr) << t;
        fachadas.push_back(std::make_unique<DescFachada>());
        ASSERT_EQ(fachadas.back()->Load(docs.back()->GetRaiz()), 0) << t;
        mundo.fachadas.push_back(fachadas.back().get());
    }
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    FachadaTraza f[4];
    for (int32_t i = 0; i < 4; i++) ASSERT_TRUE(LeeFachadaTraza(*fachadas[size_t(i)], f[i])) << i;
    // Which joints each side keeps, and which are marked.
    struct Listas {
        std::vector<bool> izq, der;
    } listas[4] = {{{true}, {}}, {{true}, {true, false}}, {{false}, {true}}, {{}, {false}}};
    auto marcas = [](const std::vector<FachadaTraza::Junta>& juntas) {
        std::vector<bool> m;
        for (const auto& j : juntas) m.push_back(j.marcada);
        return m;
    };
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(marcas(f[i].juntasIzq), listas[i].izq) << i;
        EXPECT_EQ(marcas(f[i].juntasDer), listas[i].der) << i;
    }
    // The back's right joint: its right base end up to its top there.
    ASSERT_EQ(f[1].juntasDer.size(), 2u);
    EXPECT_FLOAT_EQ(f[1].juntasDer[0].inf.x, 50);
    EXPECT_FLOAT_EQ(f[1].juntasDer[0].inf.y, -30);
    EXPECT_FLOAT_EQ(f[1].juntasDer[0].inf.z, 0);
    EXPECT_FLOAT_EQ(f[1].juntasDer[0].sup.z, 40);
    // One pixel a unit from (x + 100, y - z + 100): the inner corners at x 150, y 30..70 and 90..130;
    // the outer corner at x 100, y 90..130.
    const uint16_t blanco = 0xFFFF;
    struct Caso {
        int32_t fachada, escenario;
        bool norte, sur, exterior;
    } casos[] = {
        {1, 1, true, true, false},
        {2, 1, false, true, false},
        {3, 1, false, false, false},
        {1, 0, false, false, false},
    };
    for (const Caso& k : casos) {
        lienzo_.Llena(0);
        DibujaJuntasFachadaTraza(area_, CamaraCenitalTrazas(k.escenario), f[k.fachada]);
        EXPECT_EQ(Cerca(150, 35, blanco) && Cerca(150, 65, blanco), k.norte) << k.fachada << k.escenario;
        EXPECT_EQ(Cerca(150, 95, blanco) && Cerca(150, 125, blanco), k.sur) << k.fachada << k.escenario;
        EXPECT_EQ(Cerca(100, 110, blanco), k.exterior) << k.fachada << k.escenario;
        EXPECT_FALSE(Cerca(150, 20, blanco)); // no higher than the top
    }
    // Without points nothing, whatever its joints.
    FachadaTraza sinPuntos = f[1];
    sinPuntos.puntos.clear();
    lienzo_.Llena(0);
    DibujaJuntasFachadaTraza(area_, CamaraCenitalTrazas(1), sinPuntos);
    EXPECT_EQ(Colores(0, 400), (std::set<uint16_t>{0}));
    mundo.fachadas.clear();
    fachadas.clear();
    for (DocumentoMsb* d : docs) parser.FreeDocumento(d);
    g_Mundo = anterior;
}

} // namespace
