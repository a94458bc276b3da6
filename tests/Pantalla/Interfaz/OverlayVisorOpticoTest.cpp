// The viewer's optical overlay: its library and image by type, the checked type, and what it draws
// (the picture at the area's origin, the binocular lenses under it, nothing for type 0).
#include "Pantalla/Interfaz/OverlayVisorOptico.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEEfectoCuadrado.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicherosTemporales.h"
#include "comun/LienzoPrueba.h"

#include <gtest/gtest.h>

namespace {

// "MIRILLA": 8 x 6, a solid frame around a transparent middle.
std::vector<uint8_t> GrlMirillaPrueba() {
    const uint8_t colores[][3] = {{0, 0, 0}, {255, 255, 255}};
    ImagenGrl im = MarcoGrl("MIRILLA", 8, 6, 0, 1, 1);
    return EscribeGrl({PaletaGrlDeColores("Mirilla", colores, 2)}, {im});
}

class OverlayVisorOpticoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> grl = GrlMirillaPrueba();
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir() / "DATA/INTERFAZ/MIRILLA.GRL", grl.data(), grl.size()));
    }
    FicherosTemporales ficheros;
};

} // namespace

TEST_F(OverlayVisorOpticoPrueba, CargaSuLibreriaPorTipoYComprueba) {
    OverlayVisorOptico o;
    EXPECT_EQ(o.activo, 0);
    o.Init();
    EXPECT_EQ(o.activo, 1);
    EXPECT_EQ(o.tipo, 0);
    const struct {
        int32_t tipo, esperado;
        bool imagen;
    } casos[] = {
        {2, 2, true},   // MIRILLA.GRL is there
        {1, 1, false},  // PRISMATICOS.GRL is missing: the type stays, without picture
        {0, 0, false},  // none
        {7, 0, false},  // an unknown type (a damaged save) shows nothing
        {-1, 0, false}, //
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        o.SetTipo(c.tipo);
        EXPECT_EQ(o.tipo, c.esperado);
        EXPECT_EQ(o.imagen != nullptr, c.imagen);
        EXPECT_EQ(o.libreria != nullptr, c.imagen);
    }
    o.SetTipo(2);
    o.Free();
    EXPECT_EQ(o.activo, 0);
    EXPECT_EQ(o.libreria, nullptr);
    EXPECT_EQ(o.tipo, 0);
}

TEST_F(OverlayVisorOpticoPrueba, DibujaLaImagenEnElOrigenYLasLentesSoloConPrismaticos) {
    vista_prueba::LienzoMemoria lienzo(40, 30);
    ASSERT_EQ(lienzo.error, 0);
    OverlayVisorOptico o;
    o.Init();
    o.Draw(lienzo.area);
    EXPECT_EQ(lienzo.Pixel(0, 0), 0x1234) << "type 0 draws nothing";
    o.SetTipo(2);
    o.Draw(lienzo.area);
    EXPECT_EQ(lienzo.Pixel(0, 0), 0xFFFF) << "the frame at the origin";
    EXPECT_EQ(lienzo.Pixel(3, 3), 0x1234) << "the transparent middle";
    EXPECT_EQ(lienzo.Pixel(8, 0), 0x1234) << "nothing beyond the picture";

    // Binoculars without their picture: the two lenses alone, around the area's centre.
    GEEfectoCuadrado lente;
    ASSERT_EQ(lente.Crea(9), 0);
    lente.Genera(1.2f, 0.8f);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) lienzo.Pixel(x, y) = uint16_t(x * 64 + y);
    const std::vector<uint16_t> antes = lienzo.Pixeles();
    o.SetTipo(1);
    o.Draw(lienzo.area);
    EXPECT_EQ(lienzo.Pixeles(), antes) << "no lens set: nothing drawn";
    OverlayVisorOptico::s_Lente = &lente;
    o.Draw(lienzo.area);
    OverlayVisorOptico::s_Lente = nullptr;
    EXPECT_NE(lienzo.Pixeles(), antes);
    EXPECT_EQ(lienzo.Pixel(0, 0), antes[0]) << "the lenses stay around the centre";
}
