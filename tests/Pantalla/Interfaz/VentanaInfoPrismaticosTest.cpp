// The binocular information window: its pictures, its place under the view, the text lines an
// entity gives and the life bar cut in proportion to the life left.
#include "Pantalla/Interfaz/VentanaInfoPrismaticos.h"

#include "ConstructorDatos/EscritorInterfaz.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "comun/FicherosTemporales.h"
#include "comun/LienzoPrueba.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the binocular information window on a demo library written to a temporary data folder and
// drawn on a canvas in memory. The fixture writes the library before each test; the tests then
// call Init, SetPos, SetBicho and Draw in that order and compare pixels or rectangles. The text
// lines are checked apart, through a static method that needs no window.
class InfoPrismaticosPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> grl = GrlInfoPrismaticosDemo();
        ASSERT_TRUE(
            EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/INTERFAZ/InfoPrismaticos.grl", grl.data(), grl.size()));
    }
    // Pixels that differ between two canvases.
    static int32_t Distintos(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        int32_t n = 0;
        // b is read up to the length of a, so it must be at least as long. Each differing pixel
        // adds 1.
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }

    FicherosTemporales ficheros;
    vista_prueba::LienzoMemoria lienzo{200, 120};
};

} // namespace

TEST_F(InfoPrismaticosPrueba, SinLibreriaOSinSusDibujosNoSeInicia) {
    VentanaInfoPrismaticos v;
    ASSERT_EQ(v.Init(100), 0);
    ASSERT_NE(v.fondo, nullptr);
    // A negative position is kept as given, not clamped to the screen.
    v.SetPos(-1, 2);
    EXPECT_EQ(v.rect.x, -1);
    EXPECT_EQ(v.rect.y, 2);
    EXPECT_EQ(v.rect.ancho, v.fondo->ancho);
    EXPECT_EQ(v.rect.alto, v.fondo->alto);

    // A library without the life bar, and no library at all.
    const std::vector<uint8_t> otra = GrlPanelDemo();
    ASSERT_TRUE(
        EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/INTERFAZ/InfoPrismaticos.grl", otra.data(), otra.size()));
    VentanaInfoPrismaticos sinDibujos;
    EXPECT_EQ(sinDibujos.Init(100), 1);
    // A second temporary tree with nothing written in it takes the place of the fixture's, so the
    // next Init finds no file.
    FicherosTemporales vacio;
    VentanaInfoPrismaticos sinLibreria;
    EXPECT_EQ(sinLibreria.Init(100), 1);
    sinLibreria.SetPos(5, 5); // nothing to size it by
    EXPECT_EQ(sinLibreria.rect.ancho, 0);
}

TEST_F(InfoPrismaticosPrueba, LineasSegunLosDatosPublicados) {
    char rango[128], arma[128], estado[128];
    EXPECT_FALSE(VentanaInfoPrismaticos::GetLineas(nullptr, rango, arma, estado));
    Bicho soldado{"SOLDADO1"};
    soldado.rango = 2;
    ASSERT_TRUE(VentanaInfoPrismaticos::GetLineas(&soldado, rango, arma, estado));
    EXPECT_NE(rango[0], '\0');
    EXPECT_EQ(arma[0], '\0') << "no published data: only the rank line";
    EXPECT_EQ(estado[0], '\0');
    DatosEspecificos datos;
    soldado.datosTipo = &datos;
    ASSERT_TRUE(VentanaInfoPrismaticos::GetLineas(&soldado, rango, arma, estado));
    EXPECT_NE(arma[0], '\0');
    EXPECT_NE(estado[0], '\0');
    // datos is destroyed before soldado, being declared after it, so the pointer is cleared first.
    soldado.datosTipo = nullptr;
}

TEST_F(InfoPrismaticosPrueba, LaBarraDeVidaSeCortaPorLaDerecha) {
    VentanaInfoPrismaticos v;
    ASSERT_EQ(v.Init(100), 0);
    v.SetPos(10, 10);
    lienzo.Llena(0x1234);
    v.Draw(lienzo.area);
    // The reference picture: the later draws differ from it just where the bar covers the
    // background.
    const std::vector<uint16_t> soloFondo = lienzo.Pixeles();
    EXPECT_GT(Distintos(soloFondo, std::vector<uint16_t>(soloFondo.size(), 0x1234)), 0);

    Bicho soldado{"SOLDADO1"};
    soldado.vidaMaxima = 200;
    const int32_t w = v.barraVida->ancho, h = v.barraVida->alto;
    // The window stands at y 10 and the bar is centred 75 below that. The row sampled later,
    // yBarra + h / 2, is therefore 85 whatever the bar's height.
    const int32_t yBarra = 10 + 75 - h / 2;
    // With a maximum of 200, a life of 100 gives half the width, 1 rounds down to no column, and
    // 300 is held to the full width.
    const struct { int32_t vida, ancho; } casos[] = {{200, w}, {100, w / 2}, {1, 0}, {0, 0}, {300, w}};
    for (const auto& c : casos) {
        soldado.vida = c.vida;
        v.SetBicho(&soldado);
        lienzo.Llena(0x1234);
        v.Draw(lienzo.area);
        const std::vector<uint16_t> con = lienzo.Pixeles();
        int32_t columnas = 0;
        for (int32_t x = 0; x < 200; ++x) {
            const size_t i = size_t(yBarra + h / 2) * 200 + size_t(x);
            // Counts the columns of row 85 that the bar changed, which is its visible width.
            columnas += con[i] != soloFondo[i];
        }
        EXPECT_EQ(columnas, c.ancho) << c.vida;
        // The bar starts 5 right of the window.
        const size_t inicio = size_t(yBarra + h / 2) * 200 + 15;
        EXPECT_EQ(con[inicio] != soloFondo[inicio], c.ancho > 0) << c.vida;
    }
    // Without an entity only the background.
    v.SetBicho(nullptr);
    lienzo.Llena(0x1234);
    v.Draw(lienzo.area);
    EXPECT_EQ(lienzo.Pixeles(), soloFondo);
}
