// Scene objects: the engine-object calls of the prepare and draw passes, rectangles, volumes.
#include "EngineGrafico/GEElementoGraficoBuffer.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEParteObjeto.h"

#include "LibreriaGrafica/GESuperficie.h"
#include "comun/LienzoPrueba.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An engine object that records what it is asked and keeps a fixed rectangle.
class ObjetoPrueba : public GEObjetoEngine {
public:
    // With conRect false, PreparaVista leaves the rectangles and the visible flag alone, which
    // gives an engine object that was prepared but occupies nothing on the screen.
    explicit ObjetoPrueba(std::vector<std::string>* registro = nullptr, bool conRect = true)
        : registro_(registro), conRect_(conRect) {}
    void PreparaVista(int slot, const VistaDibujo&, const Vec3*, uint32_t, const ZoomPar* z, int32_t) override {
        // Only the address is kept, for comparison. Some tests pass a temporary ZoomPar, so the
        // pointer must not be read through after the call.
        zoomRecibido = z;
        Anota("prepara");
        if (conRect_) {
            // The fields are x, y, width and height, so this rectangle ends at x 40 and y 60.
            extension[slot] = GERectangulo{10, 20, 30, 40};
            rectPantalla[slot] = extension[slot];
            flags |= FLAG_VISIBLE;
        }
    }
    bool Dibuja(GEAreaDibujo&, int, const VistaDibujo&, const Vec2*, int32_t, int32_t) override {
        Anota("dibuja");
        return true;
    }
    void DibujaMascara(GEAreaDibujo&, int, const VistaDibujo&, const Vec2*, GEElementoGrafico* m) override {
        mascaraRecibida = m;
        Anota("mascara");
    }
    void SetFlagsDibujo(int32_t f) override { flagsDibujo = f; }

    const ZoomPar* zoomRecibido = nullptr;
    // No expected flag word equals -1, so a Dibuja that never handed its flags down would show.
    int32_t flagsDibujo = -1;
    // Starts as an impossible address, so that "never asked for a mask pass" can be told from
    // "asked with a null mask".
    GEElementoGrafico* mascaraRecibida = reinterpret_cast<GEElementoGrafico*>(-1);

private:
    void Anota(const char* s) {
        if (registro_) registro_->push_back(s);
    }
    std::vector<std::string>* registro_;
    bool conRect_;
};

// A mask that counts the regions opened and closed. It hands out its own member as the region, so
// nothing is allocated, LiberaRecorte has nothing to free, and a test can compare the pointer an
// engine object received with &region.
class MascaraPrueba : public GEElementoGraficoBuffer {
public:
    GEElementoGrafico* CreaRecorte(const GERectElemento& r, int32_t) override {
        abiertas++;
        ultimo = r;
        return &region;
    }
    void LiberaRecorte(GEElementoGrafico*) override { cerradas++; }
    int abiertas = 0, cerradas = 0;
    // Holds edges, not sizes: y1 is the bottom, as against the height kept in a GERectangulo.
    GERectElemento ultimo;
    GEElementoGraficoBuffer region;
};

// Draws a 30 x 40 sprite standing at (25, 0, -60), in both passes, onto a canvas of `fondo`, cut to
// the frame `recorte` when one is given; answers how many times the sprite drew itself.
int DibujaFiguraEnMarco(vista_prueba::LienzoMemoria& lienzo, uint16_t fondo, uint16_t color, const Vec3* recorte,
                        float origen) {
    lienzo.Llena(fondo);
    GEObjeto3D o;
    // The -1 cannot be mistaken for a draw count, which is never negative.
    if (o.SetNumObjetos(1) != 0) return -1;
    // Allocated with new because the scene object takes it over: Reset deletes the engine objects
    // it holds. The pointer kept here is only for reading the counter.
    auto* sprite = new vista_prueba::SpritePrueba(30, 40, color);
    o.SetObjeto(sprite, 0);
    // In the plain view this point lands on (25, 60), the middle of the sprite's foot: 25 - 15
    // gives the left edge 10 and 60 - 40 the top edge 20.
    o.posicion = Vec3{25, 0, -60};
    o.conRecorte = recorte ? 1 : 0;
    if (recorte)
        for (int i = 0; i < 4; i++) o.recorte[i] = recorte[i];
    // Left without Init on purpose of the plain view, whose mapping the cases below rely on.
    GEProyeccion p;
    VistaDibujo v;
    v.proyeccion = &p;
    // Preparing comes first and uses the same slot and view as both draw passes, since the screen
    // rectangles are kept per slot.
    o.Prepara(0, v, ZoomPar{}, 1);
    // The same shift on both axes: with origin 5, the view's point (25, 35) shows at canvas pixel
    // (20, 30).
    const Vec2 desde{origen, origen};
    o.Dibuja(lienzo.area, 0, v, desde, 0, 0);
    o.DibujaMascara(lienzo.area, 0, v, desde, nullptr);
    // Read while o still exists, because the sprite belongs to it. A visible figure is expected to
    // answer 1 although two passes ran, so only one of them may count.
    return sprite->dibujos;
}

} // namespace

