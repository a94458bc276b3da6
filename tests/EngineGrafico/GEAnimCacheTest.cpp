/*
 * Checks that rendered pictures of animated 3D objects are reused while their key stays the same
 * and rendered again when it changes. The first tests build keys and entries by hand to pin down
 * matching, ageing and eviction. The ObjetoAnimCache fixture then runs whole objects through
 * PreparaVista and Dibuja with a fake clock and a counting renderer, so the number of renders
 * shows whether the cache hit. The ArbolAnimCache fixture loads a real model to test tree
 * transforms and bounding boxes. The renderer and the scene services are shared static state,
 * which ObjetoAnimCache installs before each test and puts back afterwards.
 */
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "FixturasRLE16.h"
#include "EngineGrafico/GEAnimCache.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Two distinct track sets, only ever compared by address.
PistasAnimacion g_pistasA, g_pistasB;

GEParametrosDibujo3D Params() {
    GEParametrosDibujo3D p;
    p.pistas1 = &g_pistasA;
    p.frame1 = 3.0f;
    return p;
}

// The key stores the address of p, not its values. p must therefore outlive the key, and a change
// made to p before the entry is built still reaches the entry.
ClaveAnimCache Clave(const GEParametrosDibujo3D& p) {
    ClaveAnimCache c;
    c.angulo = 0x20000000u; // 45 degrees
    c.giro = 0x40000000u;
    c.inclinacion = 0x15555555u;
    c.params = &p;
    c.malla = reinterpret_cast<const GEObjetoMalla*>(uintptr_t(0x1000));
    return c;
}

// Builds an entry of class E straight from a key, without a cache. With paso 0 angles are told
// apart by whole degrees and frames by whole frames.
template <class E> std::unique_ptr<GEEntradaAnimCache> Entrada(const ClaveAnimCache& c, int32_t paso = 0) {
    auto e = std::make_unique<E>();
    e->Set(c, 0, paso, true, 0, 0);
    return e;
}

// Expected result for each entry class, in the order of cache modes 0, 1 and 2.
struct Modos {
    bool frame, mezcla, vista;
};

// True when the two keys make entries that match in a look-up.
template <class E> bool Comparten(const ClaveAnimCache& a, const ClaveAnimCache& b, int32_t paso = 0) {
    auto x = Entrada<E>(a, paso), y = Entrada<E>(b, paso);
    // Two zero hashes would also be equal, so a zero hash is ruled out first and counts as no
    // match.
    return x->hash != 0 && x->hash == y->hash && x->IgualClave(*y);
}

} // namespace

