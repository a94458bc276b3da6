// The mini map window: placement from its background, the work image, turning the map, the dots'
// colours and the hit area.
#include "Pantalla/Interfaz/VentanaMapa.h"

#include "ConstructorDatos/EscritorInterfaz.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Bichos/Bicho.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Interfaz/ControlTerminal.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/FicherosTemporales.h"
#include "comun/LienzoPrueba.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// Writes a demo library into a temporary data folder, loads it and builds the mini map window on
// it, then reads back the window's public state. SetUp links the graphics manager to the terminal
// and the terminal to the control, and Init passes that control on with one fixed set of placement
// values. The cases look at placement, the turned work image, visibility and one drawn pixel.
// Turning an image and choosing a dot's colour are static calls, so those cases need no window.
class VentanaMapaTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> grl = GrlLibretaDemo();
        // The file has to exist before the manager is asked for it; the next line names the same
        // relative path with backslashes.
        ASSERT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / "DATA/MISIONES/PUERTO/LIBRETA.GRL", grl.data(), grl.size()));
        ASSERT_NE(graficos_.GetLibreria("DATA\\MISIONES\\PUERTO\\LIBRETA.GRL"), nullptr);
        terminal_.graficos = &graficos_;
        control_.terminal = &terminal_;
    }
    int Init(VentanaMapa& v, const char* nombre) {
        // The two 8s match the margin around the map: 8 + 96 + 8 gives the 112 pixel background
        // checked below.
        const int32_t p[5] = {1000, 10, 20, 110, 20};
        return v.Init(&control_, nullptr, nombre, p, 8, 8);
    }

    // Members are destroyed in reverse order, so the control goes before the terminal it points
    // to, and the terminal before the graphics manager.
    FicherosTemporales ficheros_;
    GestorLibreriasGraficas graficos_;
    Terminal terminal_;
    ControlTerminal control_;
};

// An 8-bit square image whose pixel (x, y) holds y * n + x + 1.
std::unique_ptr<GEBitmapPlano> ImagenNumerada(int32_t n) {
    // Values stay distinct up to n = 15 (225); at n = 16 the last one, 256, would wrap to 0.
    auto b = std::make_unique<GEBitmapPlano>();
    EXPECT_EQ(b->Crea(n, n, 8), 0);
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) b->GetFila(y)[x] = uint8_t(y * n + x + 1);
    return b;
}

} // namespace

TEST_F(VentanaMapaTest, SeColocaArribaALaDerechaPorSuFondo) {
    VentanaMapa v;
    ASSERT_EQ(Init(v, "LIBRETA"), 0);
    // Before a screen size is known, a right-anchored window keeps its x as minus its own width.
    EXPECT_EQ(v.rect.x, -112);
    EXPECT_EQ(v.rect.y, VentanaMapa::kPosY);
    EXPECT_EQ(v.rect.ancho, 112);
    EXPECT_EQ(v.rect.alto, 112);
    EXPECT_EQ(v.flags, uint32_t(VentanaTerminal::ANCLADA_DERECHA | VentanaTerminal::DOBLECLICKCOMOCLICK));
    ASSERT_NE(v.mapa, nullptr);
    ASSERT_NE(v.trabajo, nullptr);
    EXPECT_EQ(v.trabajo->ancho, 96);
    EXPECT_EQ(v.anchoMapa, 96);
    // The projection turns about the map's centre.
    EXPECT_EQ(v.proyeccion.centroX, 48);
    EXPECT_EQ(v.proyeccion.centroY, 48);
    // Adds the screen width to the anchored x: -112 + 640 = 528, and 528 + 112 = 640, the right
    // edge.
    v.DesplazaAnclaje(640, 480, 1);
    EXPECT_EQ(v.rect.x + v.rect.ancho, 640);
    // Hits: the background's opaque pixels or the map's rectangle.
    EXPECT_TRUE(v.IsInside(v.rect.x + 1, v.rect.y + 1));
    EXPECT_TRUE(v.IsInside(v.rect.x + 50, v.rect.y + 50));
    EXPECT_FALSE(v.IsInside(v.rect.x - 1, v.rect.y + 50));
    // Without its background the window fails; without a map only the map is left out.
    VentanaMapa sinFondo;
    EXPECT_EQ(Init(sinFondo, "NADA"), 1);
    EXPECT_FALSE(sinFondo.inicializada);
    VentanaMapa sinMapa;
    // This name finds a background but no map picture to go with it, so Init still succeeds.
    ASSERT_EQ(Init(sinMapa, "LIBRETAMapa"), 0);
    EXPECT_EQ(sinMapa.mapa, nullptr);
    EXPECT_EQ(sinMapa.trabajo, nullptr);
}