TEST(GEObjeto3D, ResetDejaLosValoresIniciales) {
    GEObjeto3D o;
    EXPECT_EQ(o.tipo, GEObjeto3D::TIPO_NINGUNO);
    EXPECT_EQ(o.excluido, -1);
    EXPECT_EQ(o.colorTraza, 0xFFFF);
    // Compares the whole word, so any further bit left set would fail too.
    EXPECT_EQ(o.flags, GEObjeto3D::FLAG_INICIADO);
    ASSERT_EQ(o.SetNumObjetos(2), 0);
    // Ownership passes to o here; the test keeps no pointer because Reset destroys the object.
    o.SetObjeto(new ObjetoPrueba(), 0);
    o.modoA = 1;
    o.Reset();
    EXPECT_EQ(o.numObjetos, 0u) << "Reset deletes the engine objects";
    EXPECT_EQ(o.modoA, 0);
}

TEST(GEObjeto3D, PreparaUnaVezPorSelloYSaltaElExcluido) {
    std::vector<std::string> r0, r1;
    GEObjeto3D o;
    ASSERT_EQ(o.SetNumObjetos(2), 0);
    // Each engine object gets its own record, so that a call to the wrong one cannot hide in a
    // shared list.
    auto* a = new ObjetoPrueba(&r0);
    auto* b = new ObjetoPrueba(&r1);
    o.SetObjeto(a, 0);
    o.SetObjeto(b, 1);
    // The value is an index into the engine objects and picks b. The initial -1 matches no index,
    // so nothing is left out.
    o.excluido = 1;
    o.etiqueta = 1;
    o.modoA = 1;
    o.luz[2] = 77;
    o.estado[3] = GEObjeto3D::ESTADO_PEDIDO;
    VistaDibujo v;
    ZoomPar z{0, 2.0f, 0.5f};
    o.Prepara(3, v, z, 9);
    // Same slot and same stamp as the call before, so this one must return without reaching a.
    o.Prepara(3, v, z, 9);
    EXPECT_EQ(r0.size(), 1u) << "a slot is prepared once per stamp";
    EXPECT_TRUE(r1.empty()) << "the excluded object is never prepared";
    EXPECT_EQ(a->modo, 3) << "2 for a tag plus 1 for mode A";
    EXPECT_EQ(a->luz[2], 77);
    EXPECT_EQ(o.estado[3], GEObjeto3D::ESTADO_PREPARADO);
    EXPECT_NE(a->zoomRecibido, &z) << "a fresh zoom record unless the slot is advanced";
    // The first Prepara left the slot in ESTADO_PREPARADO, so the advanced state is set by hand.
    // The stamp has to change as well, or the call would be skipped and a would keep its old zoom
    // pointer.
    o.estado[3] = GEObjeto3D::ESTADO_AVANZADO;
    o.Prepara(3, v, z, 10);
    EXPECT_EQ(r0.size(), 2u) << "a new stamp prepares again";
    EXPECT_EQ(a->zoomRecibido, &z);
    // The tag and mode A are still set and would give 3 again; mode B overrides both.
    o.modoB = 1;
    o.Prepara(3, v, z, 11);
    EXPECT_EQ(a->modo, 0) << "mode B draws plain";
}

