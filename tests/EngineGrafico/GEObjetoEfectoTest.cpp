// Sprite effect objects and flat polygon objects.
#include "EngineGrafico/GEObjetoEfecto.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "EntornoVista.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An 8-bit run-length image of w x h: a clear pixel, then solid pixels of value 7.
std::unique_ptr<GEBitmapRLE> ImagenRLE(int32_t w, int32_t h) {
    auto im = std::make_unique<GEBitmapRLE>();
    // Three count bytes for the clear, half and solid runs, then one byte per solid pixel: a width
    // of 8 takes 3 + 7 = 10 bytes a row.
    int32_t porFila = 3 + (w - 1);
    EXPECT_EQ(im->Crea(w, h, porFila * h), 0);
    for (int32_t y = 0; y < h; y++) {
        int32_t o = y * porFila;
        // The block opens with one 4-byte offset per row, counted from datos: 0, 10, 20 and 30 for
        // four rows of width 8.
        std::memcpy(im->bloque + 4 * y, &o, 4);
        uint8_t* p = im->datos + o;
        p[0] = 1; // clear
        p[1] = 0; // no half
        // A single run count is one byte, so w must not exceed 256.
        p[2] = uint8_t(w - 1);
        std::memset(p + 3, 7, size_t(w - 1));
    }
    return im;
}

} // namespace

// With eight frames each covers 45 degrees and the division is cut off, not rounded: 44.99 stays
// on frame 0, 45.0 moves to 1, and 359.99 is still 7 instead of wrapping or running past the list.
TEST(GEObjetoEfecto, CuadroPorAnguloDeVista) {
    GEBitmapPlano imgs[8];
    GEBitmap* lista[8];
    for (int i = 0; i < 8; i++) {
        // Images and list are plain locals declared before the effect, which only points at them.
        imgs[i].Crea(2, 2, 16);
        lista[i] = &imgs[i];
    }
    GEConjuntoImagenes c{8, lista};
    GEObjetoEfecto e;
    ASSERT_EQ(e.Init(), 0);
    e.conjunto = &c;
    GEProyeccion p;
    struct Caso {
        double grados;
        int32_t cuadro;
    };
    const Caso casos[] = {{0.0, 0}, {44.99, 0}, {45.0, 1}, {180.0, 4}, {315.0, 7}, {359.99, 7}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.grados);
        e.anguloConjunto = GradosAAngulo(k.grados);
        Vec3 pos{};
        ZoomPar z;
        e.PreparaVista(0, VistaDibujo{0, ANGULO_90, &p}, &pos, 0, &z, 0);
        EXPECT_EQ(e.cuadro[0], k.cuadro);
        // GetImagen follows the frame that PreparaVista stored for the slot, so it is asked after
        // preparing.
        EXPECT_EQ(e.GetImagen(0), lista[k.cuadro]);
    }
}

