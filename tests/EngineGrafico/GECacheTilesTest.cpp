// The view tile cache: window sizes and motion, readiness, invalidated tiles, every drawing path
// against a reference decode of the file, the 50% blend, the state map and the demo end to end.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVista.h"
#include "EntornoEscena.h"
#include "EntornoTiles.h"
#include "EntornoVista.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "LibreriaGrafica/PromedioRGB565.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

// The tests sit in the helpers' namespace: a using directive would reach the next files of a unity batch.
namespace tiles_prueba {

namespace {

// Not zero, so a pixel left untouched can be told from one painted black.
constexpr uint16_t kFondo = 0x1234;

// A 16-bit surface filled with kFondo (0x1234), and its area.
using vista_prueba::Lienzo;

// One file, a loader without a thread and a cache over it; Frame moves the view and serves it.
class Cache : public testing::Test {
protected:
    // The order matters: the cache refuses a loader that has not had Init. The bytes are kept in
    // fichero so that a test can decode the same file as its reference.
    void Carga(const std::vector<uint8_t>& f, int32_t w = 320, int32_t h = 240) {
        fichero = f;
        ASSERT_TRUE(cargador.Init());
        ASSERT_TRUE(cargador.AddFichero(0, Escribe(dir, "C.FCD", f).c_str(), nullptr));
        ASSERT_TRUE(cache.Init(&cargador, w, h, 1));
    }
    // Goes through one frame by hand: choose the source, update the window, which fills the
    // request lists, then queue the cache and let the loader read. With servir false it stops
    // after the lists are filled, so a test can inspect them or the state of tiles not yet read.
    void Frame(float x, float y, float escala = 1.0f, int pv = 0, bool servir = true) {
        ASSERT_TRUE(cache.SetFuente(0, pv, escala, false));
        // Stands in for a drawing; with peticiones at 0 the update asks for no tiles.
        cache.peticiones = 1;
        ASSERT_TRUE(cache.Update(x, y, false));
        if (!servir) return;
        ASSERT_TRUE(cargador.AddClave(&cache));
        ASSERT_TRUE(cargador.Update(0));
    }
    DirTemporal dir;
    std::vector<uint8_t> fichero;
    // Declared before the cache, which holds a pointer to it, so the cache is destroyed first.
    GECargadorDinamicoDirecto cargador;
    GECacheTiles cache;
};

// Wraps one image as a file with a single viewpoint and a single level, which is entry (0, 0) in
// the calls below.
FicheroTilesEscrito Una(ImagenTilesEscrita im) {
    FicheroTilesEscrito f;
    f.puntosVista.push_back({std::move(im)});
    return f;
}

} // namespace

TEST(GECacheTiles, TamanosDeLaVentana) {
    DirTemporal dir;
    GECargadorDinamicoDirecto c;
    ASSERT_TRUE(c.Init());
    struct Caso {
        int32_t ancho, alto, factor, columnasVista, filasVista, maxColumnas, maxFilas;
    };
    // The view needs its size in 64-pixel tiles, rounded up, plus one for a partly scrolled tile:
    // 640 gives 10 + 1 = 11 and 480 gives 8 + 1 = 9. Factor 1 adds two more each way, larger
    // factors multiply, and columns stop at 24, so 33 becomes 24 while 27 rows remain.
    const Caso casos[] = {
        {640, 480, 1, 11, 9, 13, 11}, {640, 480, 2, 11, 9, 22, 18}, {640, 480, 3, 11, 9, 24, 27}, // columns cut to 24
        {1, 1, 1, 2, 2, 4, 4},        {3000, 64, 1, 48, 2, 24, 4},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.ancho << "x" << k.alto << " factor " << k.factor);
        GECacheTiles t;
        ASSERT_TRUE(t.Init(&c, k.ancho, k.alto, k.factor));
        EXPECT_EQ(t.columnasVista, k.columnasVista);
        EXPECT_EQ(t.filasVista, k.filasVista);
        EXPECT_EQ(t.maxColumnas, k.maxColumnas);
        EXPECT_EQ(t.maxFilas, k.maxFilas);
        EXPECT_EQ(t.numBloques, k.maxColumnas * k.maxFilas);
    }
    // The same object is refused three times and then accepted, so a failed Init does not prevent
    // a later good one.
    GECacheTiles t;
    EXPECT_FALSE(t.Init(&c, 0, 480, 1));
    EXPECT_FALSE(t.Init(nullptr, 640, 480, 1));
    GECargadorDinamicoDirecto sinIniciar;
    EXPECT_FALSE(t.Init(&sinIniciar, 640, 480, 1));
    ASSERT_TRUE(t.Init(&c, 640, 480, 1));
    EXPECT_TRUE(t.Redimensiona(640, 480, 0));
    EXPECT_FALSE(t.Redimensiona(0, 480, 0));
    EXPECT_TRUE(t.Redimensiona(800, 600, 0));
    // 800 needs 13 + 1 + 2 = 16 columns and 600 needs 10 + 1 + 2 = 13 rows. The refused width of 0
    // just before did not spoil the cache.
    EXPECT_EQ(t.numBloques, 16 * 13);
}