TEST(GEObjeto3D, DibujaMarcaElDibujoCompletoSegunElEstado) {
    GEObjeto3D o;
    ASSERT_EQ(o.SetNumObjetos(1), 0);
    auto* a = new ObjetoPrueba();
    o.SetObjeto(a, 0);
    // Set after SetObjeto, so these values can reach the engine object only through the Dibuja
    // calls below.
    o.datosDibujo[1] = 5;
    o.id = 4;
    GEAreaDibujo area;
    VistaDibujo v;
    struct Caso {
        int32_t estado;
        uint8_t activo;
        int32_t bit;
    };
    // Bit 0 is expected in state 3 whatever activo says, and in state 0 only with activo set. The
    // case {1, 1, 0} shows that activo has no say in state 1.
    const Caso casos[] = {{3, 0, 1}, {0, 1, 1}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        o.estado[0] = c.estado;
        o.activo = c.activo;
        // The low byte comes in full of ones to show that it is replaced, not merged: 0x1234FF
        // goes down as 0x123401 or 0x123400. No Prepara is needed for the flags to arrive.
        o.Dibuja(area, 0, v, Vec2{}, 0x1234FF, 0);
        EXPECT_EQ(a->flagsDibujo, 0x123400 | c.bit);
    }
    EXPECT_EQ(a->datosDibujo[1], 5);
    EXPECT_EQ(a->id, 4);
    EXPECT_TRUE(o.flags & GEObjeto3D::FLAG_DIBUJADO);
}

TEST(GEObjeto3D, DibujaMascaraAbreUnaRegionPorRectanguloDePantalla) {
    GEObjeto3D o;
    ASSERT_EQ(o.SetNumObjetos(2), 0);
    auto* a = new ObjetoPrueba();
    auto* sinRect = new ObjetoPrueba(nullptr, false);
    o.SetObjeto(a, 0);
    o.SetObjeto(sinRect, 1);
    VistaDibujo v;
    // Gives a its screen rectangle in slot 0; sinRect goes through the same call and stays without
    // one.
    o.Prepara(0, v, ZoomPar{}, 1);
    GEAreaDibujo area;
    MascaraPrueba m;
    o.DibujaMascara(area, 0, v, Vec2{}, &m);
    EXPECT_EQ(m.abiertas, 1);
    // Each region opened has to be given back, so the two counts must agree.
    EXPECT_EQ(m.cerradas, 1);
    // The engine object draws into the region cut for it, not into the whole mask m.
    EXPECT_EQ(a->mascaraRecibida, &m.region);
    EXPECT_EQ(m.ultimo.x0, 10);
    EXPECT_EQ(m.ultimo.y1, 60) << "the region is the engine object's screen rectangle";
    EXPECT_EQ(sinRect->mascaraRecibida, reinterpret_cast<GEElementoGrafico*>(-1))
        << "no screen rectangle, no mask pass";
    // Without a mask there is nothing to cut a region from, yet the mask pass still reaches a, now
    // with a null pointer.
    o.DibujaMascara(area, 0, v, Vec2{}, nullptr);
    EXPECT_EQ(a->mascaraRecibida, nullptr);
}

TEST(GEObjeto3D, GetRectUneLasExtensiones) {
    GEObjeto3D vacio;
    GERectangulo r{1, 2, 3, 4};
    // With no engine objects the answer is false but r is overwritten with inverted limits, the
    // starting values of a minimum and maximum search. A caller must not use r after a false
    // answer.
    EXPECT_FALSE(vacio.GetRect(r, 0));
    EXPECT_EQ(r.x, INT_MAX);
    EXPECT_EQ(r.ancho, INT_MIN);

    GEObjeto3D o;
    ASSERT_EQ(o.SetNumObjetos(2), 0);
    auto* a = new ObjetoPrueba();
    auto* b = new ObjetoPrueba();
    o.SetObjeto(a, 0);
    o.SetObjeto(b, 1);
    r = GERectangulo{1, 2, 3, 4};
    EXPECT_FALSE(o.GetRect(r, 2)) << "no engine object has an extent yet";
    // Unlike the object without engine objects above, r keeps its old value here.
    EXPECT_EQ(r.x, 1);
    // The union is taken on edges: x from min(0, -5) = -5 to max(10, 5) = 10 gives width 15, and y
    // from min(0, 4) = 0 to max(10, 24) = 24 gives height 24.
    a->extension[2] = GERectangulo{0, 0, 10, 10};
    b->extension[2] = GERectangulo{-5, 4, 10, 20};
    ASSERT_TRUE(o.GetRect(r, 2));
    EXPECT_EQ(r.x, -5);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.ancho, 15);
    EXPECT_EQ(r.alto, 24);
}