TEST(GEObjetoEfecto, ImagenesPorHuecoDeVista) {
    // A garage door's slots: slot 1 shows its own image, slot 0 an empty entry and slot 2 lies past
    // the list; the single image and the angle frames give way to the list.
    GEBitmapPlano propia, sola, cuadro;
    propia.Crea(4, 3, 16);
    sola.Crea(2, 2, 16);
    cuadro.Crea(2, 2, 16);
    // Entry 0 is empty on purpose: it must show nothing, not fall back on the single image or the
    // frame set.
    GEBitmap* huecos[2] = {nullptr, &propia};
    GEBitmap* cuadros[1] = {&cuadro};
    GEConjuntoImagenes c{1, cuadros};
    GEObjetoEfecto e;
    ASSERT_EQ(e.Init(), 0);
    e.imagen = &sola;
    e.conjunto = &c;
    e.imagenesHueco = huecos;
    e.numImagenesHueco = 2;
    GEProyeccion p;
    Vec3 pos{};
    ZoomPar z;
    struct Caso {
        int slot;
        GEBitmap* imagen;
        int32_t ancho;
    };
    const Caso casos[] = {{0, nullptr, 0}, {1, &propia, 4}, {2, nullptr, 0}, {-1, nullptr, 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.slot);
        EXPECT_EQ(e.GetImagen(k.slot), k.imagen);
        // A negative slot is a valid question for GetImagen but would index extension out of
        // bounds.
        if (k.slot < 0) continue;
        // A stale width, so that a 0 afterwards proves PreparaVista wrote it.
        e.extension[k.slot].ancho = 9;
        e.PreparaVista(k.slot, VistaDibujo{0, ANGULO_90, &p}, &pos, 0, &z, 0);
        EXPECT_EQ(e.extension[k.slot].ancho, k.ancho);
    }
    // Released, the list is forgotten.
    ASSERT_EQ(e.Init(), 0);
    EXPECT_EQ(e.imagenesHueco, nullptr);
    // The null answer also shows that neither the single image nor the frame set set above still
    // answers for the slot.
    EXPECT_EQ(e.GetImagen(1), nullptr);
}

TEST(GEObjetoEfecto, SinImagenNoOcupaNada) {
    GEObjetoEfecto e;
    ASSERT_EQ(e.Init(), 0);
    GEProyeccion p;
    Vec3 pos{};
    ZoomPar z;
    e.extension[0].ancho = 9;
    e.PreparaVista(0, VistaDibujo{0, ANGULO_90, &p}, &pos, 0, &z, 0);
    EXPECT_EQ(e.extension[0].ancho, 0);
    // An empty frame set draws nothing either.
    GEConjuntoImagenes vacio{0, nullptr};
    // A set with no frames leaves nothing to divide the circle into, so it has to be caught before
    // a frame is picked from the null list.
    e.conjunto = &vacio;
    e.PreparaVista(0, VistaDibujo{0, ANGULO_90, &p}, &pos, 0, &z, 0);
    EXPECT_EQ(e.extension[0].ancho, 0);
    vista_prueba::Lienzo l(16, 16);
    Vec2 o{};
    // Nothing is compared here: the check is that the mask pass returns with no image and no mask
    // to work on.
    e.DibujaMascara(l.area, 0, VistaDibujo{0, ANGULO_90, &p}, &o, nullptr);
}

TEST(GEObjetoEfecto, CopiaEscaladaDeImagenRLE) {
    auto im = ImagenRLE(8, 4);
    // The hot spot shrinks with the image and is cut to whole pixels: (4, 3) at one half is (2,
    // 1.5), kept as (2, 1).
    im->puntoX = 4;
    im->puntoY = 3;
    auto media = ReescalaRLE(*im, 0.5f);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->ancho, 4);
    EXPECT_EQ(media->alto, 2);
    EXPECT_EQ(media->puntoX, 2);
    EXPECT_EQ(media->puntoY, 1);
    // The clear pixel at the left of each source row must survive as a clear column 0, and the
    // solid run must fill the other three columns without gaps.
    for (int32_t y = 0; y < 2; y++) {
        EXPECT_TRUE(media->EsTransparente(0, y));
        for (int32_t x = 1; x < 4; x++) EXPECT_FALSE(media->EsTransparente(x, y));
    }
    uint8_t fila[4];
    media->LeeFila(fila, 1, 0, 4);
    // Looks at a solid column only; column 0 is clear and holds no colour to compare.
    EXPECT_EQ(fila[2], 7);
    EXPECT_EQ(ReescalaRLE(*im, 0.01f), nullptr); // nothing left
}

