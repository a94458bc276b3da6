// The portrait face: background, life bar, face looks, dead look, frame and the small 3D head.
#include "Pantalla/Caras/CaraRetrato.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Partida/EstadoPartida.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "comun/FicherosTemporales.h"
#include "comun/LienzoPrueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Indices into the palette built in SetUp, one for each kind of picture, so that a pixel's colour
// tells which picture was drawn there.
enum : uint8_t { kChapa = 1, kVida = 2, kCara = 3, kMuerta = 4, kMarco = 5 };

ImagenGrl LlenaRetrato(const char* nombre, int32_t w, int32_t h, uint8_t color) {
    return MarcoGrl(nombre, w, h, color, color, 1);
}

// Writes a small picture library to a temporary data directory and draws portraits from it onto a
// memory canvas, where the tests sample single pixels. The sample points depend on the picture
// sizes chosen in SetUp, so changing a size means checking the coordinates in every test.
class CaraRetratoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        // Entry n is the colour of the enum value n. The face's colour, entry 3, has only blue and
        // at 100 leaves room to grow brighter, which the lighting test needs.
        const uint8_t colores[][3] = {{0, 0, 0}, {200, 0, 0}, {0, 200, 0}, {0, 0, 100}, {200, 200, 0}, {200, 200, 200}};
        // VAZIRI has the size and colour of CARA, so the same sample points serve both faces.
        const std::vector<uint8_t> grl =
            EscribeGrl({PaletaGrlDeColores("RETRATO", colores, 6)},
                       {LlenaRetrato("CARACHAP", 100, 45, kChapa), LlenaRetrato("VIDA", 8, 40, kVida),
                        LlenaRetrato("CARA", 30, 30, kCara), LlenaRetrato("VAZIRI", 30, 30, kCara),
                        LlenaRetrato("MUERTA", 30, 30, kMuerta), LlenaRetrato("MARCOCARA", 100, 10, kMarco)});
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/INTERFAZ/RETRATO.GRL", grl.data(), grl.size()));
        ASSERT_EQ(graficos.Activa(), 0);
        ASSERT_NE(graficos.GetLibreria("DATA\\INTERFAZ\\RETRATO.GRL"), nullptr);
        // The game state is shared beyond this fixture, so TearDown puts the difficulty back for
        // later tests.
        dificultadAnterior = GetEstadoPartida().dificultad;
    }
    void TearDown() override { GetEstadoPartida().dificultad = dificultadAnterior; }
    // The canvas after drawing the portrait at (0, 0) in 100 x 40.
    void Dibuja(CaraRetrato& c) {
        // 0x1234 marks untouched pixels: one that still holds it after the draw was not painted.
        lienzo.Llena(0x1234);
        c.Draw(lienzo.area, 0, 0, 100, 40);
    }
    uint16_t Color(int32_t x, int32_t y) { return lienzo.Pixel(x, y); }

    // Declared before graficos and so destroyed after it: the temporary files outlive the manager
    // that reads them.
    FicherosTemporales ficheros;
    GestorLibreriasGraficas graficos;
    vista_prueba::LienzoMemoria lienzo{120, 80};
    int32_t dificultadAnterior = 0;
};

} // namespace

TEST_F(CaraRetratoPrueba, LaBarraDeVidaCreceDesdeAbajoConLaVida) {
    CaraRetrato c;
    ASSERT_EQ(c.Init("CARA", "", "", "MUERTA", "", &graficos), 0);
    Dibuja(c);
    // Column 56 crosses the life bar and (90, 2) shows bare plate. Both are read before vida is
    // set, so a new portrait must start with its bar up to row 0.
    const uint16_t chapa = Color(90, 2), vida = Color(56, 0);
    ASSERT_NE(chapa, 0x1234);
    ASSERT_NE(vida, chapa);
    const struct {
        int32_t vida;
        int32_t primeraFila; // first row of the bar, 40 for none
    } casos[] = {{100, 0}, {50, 20}, {1, 40}, {3, 39}, {0, 40}, {-5, 40}};
    // The bar's height is vida * 40 / 100 rounded down, measured from row 40 upwards: 50 gives 20
    // rows, 3 gives 1.2 and so only row 39, 1 gives 0.4 and so none. Zero and negative life draw
    // no bar.
    for (const auto& k : casos) {
        c.vida = k.vida;
        Dibuja(c);
        for (int32_t y = 0; y < 40; ++y)
            ASSERT_EQ(Color(56, y), y >= k.primeraFila ? vida : chapa) << k.vida << " " << y;
    }
    // The frame lies 45 below.
    EXPECT_EQ(Color(50, 46), Color(1, 46));
    // Needed beside the equality above, which two unpainted pixels would also meet.
    EXPECT_NE(Color(50, 46), 0x1234);
}