TEST(GEObjeto3D, InicioYActualizacionMarcanActivo) {
    GEObjeto3D o;
    ASSERT_EQ(o.SetNumObjetos(1), 0);
    // ObjetoPrueba overrides no start or update step, so activo follows what its base class
    // answers.
    o.SetObjeto(new ObjetoPrueba(), 0);
    o.Inicia(1, 2);
    EXPECT_EQ(o.activo, 1);
    o.ActualizaObjetos();
    EXPECT_EQ(o.activo, 0);
    // Removing hands the ownership back to the caller: the place is left null and the test deletes
    // the object itself.
    GEObjetoEngine* fuera = o.QuitaObjetoIndice(0);
    EXPECT_NE(fuera, nullptr);
    EXPECT_EQ(o.GetObjeto(0), nullptr);
    delete fuera;
}

TEST(GEObjeto3D, ProyectaEnVistaSoloSiSolapaElRectangulo) {
    GEObjeto3D o;
    o.volumen.SetCilindro(10.0f, 20.0f);
    o.posicionVolumen = Vec3{100, 100, 0};
    GEProyeccion p;
    // Seen at 90 degrees, a point (x, y, 0) lands on (x, -y), so the volume stands around (100,
    // -100).
    p.Init(0, ANGULO_90, Vec3{});
    VistaDibujo v{0, ANGULO_90, &p};
    // The answer is 1 when nothing is seen. This rectangle spans -200 to -150 on both axes and
    // misses the volume; the next spans x 0..200 and y -200..0 and holds it.
    EXPECT_EQ(o.ProyectaEnVista(2, v, GERectangulo{-200, -200, 50, 50}), 1);
    EXPECT_EQ(o.visible, 0u);
    EXPECT_EQ(o.ProyectaEnVista(2, v, GERectangulo{0, -200, 200, 200}), 0);
    // One bit per view number: view 2 sets 1 << 2 = 4.
    EXPECT_EQ(o.visible, 1u << 2);
    ASSERT_NE(o.GetParte(2), nullptr);

    // Without a volume there is nothing to project, so even a rectangle reaching from -1000 to
    // 1000 answers 1.
    GEObjeto3D sinVolumen;
    EXPECT_EQ(sinVolumen.ProyectaEnVista(0, v, GERectangulo{-1000, -1000, 2000, 2000}), 1);
}

TEST(GEVolumenObjeto, PlanosAlturasYSentidos) {
    GEVolumenObjeto v;
    ASSERT_EQ(v.SetPoligono(4, nullptr), 0);
    // The plane is scaled until c is 1: (0, 0, 2, -4) divided by 2 is (0, 0, 1, -2), and z - 2 = 0
    // puts the top at height 2.
    v.SetPlano(Plano{0, 0, 2, -4});
    EXPECT_EQ(v.plano.c, 1.0f);
    EXPECT_EQ(v.plano.d, -2.0f) << "a flat top at height 2";
    EXPECT_FALSE(v.flags & GEVolumenObjeto::FLAG_INCLINADO);
    EXPECT_FLOAT_EQ(v.GetAlturaEn(50, 50), 2.0f);
    // A nonzero a makes the height change with x, which is what sets the tilted flag.
    v.SetPlano(Plano{0.5f, 0, 1, -1});
    EXPECT_TRUE(v.flags & GEVolumenObjeto::FLAG_INCLINADO);
    // A plain height replaces the tilted plane, so the flag has to go with it; otherwise
    // GetAlturaEn and the flag would disagree.
    v.SetAltura(7.0f);
    EXPECT_FALSE(v.flags & GEVolumenObjeto::FLAG_INCLINADO);
    EXPECT_FLOAT_EQ(v.GetAlturaEn(3, 3), 7.0f);

    v.SetSentido(1);
    EXPECT_TRUE(v.flags & GEVolumenObjeto::FLAG_SENTIDO_MAS);
    v.SetSentido(-1);
    // The mask 0x300 covers both direction bits, so this also proves that the earlier plus bit was
    // cleared.
    EXPECT_EQ(v.flags & 0x300u, uint32_t(GEVolumenObjeto::FLAG_SENTIDO_MENOS));
    v.SetSentido(0);
    EXPECT_EQ(v.flags & 0x300u, 0u);

    // Turning into a cylinder drops the polygon made at the start, vertices included.
    v.SetCilindro(3, 9);
    EXPECT_EQ(v.GetTipo(), GEVolumenObjeto::TIPO_CILINDRO);
    EXPECT_EQ(v.vertices, nullptr);
}

