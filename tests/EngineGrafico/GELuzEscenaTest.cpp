// Scene lights, bands and lenses.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GELuzEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoBanda.h"
#include "EntornoVista.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <gtest/gtest.h>

// Builds the light's pool in two directions and checks the four-corner quad it leaves in the
// scene. The near side stays one radius from the centre, while the far side is stretched by a
// factor of the light's inclination: 10 * 1 = 10 when vertical, 10 * 5 = 50 when horizontal, on
// the side away from the light.
TEST(GELuzEscena, CharcoSegunLaInclinacionDeLaLuz) {
    GEEscena e;
    struct Caso {
        const char* nombre;
        Vec3 luz;
        float lejos; // the far end of the pool, in radii
    };
    const Caso casos[] = {
        {"vertical", {0, 0, 100000.0f}, 1.0f},
        {"horizontal", {-100.0f, 0, 0}, 5.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GELuzEscena l(&e);
        ASSERT_TRUE(l.Crea(c.luz, Vec3{0, 0, 0}, 10.0f));
        ASSERT_NE(l.objeto, nullptr);
        // The scene outlives both cases, so Quita has to empty the list again; a leftover object
        // would make the second case count 2.
        EXPECT_EQ(e.GetLista(GEEscena::LISTA_A).GetNumElementos(), 1);
        const GEVolumenObjeto& v = l.objeto->volumen;
        ASSERT_EQ(v.numVertices, 4);
        EXPECT_FLOAT_EQ(v.vertices[0].x, -10.0f);
        EXPECT_NEAR(v.vertices[1].x, 10.0f * c.lejos, 0.01f);
        EXPECT_FLOAT_EQ(v.vertices[2].y, 10.0f);
        EXPECT_FLOAT_EQ(v.vertices[0].y, -10.0f);
        l.Quita();
        EXPECT_EQ(e.GetLista(GEEscena::LISTA_A).GetNumElementos(), 0);
    }
    EXPECT_NEAR(FactorAlargamientoLuz(Vec3{0, 0, 0}, Vec3{0, 0, 1000.0f}), 8.0f, 0.05f) << "straight up";
    // Without a scene Crea fails, and SetEscena reports a null scene with 1 rather than 0.
    GELuzEscena suelta;
    EXPECT_FALSE(suelta.Crea(Vec3{}, Vec3{}, 1.0f));
    EXPECT_EQ(suelta.SetEscena(nullptr), 1);
}

TEST(GELuzEscena, PaletaYTexturaDeLaLuz) {
    GEObjetoLuz o;
    ASSERT_EQ(o.Init(5.0f), 0);
    const uint8_t* rgb = o.paleta->GetRGB();
    // Three bytes per entry, so entry 32 starts at byte 96. It is the bright end of the ramp and
    // matches the texel value 32 checked at the centre; entry 33 is already black.
    EXPECT_EQ(rgb[3 * 32], 89);
    EXPECT_EQ(rgb[3 * 32 + 1], 89);
    EXPECT_EQ(rgb[3 * 32 + 2], 44);
    EXPECT_EQ(rgb[3 * 33], 0);
    EXPECT_EQ(o.texeles[31 * 256 + 31], 32) << "full in the middle";
    EXPECT_EQ(o.texeles[0], 0) << "dark in the corner";
    // Switched off: the prepare step clears the rectangles and keeps nothing.
    GEProyeccion p;
    VistaDibujo v{0, ANGULO_90, &p};
    Vec3 pos{3, 4, 5};
    ZoomPar z;
    // A non-empty rectangle is planted first, so the zero width afterwards must come from the
    // prepare step.
    o.extension[0] = GERectangulo{1, 2, 3, 4};
    o.encendida = 0;
    o.PreparaVista(0, v, &pos, 0, &z, 0);
    EXPECT_EQ(o.extension[0].ancho, 0);
    EXPECT_EQ(o.posicion.x, 0.0f);
    o.encendida = 1;
    o.PreparaVista(0, v, &pos, 0, &z, 0);
    EXPECT_EQ(o.posicion.x, 3.0f);
}

TEST(GEObjetoBanda, VistaPorDetrasSeGuardaAlReves) {
    GEProyeccion p;
    VistaDibujo v{0, ANGULO_90, &p};
    const Vec3 delante[4] = {{10, 0, 0}, {0, 0, 0}, {0, 0, -10}, {10, 0, -10}};
    // The same band seen from the other side: mirrored on the screen.
    const Vec3 detras[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}};
    std::vector<uint16_t> dibujos[2];
    int k = 0;
    // Corner x runs 10, 0, 0, 10 in one order and 0, 10, 10, 0 in the other, which reverses the
    // winding. PreparaVista must come before the draws, since it works out the screen extent.
    for (const Vec3* puntos : {delante, detras}) {
        GEObjetoBanda b;
        ASSERT_EQ(b.Init(puntos, 0xFFFF, DIBUJO_NORMAL), 0);
        Vec3 pos{};
        ZoomPar z;
        b.PreparaVista(0, v, &pos, 0, &z, 0);
        Vec2 o{};
        vista_prueba::Lienzo l(16, 16);
        l.Llena(0);
        b.Dibuja(l.area, 0, v, &o, 0, 0);
        b.DibujaMascara(l.area, 0, v, &o, nullptr);
        dibujos[k++] = l.Pixeles();
        EXPECT_EQ(b.extension[0].ancho, 10);
    }
    // Both orders fill the same pixels: the filler sees one winding.
    EXPECT_EQ(dibujos[0], dibujos[1]);
    // Two blank canvases would also compare equal, so at least one pixel must be painted.
    int pintados = 0;
    for (uint16_t px : dibujos[0]) pintados += px ? 1 : 0;
    EXPECT_GT(pintados, 0);
}