TEST(GEAnimCache, QueCambiaLaClaveEnCadaModo) {
    struct Caso {
        const char* nombre;
        // Receives the key and the parameters it points to, because some of the compared values
        // live in one and some in the other.
        std::function<void(ClaveAnimCache&, GEParametrosDibujo3D&)> cambia;
        Modos comparten;
    };
    // Angles are cut to whole degrees: 0x01000000 is about 1.4 degrees, so 45 becomes 46 and the
    // key differs. Frames are cut too, so 3.9 still keys as 3 while 4.0 does not.
    const Caso casos[] = {
        {"nada", [](ClaveAnimCache&, GEParametrosDibujo3D&) {}, {true, true, true}},
        {"angulo", [](ClaveAnimCache& c, GEParametrosDibujo3D&) { c.angulo += 0x01000000u; }, {false, false, false}},
        {"giro", [](ClaveAnimCache& c, GEParametrosDibujo3D&) { c.giro += 0x01000000u; }, {false, false, false}},
        {"frame", [](ClaveAnimCache&, GEParametrosDibujo3D& p) { p.frame1 = 4.0f; }, {false, false, false}},
        {"fraccion de frame", [](ClaveAnimCache&, GEParametrosDibujo3D& p) { p.frame1 = 3.9f; }, {true, true, true}},
        {"sombra",
         [](ClaveAnimCache&, GEParametrosDibujo3D& p) { p.direccionSombra += 0x02000000u; },
         {false, true, true}},
        {"fila objeto", [](ClaveAnimCache&, GEParametrosDibujo3D& p) { p.filaObjeto = 2; }, {false, false, true}},
        {"fila sombra", [](ClaveAnimCache&, GEParametrosDibujo3D& p) { p.filaSombra = 2; }, {true, false, true}},
        {"malla", [](ClaveAnimCache& c, GEParametrosDibujo3D&) { c.malla = nullptr; }, {true, false, true}},
        {"pistas", [](ClaveAnimCache&, GEParametrosDibujo3D& p) { p.pistas1 = &g_pistasB; }, {false, false, true}},
        {"otra escena", [](ClaveAnimCache& c, GEParametrosDibujo3D&) { c.otraEscena = true; }, {false, false, false}},
        {"modo", [](ClaveAnimCache& c, GEParametrosDibujo3D&) { c.conModo = true; }, {false, false, false}},
        // During a transition or blend only mode 2 caches.
        {"transicion", [](ClaveAnimCache&, GEParametrosDibujo3D& p) { p.pistas2 = &g_pistasB; }, {false, false, true}},
        {"esfera", [](ClaveAnimCache&, GEParametrosDibujo3D& p) { p.conEsfera = 1; }, {true, false, true}},
        {"umbral", [](ClaveAnimCache&, GEParametrosDibujo3D& p) { p.umbralAltura = 3; }, {true, false, true}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from two equal parameter sets, so the one change made to b is the only
        // possible cause of a mismatch.
        GEParametrosDibujo3D pa = Params(), pb = Params();
        ClaveAnimCache a = Clave(pa), b = Clave(pb);
        // Runs after Clave(pb) on purpose: the key points to pb, so edits to pb are seen when
        // Comparten builds the entries.
        c.cambia(b, pb);
        EXPECT_EQ(Comparten<GEEntradaCacheFrame>(a, b), c.comparten.frame);
        EXPECT_EQ(Comparten<GEEntradaCacheMezcla>(a, b), c.comparten.mezcla);
        EXPECT_EQ(Comparten<GEEntradaCacheVista>(a, b), c.comparten.vista);
    }
}

// A step of paso groups values in bins of 2 to the power of paso. With paso 2, 45 and 46 degrees
// both give 45 / 4 = 46 / 4 = 11, while adding 0x05000000 gives 52 degrees and bin 13. With paso
// 1, frames 2 and 3 both give bin 1.
TEST(GEAnimCache, ElPasoAgrupaAngulosYFrames) {
    struct Caso {
        uint32_t angulo;
        float frame;
        int32_t paso;
        bool comparten;
    };
    const Caso casos[] = {
        {0x20000000u + 0x01000000u, 3.0f, 2, true}, // 45 and 46 degrees: one 4-degree bin
        {0x20000000u + 0x05000000u, 3.0f, 2, false},
        {0x20000000u, 2.0f, 1, true}, // frames 2 and 3 share a bin of 2
        {0x20000000u, 2.0f, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paso);
        GEParametrosDibujo3D pa = Params(), pb = Params();
        pb.frame1 = c.frame;
        ClaveAnimCache a = Clave(pa), b = Clave(pb);
        b.angulo = c.angulo;
        EXPECT_EQ(Comparten<GEEntradaCacheVista>(a, b, c.paso), c.comparten);
    }
    // The largest angle lies just under 360 degrees and must be cut to 359; rounding it up would
    // give a degree outside 0 to 359.
    EXPECT_EQ(GradosClave(0xFFFFFFFFu, 0), 359);
    EXPECT_EQ(GradosClave(ANGULO_180, 0), 180);
}

// conModo is a bool, so the key only tells zero from non-zero. The "modo" case above covers the
// other half, where just one of the keys has it set.
TEST(GEAnimCache, LasModosDeDibujoNoCeroCompartenEntrada) {
    GEParametrosDibujo3D p = Params();
    ClaveAnimCache a = Clave(p), b = Clave(p);
    a.conModo = b.conModo = true; // the words 1 and 3 both key as "non-zero"
    EXPECT_TRUE(Comparten<GEEntradaCacheFrame>(a, b));
    EXPECT_TRUE(Comparten<GEEntradaCacheMezcla>(a, b));
}

TEST(GEAnimCache, LasDireccionesSeComparanEnteras) {
    // The addresses below need 64 bits; in a 32-bit pointer the upper half would be lost.
    if (sizeof(uintptr_t) < 8) GTEST_SKIP();
    // Two track sets whose addresses fold to the same 32 bits: same hash, different key.
    const uint64_t base = 0x0000123400005678ull;
    GEParametrosDibujo3D pa = Params(), pb = Params();
    pa.pistas1 = reinterpret_cast<const PistasAnimacion*>(uintptr_t(base));
    // Flips the lowest bit of both 32-bit halves, which leaves their XOR unchanged: 0x1234 ^
    // 0x5678 and 0x1235 ^ 0x5679 are both 0x444C. Equal hashes then force IgualClave to decide on
    // the full addresses.
    pb.pistas1 = reinterpret_cast<const PistasAnimacion*>(uintptr_t(base ^ 0x0000000100000001ull));
    auto a = Entrada<GEEntradaCacheFrame>(Clave(pa)), b = Entrada<GEEntradaCacheFrame>(Clave(pb));
    EXPECT_EQ(a->hash, b->hash);
    EXPECT_FALSE(a->IgualClave(*b));
}

namespace {

// A pool-keyed cache of capacity n in mode 0, filled by hand.
struct CachePrueba {
    explicit CachePrueba(int32_t capacidad) : cache(0, capacidad, 0) {}
    // Looks the key up at tick ahora for view slot hueco and marks the entry valid, which stands
    // for a finished render. Without that mark the entry would never match in a later look-up.
    GEEntradaAnimCache* Rellena(const GEParametrosDibujo3D& p, int32_t hueco, uint32_t ahora) {
        GEEntradaAnimCache* e = cache.Busca(Clave(p), 0, ahora, false, hueco);
        if (e) e->valida = 1;
        return e;
    }
    GEAnimCache<GEEntradaCacheFrame> cache;
};

} // namespace

// An entry goes when its stamp is below the look-up tick minus 71. At 1071 the limit is 1000 and
// the entry stays; at 1072 it is 1001 and the entry goes. The look-up uses another key, since a
// match would renew the stamp instead.
TEST(GEAnimCache, EnvejecimientoYPrimerosTicks) {
    GEParametrosDibujo3D pa = Params(), pb = Params();
    pb.frame1 = 8.0f;
    struct Caso {
        uint32_t llenado, busqueda;
        bool sigue;
    };
    const Caso casos[] = {
        {10, 10, false},     // the first 71 ticks: every unmatched entry goes at each look-up
        {1000, 1071, true},  // 1000 is not below 1000
        {1000, 1072, false}, // idle past 71 ticks
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.busqueda);
        CachePrueba cp(4);
        GEEntradaAnimCache* a = cp.Rellena(pa, 0, c.llenado);
        ASSERT_NE(a, nullptr);
        // The new key must get a different entry. If it took over a, a would be in use again and
        // IsLibre could not show whether ageing had released it.
        ASSERT_NE(cp.cache.Busca(Clave(pb), 0, c.busqueda, false, 1), a);
        EXPECT_EQ(!a->IsLibre(), c.sigue);
    }
}