TEST(GEObjeto3D, LaTrazaDibujaLaCruzYElColorDelEstado) {
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(128, 128, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    area.FillRect(GERectangulo{0, 0, 128, 128}, 0, DIBUJO_NORMAL);
    GEObjeto3D o;
    o.posicion = Vec3{20, 20, 0};
    o.posicionVolumen = Vec3{60, 40, 0};
    o.volumen.SetCilindro(10, 30);
    o.colorTraza = 0x1234;
    o.estado[1] = GEObjeto3D::ESTADO_AVANZADO;
    GEProyeccion p;
    // With the origin at y 100, the position (20, 20, 0) lands on pixel (20, 80), as 100 - 20 =
    // 80. The cross is looked for three pixels to the left and three above.
    p.Init(0, ANGULO_90, Vec3{0, 100, 0});
    VistaDibujo v{0, ANGULO_90, &p};
    o.DibujaTraza(area, 1, v, Vec3{0, 0, 1.0f});
    auto Px = [&sup](int x, int y) {
        uint16_t c;
        // Rows are padded to 32 bits: (128 * 16 + 31) / 32 * 4 = 256 bytes. The offset is in
        // bytes, hence x * 2 and the copy into c.
        std::memcpy(&c, sup.GetMemoria() + y * ((128 * 16 + 31) / 32 * 4) + x * 2, 2);
        return c;
    };
    EXPECT_EQ(Px(17, 80), 0x1234) << "the cross at the projected position";
    EXPECT_EQ(Px(20, 77), 0x1234);
    // The cross uses colorTraza, so green pixels can only come from the outline. A loose lower
    // bound avoids tying the test to its exact shape.
    int verdes = 0;
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++) verdes += Px(x, y) == 0x07E0;
    EXPECT_GT(verdes, 10) << "an advanced object is outlined in green";
    EXPECT_EQ(o.GetColorEstado(1), 0x07E0);
    o.estado[1] = GEObjeto3D::ESTADO_PEDIDO;
    EXPECT_EQ(o.GetColorEstado(1), 0xF800);
    o.estado[1] = GEObjeto3D::ESTADO_REPOSO;
    // At rest the colour depends on activo, so it is set to get blue.
    o.activo = 1;
    EXPECT_EQ(o.GetColorEstado(1), 0x001F);
}