TEST_F(Cache, MoverAIzquierdaEnsanchaLaVentanaYNoPideLoQueTiene) {
    Carga(EscribeFicheroTiles(Una(Patron(1280, 640))));
    Frame(672.0f, 320.0f);
    // Repeating the position makes the motion zero, so the width saved below is that of a window
    // at rest.
    Frame(672.0f, 320.0f);
    ASSERT_TRUE(cache.IsPreparada());
    const int32_t quieta = cache.columnasVentana;
    // Not served, so that the lists can be read. x = 672 lies in column 10 (672 / 64 = 10.5), and
    // so does 671; the step of -1 adds column 9 on the left.
    Frame(671.0f, 320.0f, 1.0f, 0, false);
    EXPECT_EQ(cache.dx, -1);
    EXPECT_EQ(cache.columnasVentana, quieta + 1);
    // Only the new column on the left is asked for, as motion margin.
    EXPECT_TRUE(cache.listas[GECacheTiles::LISTA_VISIBLES].empty());
    ASSERT_FALSE(cache.listas[GECacheTiles::LISTA_MARGEN].empty());
    for (uint16_t b : cache.listas[GECacheTiles::LISTA_MARGEN]) {
        EXPECT_EQ(cache.GetEstado(b)->columna.load(), 9);
        EXPECT_EQ(cache.GetEstado(b)->GetEstado(), GECacheTiles::ESTADO_MARGEN);
    }
    ASSERT_TRUE(cargador.AddClave(&cache));
    ASSERT_TRUE(cargador.Update(0));
    // Still moving left, so the window still reaches for column 9, which the loader has just read.
    Frame(670.0f, 320.0f, 1.0f, 0, false);
    for (const auto& l : cache.listas) EXPECT_TRUE(l.empty()) << "nothing new once cached";
}

TEST_F(Cache, CeldaSinTileCuentaComoLista) {
    std::vector<uint8_t> f = EscribeFicheroTiles(Una(Patron(192, 128)));
    // The grid starts 20 bytes into the entry and takes two bytes per cell, so bytes 2 and 3
    // belong to the second cell of the first row.
    size_t rejilla = OffsetEntrada(f, 0, 0) + 20;
    f[rejilla + 2] = f[rejilla + 3] = 0xFF; // cell (1, 0) has no tile
    Carga(f);
    Frame(0.0f, 0.0f, 1.0f, 0, false);
    EXPECT_FALSE(cache.IsPreparada()) << "requested, not read yet";
    ASSERT_TRUE(cargador.AddClave(&cache));
    ASSERT_TRUE(cargador.Update(0));
    EXPECT_EQ(cache.GetCelda(1, 0), kSinTile);
    EXPECT_TRUE(cache.IsPreparada());
    // Ready does not imply a tile: the cell counts as ready while GetTileListo returns null, so
    // callers must check the pointer.
    EXPECT_TRUE(cache.EsTileListo(1, 0));
    EXPECT_EQ(cache.GetTileListo(1, 0), nullptr);
    EXPECT_NE(cache.GetTileListo(0, 0), nullptr);
    EXPECT_TRUE(cache.PidePreparacion(2));
}