// Ticks 500 to 530 stay within 71 of each other, so nothing ages out here and only matching
// decides the results. The cursor follows the entry last handed out: 1 after filling b, then 0
// once a is matched again.
TEST(GEAnimCache, UnaCoincidenciaRenuevaSuSelloYMueveElCursor) {
    GEParametrosDibujo3D pa = Params(), pb = Params();
    pb.frame1 = 8.0f;
    CachePrueba cp(4);
    GEEntradaAnimCache* a = cp.Rellena(pa, 0, 500);
    GEEntradaAnimCache* b = cp.Rellena(pb, 1, 500);
    ASSERT_NE(a, b);
    EXPECT_EQ(cp.cache.cursor, 1);
    EXPECT_EQ(cp.cache.Busca(Clave(pa), 0, 520, false, 3), a);
    EXPECT_EQ(a->sello, 520u);
    EXPECT_EQ(cp.cache.cursor, 0);
    // An invalid entry never matches.
    a->valida = 0;
    GEEntradaAnimCache* c = cp.cache.Busca(Clave(pa), 0, 530, false, 3);
    EXPECT_NE(c, a);
    // A look-up that misses hands back an entry still marked invalid, which tells the caller that
    // it has to render.
    EXPECT_EQ(c->valida, 0);
}

// Fills all three entries so that a fourth key has to evict one. The look-up at 960 puts the age
// limit at 889, below every stamp in the table, so no entry is released by age and the choice
// rests on slot and stamp alone.
TEST(GEAnimCache, LaVictimaEsDelHuecoMayorYLaMasVieja) {
    struct Caso {
        int32_t huecos[3];
        uint32_t sellos[3];
        int victima;
    };
    const Caso casos[] = {
        {{0, 3, 1}, {900, 950, 900}, 1}, // greatest view slot
        {{2, 2, 2}, {950, 920, 940}, 1}, // same slot: the oldest
        {{0, 0, 0}, {950, 951, 952}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.victima);
        CachePrueba cp(3);
        GEEntradaAnimCache* es[3];
        for (int i = 0; i < 3; i++) {
            GEParametrosDibujo3D p = Params();
            // Frames 10, 11 and 12 give three distinct keys, and frame 50 below matches none of
            // them.
            p.frame1 = float(10 + i);
            es[i] = cp.Rellena(p, c.huecos[i], c.sellos[i]);
            // Sets the stamp again after the look-up, so that the order of ages is exactly the one
            // in the table.
            es[i]->sello = c.sellos[i];
        }
        GEParametrosDibujo3D nuevo = Params();
        nuevo.frame1 = 50.0f;
        EXPECT_EQ(cp.cache.Busca(Clave(nuevo), 0, 960, false, 0), es[c.victima]);
        EXPECT_EQ(cp.cache.GetNumEntradas(), 3);
    }
}

namespace {

struct Reloj : ServiciosEscena {
    uint32_t GetTickMundo() const override { return tick; }
    GELibreriaGrafica* GetLibreria(const char*) override { return nullptr; }
    void NotificaProgreso(int) override {}
    // Well past the first 71 ticks, when each look-up would drop the unmatched entries and hide
    // the sharing these tests measure.
    uint32_t tick = 1000;
};

// Renders a fixed image and counts the renders.
class RenderPrueba : public RenderAnimCache {
public:
    bool Renderiza(GEObjetoAnimCache& raiz, const VistaDibujo&, const PeticionRender& p,
                   GEBitmapRLE16& imagen) override {
        // Recorded before the image is created, so a render that fails on allocation is counted as
        // well.
        raices.push_back(&raiz);
        detalles.push_back(p.detalle);
        if (imagen.Crea(6, 4, bytes) != 0) return false;
        imagen.puntoX = 3;
        imagen.puntoY = 4;
        return true;
    }
    std::vector<GEObjetoAnimCache*> raices;
    std::vector<int32_t> detalles;
    // Size of the image data. ImagenesPequenasDelModoCeroSeRehacen lowers it to 100 to reach the
    // case of small images.
    int32_t bytes = 4000;
};

class ObjetoAnimCache : public ::testing::Test {
protected:
    void SetUp() override {
        GEObjetoAnimCache::SetRender(&render);
        // Kept so that TearDown can give back the services that were installed before the test.
        anterior = GetServiciosEscena();
        SetServiciosEscena(&reloj);
        anim.params = Params();
        ASSERT_EQ(obj.Init(), 0);
        // The object keeps pointing to anim, so tests can change anim.params later and the next
        // frame sees it.
        obj.SetModelo(&anim);
        vista.proyeccion = &proy;
        vista.giro = 0x40000000u;
    }
    void TearDown() override {
        GEObjetoAnimCache::SetRender(nullptr);
        SetServiciosEscena(anterior);
    }

