// The world object overlays: the hanging line of a cable round its characters, the noises, the
// explosions and the view indicator's pieces, over a small sector fixture.
#include "comun/CamaraCenitalTrazas.h"
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/ObjetosMundo/RecortadorPoligonos.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "comun/LienzoPrueba.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

TEST(TrazasObjetosTest, LineaDelCableRodeaASusBichos) {
    Cable::Nodo n0, n1;
    n0.altura = 50;
    n1.x = 100, n1.altura = 50;
    struct Caso {
        float alturaFin;
        std::vector<float> xs; // the hanging characters, 30 up
        std::vector<Vec3> esperado;
    } casos[] = {
        {50, {}, {{0, 0, 50}, {100, 0, 50}}},
        {50, {50}, {{0, 0, 50}, {40, 0, 30}, {60, 0, 30}, {100, 0, 50}}},
        // Rising by one a unit: the points round the character follow the slope.
        {150, {50}, {{0, 0, 50}, {40, 0, 20}, {60, 0, 40}, {100, 0, 150}}},
        // Past the far node the side point falls back on the character itself.
        {50, {95}, {{0, 0, 50}, {85, 0, 30}, {95, 0, 30}, {100, 0, 50}}},
        // A side point behind the last one drawn is skipped.
        {50, {50, 55}, {{0, 0, 50}, {40, 0, 30}, {60, 0, 30}, {65, 0, 30}, {100, 0, 50}}},
    };
    for (const Caso& c : casos) {
        n1.altura = c.alturaFin;
        std::vector<Bicho> bichos(c.xs.size());
        std::vector<Bicho*> punteros;
        for (size_t i = 0; i < c.xs.size(); i++) {
            bichos[i].pos[0] = c.xs[i], bichos[i].pos[2] = 30;
            punteros.push_back(&bichos[i]);
        }
        const std::vector<Vec3> p = PuntosCableTraza(n0, n1, punteros);
        ASSERT_EQ(p.size(), c.esperado.size()) << c.xs.size();
        for (size_t i = 0; i < p.size(); i++) {
            EXPECT_FLOAT_EQ(p[i].x, c.esperado[i].x) << i;
            EXPECT_FLOAT_EQ(p[i].z, c.esperado[i].z) << i;
        }
    }
}

class TrazasObjetosSectorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InstalaSectoresPrueba(tabla_, {{3, 0, 4}, {1, 0, 4}}), 0); }
    std::set<uint16_t> Colores() {
        const std::vector<uint16_t> p = lienzo_.Pixeles();
        return std::set<uint16_t>(p.begin(), p.end());
    }
    uint16_t Pixel(int32_t x, int32_t y) { return lienzo_.Pixeles()[size_t(y * 300 + x)]; }

    TablaSectores tabla_;
    vista_prueba::LienzoMemoria lienzo_{300, 200};
};

TEST_F(TrazasObjetosSectorTest, RuidosDelEscenarioDelVisor) {
    GEAreaDibujo& a = lienzo_.area;
    Bicho fuente;
    Ruido r;
    r.clave = int32_t(0x50415341u); // "PASA"
    r.radio2 = 40 * 40;
    r.fuente = &fuente;
    const std::vector<Ruido*> ruidos{&r, nullptr};
    for (int32_t escenario : {0, 1}) {
        fuente.escenario = escenario;
        lienzo_.Llena(0);
        DibujaRuidosTraza(a, CamaraCenitalTrazas(0), ruidos);
        const std::set<uint16_t> c = Colores();
        EXPECT_EQ(c.count(a.GetColor(255, 192, 192)) > 0, escenario == 0) << escenario;
        // The reach: the circle 40 pixels right of the noise.
        if (escenario == 0) {
            EXPECT_EQ(Pixel(140, 100), a.GetColor(255, 192, 192));
        }
    }
}

TEST_F(TrazasObjetosSectorTest, ExplosionesDelSectorDelVisor) {
    GEAreaDibujo& a = lienzo_.area;
    Explosion e;
    e.radio = 30, e.alcanceVertical = 20, e.poligono = tabla_.GetSector(0)->GetPoligono(1);
    ListaEnlazada<Explosion*> lista;
    lista.Add(&e);
    for (int32_t s : {0, 1}) {
        lienzo_.Llena(0);
        DibujaExplosionesTraza(a, CamaraCenitalTrazas(s), lista, tabla_.GetSector(s));
        EXPECT_EQ(Colores().count(a.GetColor(255, 192, 0)) > 0, s == 0) << s;
    }
    lienzo_.Llena(0);
    DibujaExplosionesTraza(a, CamaraCenitalTrazas(0), lista, nullptr);
    EXPECT_EQ(Colores(), (std::set<uint16_t>{0}));
}

TEST_F(TrazasObjetosSectorTest, PiezasDeLaVistaRellenasPorBanda) {
    GEAreaDibujo& a = lienzo_.area;
    PiezaVista piezas[2];
    const float cuadro[4][2] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    for (int32_t i = 0; i < 4; i++) piezas[0].p[i][0] = cuadro[i][0], piezas[0].p[i][1] = cuadro[i][1];
    piezas[0].n = 4, piezas[0].banda = 1;
    piezas[1].n = 2; // too few points: not drawn
    piezas[1].p[1][0] = 60;
    lienzo_.Llena(0);
    DibujaPiezasVistaTraza(a, CamaraCenitalTrazas(0), std::span<const PiezaVista>(piezas, 2), 3, 4, 5);
    const uint16_t banda1 = Pixel(110, 95);
    EXPECT_NE(banda1, 0);          // inside the filled piece
    EXPECT_EQ(Pixel(130, 100), 0); // the short piece draws nothing
    const std::set<uint16_t> c = Colores();
    for (uint16_t color :
         {a.GetColor(255, 0, 0), a.GetColor(0, 255, 0), a.GetColor(0, 0, 255), a.GetColor(0, 255, 255)})
        EXPECT_TRUE(c.count(color)) << std::hex << color; // the four counts
    // Another band, another colour of the palette.
    piezas[0].banda = 2;
    lienzo_.Llena(0);
    DibujaPiezasVistaTraza(a, CamaraCenitalTrazas(0), std::span<const PiezaVista>(piezas, 1), 0, 0, 0);
    EXPECT_NE(Pixel(110, 95), 0);
    EXPECT_NE(Pixel(110, 95), banda1);
}

} // namespace