// A view not drawn yet asks for nothing; asked to prepare the level it shows, the cache has the
// loader read its tiles at the loader's next update. The file's other level, a level it lacks or
// none ask for nothing, and every answer is yes: a level still loading is no failure.
TEST_F(Cache, PrepararElNivelMostradoPideSusTiles) {
    ImagenTilesEscrita detalle = Patron(192, 128), lejos = Patron(96, 64);
    lejos.nivel = 2;
    FicheroTilesEscrito f;
    f.puntosVista.push_back({detalle, lejos});
    Carga(EscribeFicheroTiles(f));
    ASSERT_TRUE(cache.SetFuente(0, 0, 1.0f, false));
    ASSERT_EQ(cache.GetNivel(), 0);
    // Takes the place of a view that has not been drawn, the opposite of what Frame sets.
    cache.peticiones = 0;
    ASSERT_TRUE(cache.Update(0.0f, 0.0f, false));
    ASSERT_TRUE(cargador.Update(0));
    EXPECT_FALSE(cache.IsPreparada()) << "nothing asked for before a drawing";
    // Level 0, the one shown, has to come last: once its tiles are read the cache stays ready, and
    // the cases expecting false could no longer hold.
    const struct {
        int32_t nivel;
        bool lista;
    } casos[] = {{2, false}, {4, false}, {-1, false}, {0, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nivel);
        EXPECT_TRUE(cache.PidePreparacion(c.nivel));
        // There is no AddClave here, so the tiles can be read only if PidePreparacion queued the
        // cache itself.
        ASSERT_TRUE(cargador.Update(0));
        EXPECT_EQ(cache.IsPreparada(), c.lista);
    }
    // Asking again queues nothing twice.
    EXPECT_TRUE(cache.PidePreparacion(0));
    for (const auto& l : cache.listas) EXPECT_TRUE(l.empty());
    ASSERT_TRUE(cargador.Update(0));
    // A cache without Init is the case that does get a no.
    GECacheTiles sinIniciar;
    EXPECT_FALSE(sinIniciar.PidePreparacion(0));
}

TEST_F(Cache, TileInvalidadoSeLeeDeNuevoConSuSustitucion) {
    ImagenTilesEscrita im = Patron(192, 128);
    // Replacement 7 covers tile (1, 1) with one plain 64 x 64 colour, so a single pixel is enough
    // to recognise it.
    im.sustituciones.push_back({7, 1, 1, Plano(64, 64, Rgb(250, 250, 0)).rgb});
    Carga(EscribeFicheroTiles(Una(im)));
    Frame(0.0f, 0.0f);
    ASSERT_TRUE(cache.IsPreparada());
    const uint16_t bloque = cache.GetCelda(1, 1);
    ASSERT_NE(bloque, kSinTile);
    // Another viewpoint or level changes nothing.
    cache.InvalidaTile(1, 0, 1, 1);
    cache.InvalidaTile(0, 1, 1, 1);
    EXPECT_EQ(cache.GetCelda(1, 1), bloque);
    EXPECT_TRUE(cache.IsPreparada());

    // The view passes a changed tile to its cache.
    GEEscena escena;
    escena.cargador = &cargador;
    GEVista* v = escena.CreaVista();
    ASSERT_NE(v, nullptr);
    v->SetPuntoVista(nullptr);
    ASSERT_NE(v->cache, nullptr);
    // With no cache and conCache at 0 the view has no tiles to wait for, so it must report itself
    // ready.
    v->cache.reset();
    v->conCache = 0;
    EXPECT_TRUE(v->IsPreparada()) << "a view without a tile cache";

    // The replacement is applied before the tile is invalidated, so the next read finds the new
    // content; invalidating only frees the block and marks the cell for reading.
    cargador.AplicaSustitucion(0, 7);
    cache.InvalidaTile(0, 0, 1, 1);
    // The cell holds the same value as one that has no tile in the file, but here the cache is not
    // ready. The cell value alone does not tell the two apart.
    EXPECT_EQ(cache.GetCelda(1, 1), kSinTile);
    EXPECT_EQ(cache.GetEstado(bloque)->GetEstado(), GECacheTiles::ESTADO_LIBRE);
    EXPECT_FALSE(cache.IsPreparada());
    Frame(0.0f, 0.0f);
    ASSERT_TRUE(cache.IsPreparada());
    Lienzo l(192, 128);
    cache.Draw(&l.area, 0.0f, 0.0f, 0);
    uint32_t ancho, alto;
    fichero = EscribeFicheroTiles(Una(im));
    // Decoded from the file without the replacement applied, so it gives the picture as it was
    // before.
    std::vector<uint16_t> antes = Referencia(fichero, 0, 0, ancho, alto);
    GEColoresYCbCr* colores = cargador.GetColores(0);
    // (100, 100) lies in tile (1, 1), which spans 64 to 127 both ways; (64, 64) is that tile's
    // first corner and (10, 10) lies in the untouched tile (0, 0).
    uint16_t amarillo = l.Pixel(100, 100);
    EXPECT_NE(amarillo, antes[100 * 192 + 100]);
    EXPECT_EQ(l.Pixel(64, 64), amarillo) << "the whole tile was replaced";
    EXPECT_EQ(l.Pixel(10, 10), antes[10 * 192 + 10]);
    EXPECT_NE(colores, nullptr);
}