    // The game's update after the animation moved: the slots look their entries up again.
    void Mueve(GEObjetoAnimCache& o, int modo) {
        // Each modo has its own call. Tests that expect a fresh look-up must go through here
        // before Cuadro, as the transition test does on every frame.
        if (modo == 0) o.Inicia(8, 0);
        if (modo == 1) o.Inicia2(8, 0);
        if (modo == 2) o.Actualiza();
    }

    // One frame in slot: prepare and draw.
    bool Cuadro(GEObjetoAnimCache& o, int slot, int32_t detalle = 0) {
        // A first value of 0 leaves the zoom unmarked. A marked zoom makes PreparaVista drop the
        // slot's entry, which UnZoomMarcadoInvalidaSoloEnElModoDos relies on.
        ZoomPar z{0, 1.0f, 1.0f};
        const Vec3 pos{40.0f, 20.0f, 0.0f};
        // Must come before Dibuja, because it sets up the slot that Dibuja then draws.
        o.PreparaVista(slot, vista, &pos, 0x10000000u, &z, 0);
        return o.Dibuja(area, slot, vista, nullptr, detalle, 0);
    }

    Reloj reloj;
    ServiciosEscena* anterior = nullptr;
    RenderPrueba render;
    // Declared before obj, so it is destroyed after the object that points to it.
    GEAnimacion3d anim;
    GEObjetoAnimCache obj;
    GEProyeccion proy;
    VistaDibujo vista;
    GEAreaDibujo area;
};

} // namespace

TEST_F(ObjetoAnimCache, DosHuecosConLaMismaClaveCompartenImagen) {
    for (int modo : {0, 1, 2}) {
        SCOPED_TRACE(modo);
        Mueve(obj, modo);
        // Leaves out renders from the previous mode, so that the count below belongs to this one.
        render.raices.clear();
        EXPECT_TRUE(Cuadro(obj, 0));
        EXPECT_TRUE(Cuadro(obj, 1));
        EXPECT_EQ(render.raices.size(), 1u);
        EXPECT_EQ(obj.GetEntradaHueco(0), obj.GetEntradaHueco(1));
        // Slot 1 was served from the picture rendered for slot 0, yet it must still have an
        // extension of its own.
        GERectangulo r;
        EXPECT_TRUE(obj.GetExtension(r, 1));
    }
}

// While pistas2 is set, modes 0 and 1 get no reusable entry and render on all three frames. Mode 2
// renders once and reuses the picture, in line with the "transicion" case of the key test.
TEST_F(ObjetoAnimCache, EnTransicionLosModosCeroYUnoRenderizanCadaCuadro) {
    anim.params.pistas2 = &g_pistasB;
    struct Caso {
        int modo;
        size_t renders;
    };
    for (const Caso& c : {Caso{0, 3}, Caso{1, 3}, Caso{2, 1}}) {
        SCOPED_TRACE(c.modo);
        render.raices.clear();
        for (int i = 0; i < 3; i++) {
            Mueve(obj, c.modo);
            Cuadro(obj, 0);
        }
        EXPECT_EQ(render.raices.size(), c.renders);
    }
}

TEST_F(ObjetoAnimCache, ImagenesPequenasDelModoCeroSeRehacen) {
    render.bytes = 100; // a heap image under the pool's block size
    // In mode 0 a small image is rendered but not drawn: Dibuja returns false and the next frame
    // renders again, giving two renders. After Actualiza the same size is kept and one render
    // serves both frames.
    obj.Inicia(8, 0);
    EXPECT_FALSE(Cuadro(obj, 0));
    EXPECT_FALSE(Cuadro(obj, 0));
    EXPECT_EQ(render.raices.size(), 2u);
    obj.Actualiza();
    render.raices.clear();
    EXPECT_TRUE(Cuadro(obj, 0));
    EXPECT_TRUE(Cuadro(obj, 0));
    EXPECT_EQ(render.raices.size(), 1u);
}

TEST_F(ObjetoAnimCache, LosHuecosSeisYSieteNoDejanPunterosColgando) {
    for (int slot = 0; slot < NUM_HUECOS_VISTA; slot++) {
        SCOPED_TRACE(slot);
        // One step is 0x10000000, or 22.5 degrees, so the slots differ by far more than a whole
        // degree and cannot share an entry.
        vista.giro = uint32_t(slot) << 28; // a key of its own per slot
        ASSERT_TRUE(Cuadro(obj, slot));
    }
    ASSERT_NE(obj.GetCache(), nullptr);
    EXPECT_EQ(obj.GetCache()->GetNumEntradas(), 10);
    // Runs only after every slot has been drawn. Had a later slot taken over an earlier one's
    // entry, the earlier slot would no longer match its own place here. Slot 7 uses entry 9, the
    // last of the ten.
    for (int slot = 0; slot < NUM_HUECOS_VISTA; slot++)
        EXPECT_EQ(obj.GetEntradaHueco(slot), obj.GetCache()->GetEntrada(slot + 2));
}