// Two equal points leave a triangle with no area, which must paint nothing in either pass or
// winding, while the proper triangle must paint with at least one winding.
TEST(GEObjetoPoligono, PuntosColapsadosNoDibujan) {
    GEProyeccion p;
    VistaDibujo v{0, ANGULO_90, &p};
    struct Caso {
        const char* nombre;
        Vec3 puntos[3];
        bool dibuja;
    };
    const Caso casos[] = {
        {"triangulo", {{2, 0, -2}, {2, 0, -12}, {12, 0, -12}}, true},
        {"dos puntos", {{2, 0, -2}, {2, 0, -2}, {12, 0, -12}}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vista_prueba::Lienzo l(32, 32);
        l.Llena(0);
        GEObjetoPoligono o;
        ASSERT_EQ(o.Init(c.puntos, 3, 0xFFFF, DIBUJO_NORMAL), 0);
        Vec3 pos{0, 0, -5.0f};
        ZoomPar z;
        o.PreparaVista(0, v, &pos, 0, &z, 0);
        Vec2 origen{};
        o.Dibuja(l.area, 0, v, &origen, 0, 0);
        o.DibujaMascara(l.area, 0, v, &origen, nullptr);
        // Either winding may be the filled one; draw the reverse too.
        Vec3 rev[3] = {c.puntos[2], c.puntos[1], c.puntos[0]};
        // The same object is set up again with new points, so Init has to replace the earlier
        // polygon.
        ASSERT_EQ(o.Init(rev, 3, 0xFFFF, DIBUJO_NORMAL), 0);
        o.PreparaVista(0, v, &pos, 0, &z, 0);
        o.Dibuja(l.area, 0, v, &origen, 0, 0);
        o.DibujaMascara(l.area, 0, v, &origen, nullptr);
        // Both windings painted on the same canvas, so this counts what either of them left.
        int pintados = 0;
        for (uint16_t px : l.Pixeles()) pintados += px ? 1 : 0;
        EXPECT_EQ(pintados > 0, c.dibuja);
    }
}

// A frame record of several images takes the room of them all, each over the shared anchor.
TEST(GEObjetoEfecto, RegistroDeVariasImagenesOcupaTodas) {
    // With its anchor at its corner, base covers 0..4 on both axes. The second image covers x 6..8
    // and y -1..5, so together they take 8 x 6, starting one pixel higher.
    GEBitmapPlano base, encima;
    ASSERT_EQ(base.Crea(4, 4, 16), 0);
    ASSERT_EQ(encima.Crea(2, 6, 16), 0);
    encima.puntoX = -6; // starts 6 pixels right of the anchor
    encima.puntoY = 1;
    GEListaBitmaps l;
    ASSERT_EQ(l.Crea(2), 0);
    l.imagenes[0] = &base;
    l.imagenes[1] = &encima;
    GEObjetoEfecto e;
    ASSERT_EQ(e.Init(), 0);
    e.imagen = &base;
    GEProyeccion p;
    Vec3 pos{};
    ZoomPar z;
    e.PreparaVista(0, VistaDibujo{0, ANGULO_90, &p}, &pos, 0, &z, 0);
    const GERectangulo sola = e.extension[0];
    EXPECT_EQ(sola.ancho, 4);
    // The record takes precedence over the single image, which stays set.
    e.registro = &l;
    e.PreparaVista(0, VistaDibujo{0, ANGULO_90, &p}, &pos, 0, &z, 0);
    EXPECT_EQ(e.extension[0].x, sola.x);
    EXPECT_EQ(e.extension[0].ancho, 8);
    EXPECT_EQ(e.extension[0].y, sola.y - 1);
    EXPECT_EQ(e.extension[0].alto, 6);
    // A record of one image is the single image.
    l.n = 1;
    e.PreparaVista(0, VistaDibujo{0, ANGULO_90, &p}, &pos, 0, &z, 0);
    EXPECT_EQ(e.extension[0].ancho, 4);
    // Puts back the count the list was created with before it is released.
    l.n = 2;
    e.Init();
    EXPECT_EQ(e.registro, nullptr);
    // Init only forgets the record; the list still belongs to the test, which frees it here.
    l.Libera();
}