TEST(PromedioRGB565, MediaPorCanalRedondeadaAbajo) {
    struct Caso {
        uint16_t d, s, esperado;
    };
    // Each channel is averaged by itself and the half dropped. For 0xF800 and 0x0800 the reds 31
    // and 1 give 16, which is 0x8000; for 0xFFFF and 0 the channels 31, 63, 31 give 15, 31, 15,
    // which is 0x7BEF.
    const Caso casos[] = {
        {0xFFFF, 0x0000, 0x7BEF}, {0xF800, 0x0800, 0x8000}, {0x001F, 0x0001, 0x0010},
        {0x07E0, 0x0020, 0x0400}, {0x1234, 0x1234, 0x1234}, {0x0001, 0x0000, 0x0000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(PromedioRGB565(c.d, c.s), c.esperado);
        EXPECT_EQ(PromedioRGB565(c.s, c.d), c.esperado);
    }
    // Fixed seeds and unsigned arithmetic that wraps make the 1000 pairs the same on each run.
    uint32_t a = 12345, b = 987654321;
    for (int k = 0; k < 1000; k++) {
        a = a * 1664525u + 1013904223u;
        b = b * 22695477u + 1u;
        // Averages two pixels packed in 32 bits; comparing each half with the single version shows
        // that no bit carries from one pixel into the other.
        uint32_t p = PromedioRGB565Doble(a, b);
        ASSERT_EQ(uint16_t(p), PromedioRGB565(uint16_t(a), uint16_t(b)));
        ASSERT_EQ(uint16_t(p >> 16), PromedioRGB565(uint16_t(a >> 16), uint16_t(b >> 16)));
    }
}

TEST_F(Cache, CadaCaminoDeDibujoSegunLaReferencia) {
    Carga(EscribeFicheroTiles(Una(Patron(200, 150))), 640, 480); // the whole picture in view at x2
    uint32_t W, H;
    const std::vector<uint16_t> ref = Referencia(fichero, 0, 0, W, H);
    auto Ref = [&](int64_t x, int64_t y) { return ref[size_t(y) * W + size_t(x)]; };
    constexpr int32_t w = 64, h = 48;
    using Op = bool (GECacheTiles::*)(uint16_t*, int32_t, float, float, int32_t, int32_t, int);
    // One drawing path with its start position and a function telling which picture pixel each
    // buffer pixel should show, so the paths share one checking loop.
    struct Caso {
        const char* nombre;
        Op op;
        float escala, x, y;
        bool mezcla;
        // The level pixel shown at buffer pixel (i, j); x < 0 means untouched.
        std::function<std::pair<int64_t, int64_t>(int32_t, int32_t)> fuente;
    };
    // At 1:1 the source is the start plus the offset; a start of -10 makes the first ten columns
    // negative, and so untouched.
    auto Uno = [](int64_t x0, int64_t y0) {
        return [=](int32_t i, int32_t j) { return std::pair<int64_t, int64_t>{x0 + i, y0 + j}; };
    };
    // Each picture pixel covers two buffer pixels: from 10 << 16 the columns show 10, 10, 11, 11.
    // With the extra 0x8000 of the half-pixel case they show 10, 11, 11, 12.
    auto Doble = [](int64_t x0, int64_t y0) { // 16.16 start, step 0.5
        return [=](int32_t i, int32_t j) {
            return std::pair<int64_t, int64_t>{(x0 + i * 32768) >> 16, (y0 + j * 32768) >> 16};
        };
    };
    const Caso casos[] = {
        {"1:1", &GECacheTiles::PintaNormal, 1.0f, 10.0f, 20.0f, false, Uno(10, 20)},
        {"1:1 blocks", &GECacheTiles::PintaNormalComprimido, 1.0f, 10.0f, 20.0f, false, Uno(10, 20)},
        {"1:1 blend", &GECacheTiles::PintaNormalMezcla, 1.0f, 10.0f, 20.0f, true, Uno(10, 20)},
        {"1:1 x -10", &GECacheTiles::PintaNormal, 1.0f, -10.0f, 0.0f, false, Uno(-10, 0)},
        {"1:1 blocks x -10", &GECacheTiles::PintaNormalComprimido, 1.0f, -10.0f, 0.0f, false, Uno(-10, 0)},
        {"1:1 right edge", &GECacheTiles::PintaNormal, 1.0f, 170.0f, 110.0f, false, Uno(170, 110)},
        {"1:1 blocks, inside blocks", &GECacheTiles::PintaNormalComprimido, 1.0f, 3.0f, 5.0f, false, Uno(3, 5)},
        {"x2", &GECacheTiles::PintaZoom, 2.0f, 10.0f, 20.0f, false, Doble(10 << 16, 20 << 16)},
        {"x2 blend", &GECacheTiles::PintaZoomMezcla, 2.0f, 10.0f, 20.0f, true, Doble(10 << 16, 20 << 16)},
        {"x2 blocks", &GECacheTiles::PintaZoomComprimido, 2.0f, 10.0f, 20.0f, false, Doble(10 << 16, 20 << 16)},
        // Decoded tiles drop the start's fraction; the blocks keep it.
        {"x2 half pixel", &GECacheTiles::PintaZoom, 2.0f, 10.5f, 0.0f, false, Doble(10 << 16, 0)},
        {"x2 blocks half pixel", &GECacheTiles::PintaZoomComprimido, 2.0f, 10.5f, 0.0f, false,
         Doble(10 << 16 | 0x8000, 0)},
        {"x2 past the bottom", &GECacheTiles::PintaZoomComprimido, 2.0f, 150.0f, 130.0f, false,
         Doble(150 << 16, 130 << 16)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The window stays at the origin for each case. The paint calls take their own start,
        // which works because the whole picture is cached at both scales.
        Frame(0.0f, 0.0f, c.escala);
        ASSERT_TRUE(cache.IsPreparada());
        // Refilled for each case, since untouched pixels and blends are both checked against
        // kFondo.
        std::vector<uint16_t> buf(size_t(w) * h, kFondo);
        ASSERT_TRUE((cache.*c.op)(buf.data(), w, c.x, c.y, w, h, 0));
        for (int32_t j = 0; j < h; j++)
            for (int32_t i = 0; i < w; i++) {
                auto [sx, sy] = c.fuente(i, j);
                uint16_t v = buf[size_t(j) * w + size_t(i)];
                // Pixels outside the picture must keep the background: starting at x = 170 in a
                // picture 200 wide, columns 30 to 63 are not painted.
                if (sx < 0 || sy < 0 || sx >= W || sy >= H) {
                    ASSERT_EQ(v, kFondo) << i << "," << j;
                    continue;
                }
                ASSERT_EQ(v, c.mezcla ? PromedioRGB565(kFondo, Ref(sx, sy)) : Ref(sx, sy)) << i << "," << j;
            }
    }
    // Requests that show nothing: empty, or wholly left of and above the picture.
    std::vector<uint16_t> buf(size_t(w) * h, kFondo);
    Frame(0.0f, 0.0f);
    EXPECT_FALSE(cache.PintaNormal(buf.data(), w, 0.0f, 0.0f, 0, 0, 0));
    // The 64 x 48 area ends at x = -37 and y = -53, short of the picture's first pixel.
    EXPECT_FALSE(cache.PintaNormal(buf.data(), w, -100.0f, -100.0f, w, h, 0));
    EXPECT_FALSE(cache.PintaNormal(nullptr, w, 0.0f, 0.0f, w, h, 0));
    EXPECT_FALSE(cache.PintaNormal(buf.data(), 0, 0.0f, 0.0f, w, h, 0));
    // Refused calls must not have written to the buffer either.
    EXPECT_EQ(std::count(buf.begin(), buf.end(), kFondo), w * h);
}

TEST_F(Cache, EscalaEligeElCaminoYLoNoCargadoSaleNegroSoloA1x1) {
    Carga(EscribeFicheroTiles(Una(Patron(320, 240))));
    struct Caso {
        float escala;
        uint16_t noCargado; // what a block not yet read shows
    };
    // The path for unscaled drawing is taken at exactly 1.0; a scale of 1.0001 already leaves
    // unread blocks unpainted.
    for (Caso k : {Caso{0.9f, kFondo}, Caso{1.0f, 0}, Caso{1.0001f, kFondo}}) {
        SCOPED_TRACE(k.escala);
        Lienzo l;
        ASSERT_TRUE(cache.SetFuente(0, 0, k.escala, true)); // every block free again
        Frame(0.0f, 0.0f, k.escala, 0, false);              // requested, not read
        cache.Draw(&l.area, 0.0f, 0.0f, 0);
        EXPECT_EQ(l.Pixel(5, 5), k.noCargado);
        EXPECT_EQ(l.Pixel(319, 239), k.noCargado);
        cache.DrawMezcla(&l.area, 0.0f, 0.0f, 0);
        EXPECT_EQ(l.Pixel(5, 5), k.noCargado) << "blended 1:1 also writes black";
    }
}

TEST_F(Cache, MezclaConYSinTilesDecodificados) {
    Carga(EscribeFicheroTiles(Una(Patron(320, 240))));
    uint32_t W, H;
    const std::vector<uint16_t> ref = Referencia(fichero, 0, 0, W, H);
    Opciones opciones;
    for (bool decodificados : {true, false}) {
        SCOPED_TRACE(decodificados);
        // Has to be set before the tiles are read, as it decides whether blocks get a decoded
        // image; the SetFuente below frees them so that the second round reads again.
        opciones.yuvDescomprimido = decodificados;
        g_Opciones = &opciones;
        cache.SetFuente(0, 0, 1.0f, true);
        Frame(0.0f, 0.0f);
        ASSERT_TRUE(cache.IsPreparada());
        Lienzo l;
        cache.DrawMezcla(&l.area, 0.0f, 0.0f, 0);
        // The global points at a local object, so it is cleared once the drawing is done.
        g_Opciones = nullptr;
        int conImagen = 0;
        for (int32_t b = 0; b < cache.numBloques; b++) conImagen += cache.bloques[size_t(b)].imagen != nullptr;
        // Shows that the option took effect, since both rounds must otherwise produce the same
        // pixels.
        EXPECT_EQ(conImagen > 0, decodificados);
        // Steps of 7 and 5 do not divide 64, so the samples fall at varying places within the
        // tiles.
        for (int32_t y = 0; y < 240; y += 7)
            for (int32_t x = 0; x < 320; x += 5)
                ASSERT_EQ(l.Pixel(x, y), PromedioRGB565(kFondo, ref[size_t(y) * W + size_t(x)])) << x << "," << y;
        EXPECT_EQ(l.Pixel(320, 10), kFondo);
    }
}

TEST_F(Cache, MapaDeEstadosYAjustePunto) {
    // 1024 x 256 makes 16 x 4 tiles, far wider than a 64 x 64 view, so column 15 stays outside the
    // window and has no block.
    Carga(EscribeFicheroTiles(Una(Patron(1024, 256))), 64, 64);
    Frame(0.0f, 0.0f, 1.0f, 0, false);
    Lienzo l(100, 40);
    ASSERT_TRUE(cache.DrawEstados(&l.area, 0, 0));
    EXPECT_EQ(l.Pixel(1, 1), 0xFFE0) << "queued visible";
    // The map gives each tile 4 x 4 pixels, so column 15 begins at x = 60.
    EXPECT_EQ(l.Pixel(4 * 15 + 1, 1), 0xFA1F) << "no block";
    EXPECT_EQ(l.Pixel(2, 2), kFondo) << "an outline";
    ASSERT_TRUE(cargador.AddClave(&cache));
    ASSERT_TRUE(cargador.Update(0));
    ASSERT_TRUE(cache.DrawEstados(&l.area, 0, 0));
    EXPECT_EQ(l.Pixel(1, 1), 0x07E0) << "loaded";
    EXPECT_FALSE(cache.DrawEstados(nullptr, 0, 0));

    float in[2] = {3.3f, 5.9f}, out[2];
    // At scale 1 the point moves to a whole pixel by dropping the fraction, so 5.9 gives 5 and not
    // 6.
    ASSERT_TRUE(cache.AjustaPunto(in, out));
    EXPECT_EQ(out[0], 3.0f);
    EXPECT_EQ(out[1], 5.0f);
    cache.Libera();
    EXPECT_FALSE(cache.AjustaPunto(in, out));
}

TEST(GECacheTiles, LaDemoPorElHiloIgualALaReferencia) {
    DirTemporal dir;
    const std::vector<uint8_t> f = EscribeFicheroTiles(FicheroTilesDemo(2, kLienzoPropioDemo));
    CargadorPrueba cargador;
    ASSERT_TRUE(cargador.CreaCola(GECargadorDinamico::kTamanoColaPartida));
    ASSERT_TRUE(cargador.AddFichero(0, Escribe(dir, "PUERTO1.FCD", f).c_str(), nullptr));
    struct Caso {
        int pv;
        float escala;
        uint32_t entrada;
    };
    // The last case shows viewpoint 1 at half scale, served from its second entry, so the smaller
    // level is compared pixel for pixel.
    for (Caso k : {Caso{0, 1.0f, 0}, Caso{1, 1.0f, 0}, Caso{1, 0.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << "viewpoint " << k.pv << " scale " << k.escala);
        // A new cache for each case, so tiles from the previous one cannot make it ready.
        GECacheTiles cache;
        ASSERT_TRUE(cache.Init(&cargador, 640, 480, 1));
        Lienzo l;
        int frames = 0;
        // Each pass is a whole frame as the game side would run it, repeated until the tiles have
        // arrived. Unlike Frame, it does not set peticiones by hand.
        ASSERT_TRUE(EsperaHasta([&] {
            frames++;
            cargador.AddClave(&cache);
            cache.SetFuente(0, k.pv, k.escala, false);
            cache.Update(0.0f, 0.0f, true);
            cargador.Update(0);
            cache.Draw(&l.area, 0.0f, 0.0f, 0);
            return cache.IsPreparada();
        }));
        EXPECT_GE(frames, 2) << "the first frame only asks";
        // The last tiles may arrive between the draw inside the loop and the readiness check, so
        // the view is drawn again before comparing.
        cache.Draw(&l.area, 0.0f, 0.0f, 0);
        uint32_t W, H;
        const std::vector<uint16_t> ref = Referencia(f, uint32_t(k.pv), k.entrada, W, H);
        // Confirms that the reference comes from the level that matches the scale.
        ASSERT_EQ(W, uint32_t(float(kLienzoPropioDemo.ancho) * k.escala));
        // The part of the map the 640 x 480 view shows.
        const uint32_t w = std::min(W, 640u), h = std::min(H, 480u);
        std::vector<uint16_t> visto;
        for (uint32_t y = 0; y < h; y++)
            for (uint32_t x = 0; x < w; x++) {
                ASSERT_EQ(l.Pixel(int32_t(x), int32_t(y)), ref[y * W + x]) << x << "," << y;
                visto.push_back(ref[y * W + x]);
            }
        // Rows are packed with a stride of w, the order in which visto was collected, so the two
        // vectors can be compared whole.
        std::vector<uint16_t> buf(size_t(w) * h, kFondo);
        ASSERT_TRUE(cache.PintaNormalComprimido(buf.data(), int32_t(w), 0.0f, 0.0f, int32_t(w), int32_t(h), 0));
        EXPECT_EQ(buf, visto);
    }
}

} // namespace tiles_prueba