TEST_F(ObjetoAnimCache, SinFilasNoSeDibuja) {
    anim.params.filaObjeto = -1;
    anim.params.filaSombra = -1;
    // A non-zero width put there beforehand, so the check below proves that Dibuja clears the
    // extension even when it draws nothing.
    obj.extension[0].ancho = 5;
    EXPECT_FALSE(Cuadro(obj, 0));
    EXPECT_EQ(obj.extension[0].ancho, 0);
    EXPECT_TRUE(render.raices.empty());
}

TEST_F(ObjetoAnimCache, RectangulosEnLaRejillaDelDetalle) {
    ZoomPar z{1, 2.0f, 0.5f};
    const Vec3 pos{41.0f, 23.0f, 0.0f};
    obj.PreparaVista(0, vista, &pos, 0, &z, 0);
    ASSERT_TRUE(obj.Dibuja(area, 0, vista, nullptr, 1, 0));
    Vec2 s;
    proy.Proyecta(s, pos);
    // At detail 1 positions snap down to even pixels, for example 41 to 40. Clearing the low bit
    // also rounds negative values down.
    const int32_t x = RedondeaAbajo(s.x) & ~1, y = RedondeaAbajo(s.y) & ~1;
    GERectangulo e, p;
    ASSERT_TRUE(obj.GetExtension(e, 0));
    ASSERT_TRUE(obj.GetRectPantalla(p, 0));
    EXPECT_EQ(render.detalles.back(), 1);
    // Image 6 x 4, hot spot (3, 4), half resolution.
    EXPECT_EQ(p.x, int32_t(float(x) * 2.0f) - (3 << 1));
    // The screen rectangle has the zoom applied. One image pixel covers two screen pixels, so the
    // hot spot (3, 4) counts as (6, 8) and the width 6 as 12.
    EXPECT_EQ(p.y, int32_t(float(y) * 2.0f) - (4 << 1));
    EXPECT_EQ(p.ancho, 12);
    // The extension is measured before the zoom. Image size and hot spot are multiplied by 0.5,
    // giving 3 x 2 and (1, 2) with 1.5 cut to 1, and are then doubled back to full resolution: 6 x
    // 4 with an offset of (2, 4).
    EXPECT_EQ(e.x, x - (1 << 1));
    EXPECT_EQ(e.y, y - (2 << 1));
    EXPECT_EQ(e.ancho, 3 << 1);
    EXPECT_EQ(e.alto, 2 << 1);
}

TEST_F(ObjetoAnimCache, UnHijoNoRenderizaSoloYLaRaizLoHaceTodo) {
    GEAnimacion3d animHijo;
    animHijo.params = Params();
    GEObjetoAnimCache hijo;
    ASSERT_EQ(hijo.Init(), 0);
    hijo.SetModelo(&animHijo);
    GEObjeto3D datos;
    ASSERT_TRUE(obj.AddHijo(&datos, &hijo));
    // Once attached, the child draws nothing by itself; its picture is part of the single render
    // made for the root.
    EXPECT_FALSE(Cuadro(hijo, 0));
    EXPECT_TRUE(render.raices.empty());
    EXPECT_TRUE(Cuadro(obj, 0));
    ASSERT_EQ(render.raices.size(), 1u);
    EXPECT_EQ(render.raices[0], &obj);
    EXPECT_EQ(obj.GetTotalArbol(), 2);
}

TEST_F(ObjetoAnimCache, HijosHastaOchoYArbolesDeOchoComoMucho) {
    // These die before obj does. Releasing a child takes it out of its parent, so obj is left
    // without pointers to them.
    GEObjetoAnimCache hijos[9];
    GEObjeto3D datos[9];
    for (auto& h : hijos) ASSERT_EQ(h.Init(), 0);
    // Seven children make a tree of eight; the eighth child would overflow the render places.
    for (int i = 0; i < 7; i++) ASSERT_TRUE(obj.AddHijo(&datos[i], &hijos[i])) << i;
    // The total includes the object itself: the root plus seven children.
    EXPECT_EQ(obj.GetTotalArbol(), 8);
    EXPECT_FALSE(obj.AddHijo(&datos[7], &hijos[7]));
    // A grandchild counts along the whole chain.
    ASSERT_TRUE(obj.QuitaHijo(&hijos[6]));
    ASSERT_TRUE(hijos[0].AddHijo(&datos[6], &hijos[6]));
    EXPECT_EQ(hijos[0].GetTotalArbol(), 2);
    EXPECT_EQ(obj.GetTotalArbol(), 8);
    // hijos[1] has room of its own, but the limit applies to the whole tree up to the root, which
    // is already at eight.
    EXPECT_FALSE(hijos[1].AddHijo(&datos[7], &hijos[7]));
    // Detaching: the last child takes the freed place.
    ASSERT_TRUE(obj.QuitaHijo(&hijos[1]));
    EXPECT_EQ(obj.GetHijo(1), &hijos[5]);
    EXPECT_EQ(obj.GetDatosHijo(1), &datos[5]);
    EXPECT_EQ(obj.GetNumHijos(), 5);
    EXPECT_EQ(hijos[1].GetPadre(), nullptr);
    // The root, its five remaining children and the grandchild under hijos[0].
    EXPECT_EQ(obj.GetTotalArbol(), 7);
    EXPECT_FALSE(obj.QuitaHijo(&hijos[1]));
    EXPECT_FALSE(obj.AddHijo(&datos[0], nullptr));

    // Eight children would need nine render places: the tree limit refuses the eighth already.
    GEObjetoAnimCache raiz;
    ASSERT_EQ(raiz.Init(), 0);
    // Declared after raiz, so the children are released first and detach from a root that still
    // exists.
    std::vector<std::unique_ptr<GEObjetoAnimCache>> sueltos;
    int aceptados = 0;
    for (int i = 0; i < 9; i++) {
        sueltos.push_back(std::make_unique<GEObjetoAnimCache>());
        sueltos.back()->Init();
        aceptados += raiz.AddHijo(nullptr, sueltos.back().get());
    }
    // The root takes one of the eight places, so the eighth and ninth children are both refused.
    EXPECT_EQ(aceptados, 7);
}