TEST_F(CaraRetratoPrueba, LaCaraMuertaSoloFueraDelEstadoNormalYSobreLaDificultadMasFacil) {
    const struct {
        const char* cara;
        uint8_t normal;
        int32_t dificultad;
        bool muerta;
    } casos[] = {
        {"CARA", 1, 2, false},   {"CARA", 0, 0, false},   {"CARA", 0, 1, true},
        {"VAZIRI", 0, 2, false}, {"vaziri", 0, 2, false}, // the dog never shows the dead look
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.cara) + " " + std::to_string(k.normal) + " " + std::to_string(k.dificultad));
        CaraRetrato c;
        ASSERT_EQ(c.Init(k.cara, "", "", "MUERTA", "", &graficos), 0);
        c.estadoNormal = k.normal;
        // Set after Init, so the look has to follow the difficulty at the time of drawing.
        GetEstadoPartida().dificultad = k.dificultad;
        Dibuja(c);
        // The face covers columns 6 to 35, so at column 2 only the dead picture can hide the
        // plate.
        const uint16_t chapa = Color(90, 2);
        // The dead picture stands at (0, 0), the face at (6, 0).
        EXPECT_EQ(Color(2, 2) != chapa, k.muerta);
        // This point lies inside both pictures, so it holds for either look.
        EXPECT_NE(Color(20, 10), chapa);
    }
}

TEST_F(CaraRetratoPrueba, PulsadaOSeleccionadaIluminaYEncimaAMedias) {
    CaraRetrato c;
    ASSERT_EQ(c.Init("CARA", "", "", "MUERTA", "", &graficos), 0);
    Dibuja(c);
    const uint16_t normal = Color(20, 10);
    c.pulsada = 1;
    Dibuja(c);
    const uint16_t luz = Color(20, 10);
    // Cleared first, so that the next draw shows the effect of encima alone.
    c.pulsada = 0;
    c.encima = 1;
    Dibuja(c);
    const uint16_t media = Color(20, 10);
    // The low five bits are the pixel's blue, the only component the face colour has.
    EXPECT_GT(luz & 0x1F, media & 0x1F);
    EXPECT_GT(media & 0x1F, normal & 0x1F);
    c.encima = 0;
    c.SetSeleccionada(true);
    Dibuja(c);
    EXPECT_EQ(Color(20, 10), luz);
}

TEST_F(CaraRetratoPrueba, LaCabezaSeDibujaEnElCentroYSoloSeRenderizaCuandoSeMueve) {
    DescripcionFigura d;
    d.huesos = {"Cabeza"};
    d.animaciones = {{"ABRE", 6}};
    const std::vector<uint8_t> abi = EscribeModelo(ModeloFigura(d));
    ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/CARAANIM/RETRATO.ABI", abi.data(), abi.size()));
    CaraRetrato c;
    ASSERT_EQ(c.Init("CARA", "", "", "MUERTA", "RETRATO.ABI", &graficos), 0);
    ASSERT_NE(c.GetCabeza(), nullptr);
    ASSERT_NE(c.GetImagenCabeza(), nullptr);
    // Init has already made the one render, so the head has an image before any Avanza. Until it
    // is selected its channel is set to run backwards.
    EXPECT_EQ(c.GetNumRenders(), 1);
    EXPECT_TRUE(c.GetCabeza()->canal1.IsAtras());
    // Selecting plays the head forward; asking again does not restart it.
    c.SetSeleccionada(true);
    EXPECT_FALSE(c.GetCabeza()->canal1.IsAtras());
    c.Avanza(false);
    c.Avanza(false);
    const float tiempo = c.GetCabeza()->canal1.frame;
    EXPECT_GT(tiempo, 0.0f);
    c.SetSeleccionada(true);
    // Exact equality is meant: a repeated selection must leave the frame as it was, not rewind it.
    EXPECT_EQ(c.GetCabeza()->canal1.frame, tiempo);
    EXPECT_FALSE(c.GetCabeza()->canal1.IsAtras());
    c.SetSeleccionada(false);
    EXPECT_TRUE(c.GetCabeza()->canal1.IsAtras());
    // The head stands in place of the face picture.
    Dibuja(c);
    int32_t cambiados = 0;
    // Stops at column 50 to keep the life bar out of the count; whatever differs from the plate
    // here comes from the head.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) cambiados += Color(x, y) != Color(90, 2);
    EXPECT_GT(cambiados, 0);

    // A head file that does not load leaves the 2D face.
    CaraRetrato sinCabeza;
    // A missing head file is not an error for Init. Avanza then has nothing to move and the render
    // count stays at 0.
    ASSERT_EQ(sinCabeza.Init("CARA", "", "", "MUERTA", "NOESTA.ABI", &graficos), 0);
    EXPECT_EQ(sinCabeza.GetCabeza(), nullptr);
    sinCabeza.Avanza(true);
    EXPECT_EQ(sinCabeza.GetNumRenders(), 0);
}

TEST_F(CaraRetratoPrueba, ElMarcoDeLaCaraSaltaLoQueFalta) {
    lienzo.Llena(0x1234);
    // With the origin at (4, 2) the plate begins at row 2 and the frame 45 below, at row 47, so
    // (10, 10) samples the first and (10, 50) the second, while (2, 1) lies outside both.
    DrawMarcoCara(lienzo.area, 4, 2, &graficos);
    EXPECT_NE(Color(10, 10), 0x1234);
    EXPECT_NE(Color(10, 50), 0x1234);
    EXPECT_EQ(Color(2, 1), 0x1234);
    // This manager is never activated, so the pictures are not found and the canvas must stay
    // untouched.
    GestorLibreriasGraficas vacio;
    lienzo.Llena(0x1234);
    DrawMarcoCara(lienzo.area, 4, 2, &vacio);
    for (uint16_t p : lienzo.Pixeles()) ASSERT_EQ(p, 0x1234);
}