TEST(GEObjetoLupa, SoloLaPrimeraLenteSeMuestra) {
    GEProyeccion p;
    VistaDibujo v{0, ANGULO_90, &p};
    Vec3 pos{};
    ZoomPar z;
    GEObjetoLupa l;
    ASSERT_EQ(l.Init(1), 0);
    l.PreparaVista(0, v, &pos, 0, &z, 0);
    EXPECT_EQ(l.extension[0].ancho, 0);
    // Lens 0 passes Init as well, but its extent stays empty until a lens exists.
    ASSERT_EQ(l.Init(0), 0);
    l.PreparaVista(0, v, &pos, 0, &z, 0);
    EXPECT_EQ(l.extension[0].ancho, 0) << "no lens made yet";
}

// A flat polygon of any count fills the same pixels in either order; counts outside 3..64 are refused.
TEST(GEObjetoBanda, PoligonoEnCualquierOrdenLlenaLoMismo) {
    GEProyeccion p;
    VistaDibujo v{0, ANGULO_90, &p};
    const Vec3 pentagono[5] = {{0, 0, 0}, {12, 0, 0}, {14, 0, -8}, {6, 0, -13}, {-1, 0, -8}};
    Vec3 inverso[5];
    for (int i = 0; i < 5; i++) inverso[i] = pentagono[4 - i];
    std::vector<uint16_t> dibujos[2];
    int k = 0;
    // The casts give both list elements one type; const and non-const arrays would otherwise decay
    // to different pointers and the list type could not be deduced.
    for (const Vec3* puntos : {static_cast<const Vec3*>(pentagono), static_cast<const Vec3*>(inverso)}) {
        GEObjetoBanda b;
        ASSERT_EQ(b.InitPoligono(puntos, 5, 0xFFFF, DIBUJO_NORMAL), 0);
        // The offset of 1 moves the leftmost corner from x = -1 to 0, onto the canvas.
        Vec3 pos{1, 0, 0};
        ZoomPar z;
        b.PreparaVista(0, v, &pos, 0, &z, 0);
        Vec2 o{};
        vista_prueba::Lienzo l(20, 20);
        l.Llena(0);
        b.Dibuja(l.area, 0, v, &o, 0, 0);
        b.DibujaMascara(l.area, 0, v, &o, nullptr);
        dibujos[k++] = l.Pixeles();
    }
    EXPECT_EQ(dibujos[0], dibujos[1]);
    int pintados = 0;
    for (uint16_t px : dibujos[0]) pintados += px ? 1 : 0;
    // The pentagon's area is about 145 units, so 50 is a loose floor that still rules out a
    // sliver.
    EXPECT_GT(pintados, 50);
    GEObjetoBanda b;
    // One element more than the limit, so even the oversized count describes a real array. Each
    // refusal returns 1 and leaves enUso false.
    Vec3 muchos[GEObjetoBanda::kMaxPuntos + 1] = {};
    EXPECT_EQ(b.InitPoligono(muchos, 2, 0xFFFF, DIBUJO_NORMAL), 1);
    EXPECT_EQ(b.InitPoligono(muchos, GEObjetoBanda::kMaxPuntos + 1, 0xFFFF, DIBUJO_NORMAL), 1);
    EXPECT_EQ(b.InitPoligono(nullptr, 3, 0xFFFF, DIBUJO_NORMAL), 1);
    EXPECT_FALSE(b.enUso);
}