TEST_F(ObjetoAnimCache, LiberaCuentaLosVivos) {
    // The fixture's own object is already counted, so the test compares against this value and not
    // against zero.
    const int32_t antes = GEObjetoAnimCache::GetNumVivos();
    {
        GEObjetoAnimCache otro;
        ASSERT_EQ(otro.Init(), 0);
        EXPECT_EQ(GEObjetoAnimCache::GetNumVivos(), antes + 1);
        ASSERT_EQ(otro.Init(), 0); // a second Init releases first
        EXPECT_EQ(GEObjetoAnimCache::GetNumVivos(), antes + 1);
    }
    EXPECT_EQ(GEObjetoAnimCache::GetNumVivos(), antes);
}

TEST_F(ObjetoAnimCache, UnZoomMarcadoInvalidaSoloEnElModoDos) {
    struct Caso {
        int modo;
        size_t renders;
    };
    for (const Caso& c : {Caso{0, 1}, Caso{1, 1}, Caso{2, 2}}) {
        SCOPED_TRACE(c.modo);
        Mueve(obj, c.modo);
        render.raices.clear();
        ASSERT_TRUE(Cuadro(obj, 0));
        ZoomPar z{1, 1.0f, 1.0f};
        const Vec3 pos{40.0f, 20.0f, 0.0f};
        // Same position and angle as Cuadro, so the marked zoom is the only difference. In every
        // mode the slot loses its entry and Dibuja looks it up again: modes 0 and 1 find the
        // picture still valid, mode 2 has to render it anew.
        obj.PreparaVista(0, vista, &pos, 0x10000000u, &z, 0);
        EXPECT_EQ(obj.GetEntradaHueco(0), nullptr);
        EXPECT_TRUE(obj.Dibuja(area, 0, vista, nullptr, 0, 0));
        EXPECT_EQ(render.raices.size(), c.renders);
    }
}

namespace {

// A 2 x 1 image of one colour, hot spot (0, 0).
class RenderColor : public RenderAnimCache {
public:
    bool Renderiza(GEObjetoAnimCache&, const VistaDibujo&, const PeticionRender&, GEBitmapRLE16& imagen) override {
        const uint8_t fila[] = {0, 0, 2, 0x34, 0x12, 0x34, 0x12, 0};
        if (imagen.Crea(2, 1, int32_t(sizeof fila)) != 0) return false;
        std::memcpy(imagen.datos, fila, sizeof fila);
        // The image has a single row, and its data begins at the start of the buffer.
        imagen.SetOffsetFila(0, 0);
        return true;
    }
};

} // namespace

// The first frame at x = 4 draws the image, the second captures what is under it, and moving to x
// = 10 leaves the trail at x = 4. Its pixel is a mix, neither the background 0 nor the full colour
// 0x1234. Changing the view origin counts as a scroll and drops the trail.
TEST_F(ObjetoAnimCache, ElRastroSiguePorDetrasConLaVistaQuieta) {
    RenderColor color;
    GEObjetoAnimCache::SetRender(&color);
    LienzoPrueba lienzo(32, 8);
    obj.Avanza();
    ASSERT_TRUE(obj.TieneRastro());
    // The origin is subtracted from the projected point, so y = 0 lands on row 4. With otro, x =
    // 12 is drawn at column 11 and the old column 4 moves to column 3.
    const Vec2 origen{0.0f, -4.0f}, otro{1.0f, -4.0f};
    // The view's projection puts (x, y, 0) at (x, 0).
    auto cuadro = [&](float x, const Vec2& o) {
        // Without this the picture of the previous frame would still be on the canvas and could be
        // taken for a trail.
        for (int32_t i = 0; i < 32; i++) lienzo.Pon(i, 4, 0); // the view repaints its background
        ZoomPar z{0, 1.0f, 1.0f};
        const Vec3 pos{x, 0.0f, 0.0f};
        obj.PreparaVista(0, vista, &pos, 0, &z, 0);
        // A failed assertion here leaves only the lambda; the test itself goes on with its next
        // step.
        ASSERT_TRUE(obj.Dibuja(lienzo.area, 0, vista, &o, 0, 0));
        obj.DibujaMascara(lienzo.area, 0, vista, &o, nullptr);
    };
    cuadro(4.0f, origen);
    EXPECT_EQ(lienzo.Pixel(4, 4), 0x1234);
    cuadro(4.0f, origen); // captures what lies under the image
    cuadro(10.0f, origen);
    EXPECT_EQ(lienzo.Pixel(10, 4), 0x1234);
    const uint16_t rastro = lienzo.Pixel(4, 4);
    EXPECT_NE(rastro, 0);
    EXPECT_NE(rastro, 0x1234);
    // Any scroll drops the trail.
    cuadro(12.0f, otro);
    EXPECT_EQ(lienzo.Pixel(3, 4), 0);
    EXPECT_EQ(lienzo.Pixel(11, 4), 0x1234);
    obj.Retrocede();
    EXPECT_FALSE(obj.TieneRastro());
}