// A cut object draws only within its frame, in both passes, wherever the view's origin lies; a
// frame outside the area draws nothing.
TEST(GEObjeto3D, ElRecorteDejaVerSoloLoQueCaeDentroDelMarco) {
    constexpr uint16_t kFondo = 0x1234, kColor = 0x0F0F;
    // The plain view projects (x, y, z) onto (x, -z): the sprite covers x 10..40, y 20..60 and the
    // frame x 20..30, y 30..40.
    const Vec3 marco[4] = {{20, 0, -40}, {30, 0, -40}, {30, 0, -30}, {20, 0, -30}};
    // Far to the right of the 80 x 80 canvas, though its height still matches the sprite's.
    const Vec3 lejos[4] = {{500, 0, -40}, {510, 0, -40}, {510, 0, -30}, {500, 0, -30}};
    struct Caso {
        const char* nombre;
        const Vec3* recorte;
        float origen;
        int32_t x, y;
        uint16_t esperado;
    };
    // The frame is half open: pixel (29, 39) is the last inside. With the view moved by 5, canvas
    // pixel (14, 30) is the view's (19, 35), one short of the left edge at 20.
    const Caso casos[] = {
        {"whole, inside the frame", nullptr, 0, 25, 35, kColor},
        {"whole, outside the frame", nullptr, 0, 12, 25, kColor},
        {"cut, inside the frame", marco, 0, 25, 35, kColor},
        {"cut, the frame's last pixels", marco, 0, 29, 39, kColor},
        {"cut, beside the frame", marco, 0, 31, 35, kFondo},
        {"cut, below the frame", marco, 0, 25, 45, kFondo},
        {"cut, the view moved", marco, 5, 20, 30, kColor},
        {"cut, the view moved, outside", marco, 5, 14, 30, kFondo},
        {"a frame off the area", lejos, 0, 25, 35, kFondo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vista_prueba::LienzoMemoria lienzo(80, 80);
        ASSERT_EQ(lienzo.error, 0);
        const int dibujos = DibujaFiguraEnMarco(lienzo, kFondo, kColor, c.recorte, c.origen);
        EXPECT_EQ(lienzo.Pixel(c.x, c.y), c.esperado);
        // Compares addresses to pick out the frame off the area: there the cut is empty and the
        // sprite must not be asked to draw at all.
        EXPECT_EQ(dibujos, c.recorte == lejos ? 0 : 1);
    }
}

// A frame seen at a slant projects to a parallelogram: the figure shows within that outline, not
// in the corners of its box, and what lay under those corners stays as it was.
TEST(GEObjeto3D, ElRecorteSigueElContornoDeUnMarcoInclinado) {
    constexpr uint16_t kFondo = 0x1234, kColor = 0x0F0F;
    // On the screen the frame runs from (20, 40) up to (40, 30) and is 10 high: its box is x 20..40,
    // y 20..40, its outline the band between the lines y = 40 - (x - 20) / 2 and 10 above it.
    const Vec3 marco[4] = {{20, 0, -40}, {40, 0, -30}, {40, 0, -20}, {20, 0, -30}};
    struct Caso {
        const char* nombre;
        int32_t x, y;
        uint16_t esperado;
    };
    // At x 30 the pixel centre is 30.5, so the band runs from 24.75 to 34.75: y 24 and y 36 fall
    // just outside it while y 30 is inside.
    const Caso casos[] = {
        {"inside, in the middle", 30, 30, kColor},
        {"inside, the low end", 21, 38, kColor},
        {"inside, the high end", 38, 23, kColor},
        {"in the box, below the low edge", 38, 37, kFondo},
        {"in the box, above the high edge", 22, 22, kFondo},
        {"in the box, just below the outline", 30, 36, kFondo},
        {"in the box, just above the outline", 30, 24, kFondo},
        {"beside the box", 12, 30, kFondo},
    };
    vista_prueba::LienzoMemoria lienzo(80, 80);
    ASSERT_EQ(lienzo.error, 0);
    ASSERT_EQ(DibujaFiguraEnMarco(lienzo, kFondo, kColor, marco, 0), 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(lienzo.Pixel(c.x, c.y), c.esperado);
    }
    // Every pixel of the outline shows the figure (its colour or its light border) and nothing of it
    // lies outside.
    int fuera = 0, dentro = 0;
    for (int32_t y = 0; y < 80; y++)
        for (int32_t x = 0; x < 80; x++) {
            // Pixels are judged by their centres. The lines cross each column at a quarter or
            // three quarters of a pixel, so no centre ever lies exactly on an edge.
            const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            const float abajo = 40.0f - (cx - 20.0f) / 2.0f;
            const bool enContorno = cx >= 20 && cx < 40 && cy < abajo && cy >= abajo - 10.0f;
            if (lienzo.Pixel(x, y) != kFondo) (enContorno ? dentro : fuera)++;
        }
    EXPECT_EQ(fuera, 0);
    // Twenty columns with ten centres each between the two lines, which are 10 apart everywhere.
    EXPECT_EQ(dentro, 20 * 10);
}