TEST_F(VentanaMapaTest, ElMapaGiraPorCuartosEnElSentidoDelReloj) {
    auto origen = ImagenNumerada(3);
    GEBitmapPlano destino;
    ASSERT_EQ(destino.Crea(3, 3, 8), 0);
    // The destination's rows, top to bottom, for 0 to 4 quarter turns.
    const std::vector<uint8_t> esperados[] = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9}, {7, 4, 1, 8, 5, 2, 9, 6, 3}, {9, 8, 7, 6, 5, 4, 3, 2, 1},
        {3, 6, 9, 2, 5, 8, 1, 4, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 9},
    };
    for (int32_t cuartos = 0; cuartos <= 4; ++cuartos) {
        // One quarter turn reads the source's first column from the bottom up into the first row:
        // 1 2 3 / 4 5 6 / 7 8 9 starts with 7 4 1. Four turns give the source again.
        VentanaMapa::GiraImagen(*origen, destino, cuartos);
        std::vector<uint8_t> v;
        // Rows are fetched one by one, so the check doesn't depend on how far apart they lie in
        // memory.
        for (int32_t y = 0; y < 3; ++y) v.insert(v.end(), destino.GetFila(y), destino.GetFila(y) + 3);
        EXPECT_EQ(v, esperados[cuartos]) << cuartos;
    }
    // A destination of another size is left alone.
    GEBitmapPlano otro;
    ASSERT_EQ(otro.Crea(2, 2, 8), 0);
    otro.GetFila(0)[0] = 77;
    // 3 x 3 into 2 x 2: the 77 written beforehand must survive.
    VentanaMapa::GiraImagen(*origen, otro, 1);
    EXPECT_EQ(otro.GetFila(0)[0], 77);
}

TEST_F(VentanaMapaTest, SoloGiraCuandoCambiaLaOrientacion) {
    VentanaMapa v;
    ASSERT_EQ(Init(v, "LIBRETA"), 0);
    v.Orienta(1, 0x40000000u);
    EXPECT_TRUE(v.mapaVisible);
    EXPECT_EQ(v.ultimaOrientacion, 1);
    int32_t angulo = 0;
    v.proyeccion.GetAngulo(angulo);
    EXPECT_EQ(angulo, 0x40000000);
    const GEBitmapPlano* girado = v.trabajo.get();
    // The same orientation keeps the turned image and the angle.
    v.Orienta(1, 0x20000000u);
    EXPECT_EQ(v.trabajo.get(), girado);
    v.proyeccion.GetAngulo(angulo);
    EXPECT_EQ(angulo, 0x40000000);
    // Outside 0 to 4 the map is not drawn.
    for (int32_t o : {-1, 5}) {
        v.Orienta(o, 0);
        EXPECT_FALSE(v.mapaVisible) << o;
    }
    // The turned map covers the window's map rectangle when drawn.
    vista_prueba::LienzoMemoria lienzo(640, 480);
    v.DesplazaAnclaje(640, 480, 1);
    terminal_.visible = 1;
    v.dueno = &control_;
    // The loop above left the map hidden, so a valid orientation has to bring it back before
    // drawing.
    v.Orienta(0, 0);
    v.Draw(lienzo.area);
    // 0x1234 is the canvas's untouched value. The point (48, 80) lies inside the 96 x 96 map, past
    // its 8 pixel margin.
    EXPECT_NE(lienzo.Pixel(v.rect.x + 8 + 48, v.rect.y + 8 + 80), 0x1234);
}

TEST(VentanaMapaColores, ColorDeCadaIndiceDePunto) {
    const struct {
        // Index 7 has a colour only while blinking, and index 8 takes its colour from the side,
        // with none for the unknown side 7.
        uint32_t indice;
        int32_t bando;
        bool parpadeo;
        bool hay;
        uint8_t rgb[3];
    } casos[] = {
        {0, BANDO_ALIADO, false, false, {}},
        {1, BANDO_ALEMAN, false, true, {0, 0, 255}},
        {2, BANDO_ALIADO, false, true, {255, 0, 0}},
        {3, BANDO_ALIADO, false, true, {100, 0, 0}},
        {4, BANDO_ALIADO, false, true, {255, 0, 0}},
        {5, BANDO_ALIADO, false, true, {242, 232, 65}},
        {6, BANDO_ALIADO, false, true, {105, 206, 107}},
        {7, BANDO_ALIADO, false, false, {}},
        {7, BANDO_ALIADO, true, true, {90, 90, 90}},
        {8, BANDO_ALIADO, false, true, {0, 0, 255}},
        {8, BANDO_ALEMAN, false, true, {255, 0, 0}},
        {8, BANDO_NEUTRAL, false, true, {105, 206, 107}},
        {8, 7, false, false, {}},
        {9, BANDO_ALIADO, false, false, {}},
    };
    for (const auto& c : casos) {
        uint8_t rgb[3] = {};
        // The 90 is the grey level used for a blinking dot, hence {90, 90, 90} for index 7.
        EXPECT_EQ(VentanaMapa::ColorPunto(c.indice, c.bando, c.parpadeo, 90, rgb), c.hay) << c.indice;
        // Without a colour the contents of rgb are not part of the check.
        if (c.hay) {
            EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), std::vector<uint8_t>(c.rgb, c.rgb + 3)) << c.indice;
        }
    }
}