// A value on the object is the weight its picture is blended with over what lies under it: 32
// draws it as it is, 0 leaves the background, 16 gives each channel halfway.
TEST_F(ObjetoAnimCache, ConValorLaImagenSeMezclaConElFondo) {
    RenderColor color;
    GEObjetoAnimCache::SetRender(&color);
    const Vec2 origen{0.0f, -4.0f};
    const struct {
        // Having no value differs from a value of 0: without one the image is drawn solid, with 0
        // it is not seen at all.
        bool conValor;
        int32_t valor;
        // For weight 16, with 5, 6 and 5 bits per channel, 0x1234 is (2, 17, 20) and white is (31,
        // 63, 31). Halfway, with fractions cut, is (16, 40, 25), which packs to 0x8519.
        uint16_t esperado;
    } casos[] = {{false, 0, 0x1234}, {true, 32, 0x1234}, {true, 16, 0x8519}, {true, 0, 0xFFFF}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conValor ? c.valor : -1);
        if (c.conValor)
            obj.SetValor(c.valor);
        else
            obj.QuitaValor();
        // A fresh white canvas for each case, since blending over the previous result would change
        // the expected colours.
        LienzoPrueba lienzo(16, 8, 0xFFFF);
        ZoomPar z{0, 1.0f, 1.0f};
        const Vec3 pos{4.0f, 0.0f, 0.0f};
        obj.PreparaVista(0, vista, &pos, 0, &z, 0);
        ASSERT_TRUE(obj.Dibuja(lienzo.area, 0, vista, &origen, 0, 0));
        obj.DibujaMascara(lienzo.area, 0, vista, &origen, nullptr);
        EXPECT_EQ(lienzo.Pixel(4, 4), c.esperado);
        EXPECT_EQ(lienzo.Pixel(5, 4), c.esperado);
        // The image is two pixels wide, so the third column must keep the background.
        EXPECT_EQ(lienzo.Pixel(6, 4), 0xFFFF);
    }
}

namespace {

// The demo figure loaded three times over, for a root and two children.
class ArbolAnimCache : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> b = EscribeModelo(ModeloDemo("1060"));
        // The file has to exist before Carga below reads it. ft is the first member, so its
        // directory outlives the objects loaded from it.
        ASSERT_TRUE(EscribeFicheroDatos(ft.Dir().Ruta() + "/DATA/ANIMS/ABI/MUNECO.ABI", b.data(), b.size()));
        ASSERT_EQ(datos.Carga("DATA\\ANIMS\\ABI\\MUNECO.ABI", 0), 0);
        for (int i = 0; i < 3; i++) {
            anims[i].Init(&datos);
            anims[i].params.filaObjeto = 0;
            anims[i].params.filaSombra = 1;
            ASSERT_EQ(objs[i].Init(), 0);
            objs[i].SetModelo(&anims[i]);
            // All three objects start at the same point, so any distance between them comes from
            // the test itself.
            objs[i].posicion = Vec3{40.0f, 30.0f, 0.0f};
        }
        vista.proyeccion = &proy;
    }

    // Asks for a render anchored at the whole pixel where the root projects. The boxes checked
    // below are relative to that point.
    PeticionRender Peticion(int32_t detalle = 0) const {
        Vec2 s;
        proy.Proyecta(s, objs[0].posicion);
        PeticionRender p;
        p.detalle = detalle;
        p.x = std::floor(s.x);
        p.y = std::floor(s.y);
        return p;
    }

    FicherosTemporales ft;
    GEDatosAnimacion3d datos;
    GEAnimacion3d anims[3];
    GEObjetoAnimCache objs[3];
    GEProyeccion proy;
    VistaDibujo vista;
};

} // namespace

TEST_F(ArbolAnimCache, CadaObjetoEnSuLugarYLaCajaLosCubreATodos) {
    GEObjetoAnimCache &raiz = objs[0], &oculto = objs[1], &hijo = objs[2];
    GEObjeto3D datosOculto, datosHijo;
    datosOculto.flags |= GEObjeto3D::FLAG_OCULTO;
    ASSERT_TRUE(raiz.AddHijo(&datosOculto, &oculto));
    ASSERT_TRUE(raiz.AddHijo(&datosHijo, &hijo));
    raiz.SetModo(3);
    hijo.posicion.x += 20.0f;
    // One static set of buffers serves all objects, and its places follow the order of the tree: 0
    // for the root, then the children.
    BuffersAnimCache* b = GEObjetoAnimCache::GetBuffers();
    ASSERT_NE(b, nullptr);
    // A marker value; if it is still there after the transform, nothing was written to the hidden
    // child's place.
    b->vertices[1].minimo[0] = 12345.0f;

    CajaRender caja;
    raiz.TransformaArbol(vista, Peticion(), caja, false);
    ASSERT_FALSE(caja.vacia);
    // The hidden child only took place 1; the other child went to place 2, 20 units right.
    EXPECT_EQ(b->vertices[1].minimo[0], 12345.0f);
    EXPECT_NEAR(b->vertices[2].minimo[0] - b->vertices[0].minimo[0], 20.0f, 1e-3f);
    EXPECT_EQ(hijo.modo, 3);
    // The hidden child is skipped altogether, so the root's mode does not reach it either.
    EXPECT_EQ(oculto.modo, 0);
    for (int k = 0; k < 3; k++) {
        EXPECT_LE(caja.minimo[k], b->vertices[0].minimo[k]);
        EXPECT_LE(caja.minimo[k], b->sombras[0].minimo[k]);
        EXPECT_GE(caja.maximo[k], b->vertices[2].maximo[k]);
    }
    // The visible child stands furthest right, so its body or its shadow must set the right edge
    // exactly, with no margin added.
    EXPECT_EQ(caja.maximo[0], std::fmax(b->vertices[2].maximo[0], b->sombras[2].maximo[0]));
    EXPECT_EQ(anims[0].params.escala, 1.0f);
}

TEST_F(ArbolAnimCache, CajaDeEsferaYDeCuadro) {
    GEObjetoAnimCache& raiz = objs[0];
    GEParametrosDibujo3D& prm = anims[0].params;
    raiz.zoom = 2.0f;
    prm.conEsfera = 1;
    prm.centroEsfera[0] = raiz.posicion.x + 5.0f;
    prm.centroEsfera[1] = raiz.posicion.y;
    prm.centroEsfera[2] = raiz.posicion.z;
    prm.radioEsfera = 10;
    CajaRender caja;
    // Starts as true so that the check below proves CalculaCaja writes it.
    bool cortado = true;
    // Half detail at zoom 2: scale 1, the box 11 each side of the centre's offset.
    ASSERT_TRUE(raiz.CalculaCaja(vista, Peticion(1), caja, cortado));
    EXPECT_FALSE(cortado);
    EXPECT_FLOAT_EQ(caja.minimo[0], 5.0f - 11.0f);
    EXPECT_FLOAT_EQ(caja.maximo[0], 5.0f + 11.0f);
    EXPECT_FLOAT_EQ(caja.maximo[2] - caja.minimo[2], 22.0f);
    // The root's bounds merge into a box that came from the volume.
    raiz.TransformaArbol(vista, Peticion(1), caja, true);
    EXPECT_LE(caja.minimo[0], 5.0f - 11.0f);

    // A quad culls exactly when it faces away: the same corners in the other order.
    prm.conEsfera = 0;
    prm.conCuadro = 1;
    const float esquinas[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    int cortados = 0;
    // Runs through both windings and only asks that one of them be culled, without fixing which.
    // The box is filled in either way, even when the call returns false.
    for (bool alReves : {false, true}) {
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 3; k++) prm.cuadro[alReves ? 3 - i : i][k] = esquinas[i][k] + (k == 0 ? 40.0f : 0.0f);
        CajaRender c;
        const bool deFrente = raiz.CalculaCaja(vista, Peticion(), c, cortado);
        EXPECT_EQ(deFrente, !cortado);
        EXPECT_FALSE(c.vacia);
        cortados += cortado;
    }
    EXPECT_EQ(cortados, 1);
}

// Releasing the middle object cuts both links: the root loses the whole branch, so its total drops
// from 3 to 1, and the grandchild is left without a parent.
TEST_F(ObjetoAnimCache, LiberarDesenganchaPadreEHijos) {
    auto hijo = std::make_unique<GEObjetoAnimCache>();
    auto nieto = std::make_unique<GEObjetoAnimCache>();
    ASSERT_EQ(hijo->Init(), 0);
    ASSERT_EQ(nieto->Init(), 0);
    ASSERT_TRUE(obj.AddHijo(nullptr, hijo.get()));
    ASSERT_TRUE(hijo->AddHijo(nullptr, nieto.get()));
    EXPECT_EQ(obj.GetTotalArbol(), 3);
    hijo.reset();
    EXPECT_EQ(obj.GetNumHijos(), 0);
    EXPECT_EQ(obj.GetTotalArbol(), 1);
    EXPECT_EQ(nieto->GetPadre(), nullptr);
    // The orphan attaches elsewhere without walking a released chain.
    EXPECT_TRUE(obj.AddHijo(nullptr, nieto.get()));
}
