// The 3D background: both file forms, refused files, blocks and their masks, and the demo
// background drawn by a view of a scene with cameras against a reference picture.
#include "EngineGrafico/GEFondo3D.h"

#include "ConstructorDatos/EscritorFondo3D.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/GEBufferFondo.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVista.h"
#include "EntornoEscena.h"
#include "EntornoVista.h"
#include "LibreriaGrafica/GEInfoMaterial.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/ImagenesFichero.h"
#include "comun/FicheroMemoria.h"
#include "comun/FicherosTemporales.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

// The tests sit in the helpers' namespace: a using directive would reach the next files of a unity batch.
namespace vista_prueba {

namespace {

// Writes the description to memory and reads it back, returning the reader's code: 0 when loaded,
// another value when refused.
int Lee(GEFondo3D& f, const FondoEscrito& e) {
    FicheroMemoria m(EscribeFondo3D(e));
    return f.Lee(&m, nullptr, 1.0f);
}

// The demo's box cut into blocks of one polygon each after the ground: Suelo, Tapa, Lado0-3.
FondoEscrito FondoPorCaras() {
    // Block i holds just polygon i, because the end of its range is exclusive. Its position is 10
    // * i along x, which the nearest-block test relies on. Hiding a block thus removes exactly one
    // face.
    FondoEscrito f = FondoDemo();
    f.bloques.clear();
    const char* nombres[] = {"Suelo", "Tapa", "Lado0", "Lado1", "Lado2", "Lado3"};
    for (uint16_t i = 0; i < 6; i++)
        f.bloques.push_back({nombres[i], float(i) * 10.0f, 0.0f, 0.0f, i, uint16_t(i + 1)});
    return f;
}

// Looking straight down, the world origin at (64, 64) of a 128 x 128 buffer.
GEProyeccion DesdeArriba() {
    GEProyeccion p;
    // The point is where the world origin lands on the screen. The height of a vertex does not
    // move it in this view, so the lid lies straight over the ground.
    p.InitPunto(0, ANGULO_90, Vec2{64.0f, 64.0f});
    return p;
}

// Turned 30 degrees and tilted 40: the +x and -y sides face the viewer, the others turn away.
GEProyeccion Inclinada() {
    GEProyeccion p;
    p.InitPunto(GradosAAngulo(30.0), ANGULO_40, Vec2{64.0f, 64.0f});
    return p;
}

} // namespace

// The form without blocks gets a single one named Base that covers all six polygons, so later code
// can work with blocks in either form.
TEST(GEFondo3D, NibmTieneUnSoloBloqueBase) {
    FondoEscrito e = FondoDemo();
    e.compacto = false;
    e.bloques.clear();
    GEFondo3D f;
    ASSERT_EQ(Lee(f, e), 0);
    ASSERT_EQ(f.GetNumBloques(), 1u);
    EXPECT_STREQ(f.GetBloque(0).nombre, "Base");
    EXPECT_EQ(f.GetBloque(0).primero, 0);
    EXPECT_EQ(f.GetBloque(0).fin, 6);
    // Names are matched without regard to case, and an unknown name gives -1.
    EXPECT_EQ(f.FindBloque("base"), 0);
    EXPECT_EQ(f.FindBloque("Caja"), -1);
    EXPECT_EQ(f.GetNumVertices(), 12u);
    EXPECT_EQ(f.GetMateriales().GetNumMateriales(), 1);
    EXPECT_TRUE(f.GetMateriales().IsBandas()) << "the background draws from the band layout";
    EXPECT_EQ(f.GetPools().indices.capacidad, 24) << "trimmed after reading";
}

// The lookups are first tried on an empty background, where both must answer -1 and not touch
// blocks that do not exist.
TEST(GEFondo3D, BloquesDelFicheroYBloqueMasCercano) {
    GEFondo3D f;
    EXPECT_EQ(f.FindBloque("Suelo"), -1) << "nothing loaded";
    EXPECT_EQ(f.BloqueMasCercano(0, 0, 0), -1);
    ASSERT_EQ(Lee(f, FondoPorCaras()), 0);
    EXPECT_EQ(f.FindBloque("LADO2"), 4);
    // Blocks stand at x = 0, 10, 20 and so on. From 26 the distances are 6 to block 2 and 4 to
    // block 3; from 25 both are 5.
    EXPECT_EQ(f.BloqueMasCercano(26.0f, 0.0f, 0.0f), 3);
    EXPECT_EQ(f.BloqueMasCercano(25.0f, 0.0f, 0.0f), 2) << "a tie goes to the lower index";
    // After loading, every block is visible and none is in the first pass. Each mask is an array
    // of 32-bit words, with block 32 starting the second.
    EXPECT_EQ(f.visibles[0], ~0u);
    EXPECT_EQ(f.primeraPasada[1], 0u);
}

// The description is built again before each change so that a case carries one difference. Two
// cases are accepted on purpose: 63 blocks mark the limit, and skipped words are allowed.
TEST(GEFondo3D, FicherosRechazados) {
    struct Caso {
        const char* que;
        FondoEscrito f;
        int esperado;
    };
    std::vector<Caso> casos;
    FondoEscrito e = FondoDemo();
    e.bloques.assign(64, BloqueFondoEscrito{"B", 0, 0, 0, 0, 1});
    casos.push_back({"64 blocks", e, 1});
    e = FondoDemo();
    e.bloques.assign(63, BloqueFondoEscrito{"B", 0, 0, 0, 0, 1});
    casos.push_back({"63 blocks", e, 0});
    e = FondoDemo();
    e.texturas[0].ancho = 100;
    casos.push_back({"100 x 64 texture", e, 1});
    e = FondoDemo();
    // The demo has 12 vertices, numbered 0 to 11, so 12 is the first index outside. The material,
    // 1 of a single texture, and the block end, 7 of 6 polygons, test their limits in the same
    // way.
    e.poligonos[1].vertices[2].indice = 12;
    casos.push_back({"vertex index past V", e, 1});
    e = FondoDemo();
    e.poligonos[3].material = 1;
    casos.push_back({"material past T", e, 1});
    e = FondoDemo();
    e.bloques[1].fin = 7;
    casos.push_back({"block past P", e, 1});
    e = FondoDemo();
    e.vertices[4] = std::numeric_limits<float>::infinity();
    casos.push_back({"a vertex that is not finite", e, 1});
    e = FondoDemo();
    e.texturas[0].saltados = 3;
    casos.push_back({"skipped words", e, 0});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        GEFondo3D f;
        EXPECT_EQ(Lee(f, c.f), c.esperado);
        // A refused background must also say that it is not loaded, so callers may trust either
        // answer.
        EXPECT_EQ(f.IsCargado(), c.esperado == 0);
    }
    GEFondo3D f;
    // A complete but unknown tag gives 1, while a file that ends inside the tag gives 5, so bad
    // contents and missing bytes can be told apart.
    FicheroMemoria tag(std::vector<uint8_t>{'2', 'I', 'B', 'M', 0, 0, 0, 0});
    EXPECT_EQ(f.Lee(&tag, nullptr, 1.0f), 1);
    FicheroMemoria corto(std::vector<uint8_t>{'1', 'I'});
    EXPECT_EQ(f.Lee(&corto, nullptr, 1.0f), 5);
}

TEST(GEFondo3D, SoloTexturasDePotenciasDeDosLleganALasBandas) {
    // The background's textures are the only ones drawn from the band layout, whose writers step
    // packed coordinates that wrap by masking at every step: a size that is not a power of two
    // would wrap elsewhere than at its edge, and a height over 8 that is not a multiple of 8 would
    // read the rows of its last band past the texture. Such sizes never load (heights of 1, 2 and
    // 4 do, kept 8 rows high).
    struct Caso {
        uint32_t ancho, alto;
        bool carga;
    };
    // 256 x 24 is a whole number of bands and is still refused, since 24 is not a power of two. 32
    // x 0 covers the empty texture.
    const Caso casos[] = {{48, 32, false}, {32, 12, false}, {48, 12, false}, {12, 256, false}, {256, 24, false},
                          {32, 3, false},  {32, 6, false},  {32, 0, false},  {32, 8, true},    {256, 256, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << "x" << c.alto);
        FondoEscrito e = FondoDemo();
        e.texturas[0].ancho = c.ancho;
        e.texturas[0].alto = c.alto;
        // The texels always match the declared size, so a refusal comes from the size and not from
        // missing data.
        e.texturas[0].texeles.assign(size_t(c.ancho) * c.alto, 7);
        GEFondo3D f;
        EXPECT_EQ(Lee(f, e), c.carga ? 0 : 1);
        EXPECT_EQ(f.IsCargado(), c.carga);
        if (!c.carga) continue;
        const GEInfoMaterial* m = f.GetMateriales().GetMaterial(0);
        ASSERT_NE(m, nullptr);
        // Compares the whole flag word, so any other flag set by the loader would fail too.
        EXPECT_EQ(m->flags, uint32_t(GEInfoMaterial::FLAG_BANDAS));
        EXPECT_EQ(m->ancho, c.ancho);
        EXPECT_EQ(m->alto, c.alto);
    }
}

// Draws two quads and predicts the colour at each texel centre. The neighbour is checked as well,
// because it would be damaged if the short texture took more or fewer rows than a whole band.
TEST(GEFondo3D, TexturasDeMenosDeOchoFilasSeRepitenHastaUnaBanda) {
    // A texture shorter than a band wraps at its own height and the texture placed after it on the
    // page starts on a whole band. Two ground quads seen from above, the short texture on the west
    // one and a 16 x 16 one on the east one, each spanning texels -8 to 8 across and -7 to 7 down:
    // every texel centre inside them shows the texel of the coordinates wrapped at the size.
    struct Caso {
        uint32_t ancho, alto;
    };
    const Caso casos[] = {{32, 4}, {256, 2}, {8, 1}, {32, 8}};
    auto Textura = [](uint32_t w, uint32_t h, uint32_t paso) {
        TexturaFondoEscrita t;
        t.ancho = w;
        t.alto = h;
        // Red keeps the low five bits of the index and green the high three, so all 256 colours
        // stay distinct in 565. Comparing colours is then the same as comparing texels.
        for (uint32_t i = 0; i < 256; i++)
            t.paleta.insert(t.paleta.end(), {uint8_t((i & 31) << 3), uint8_t((i >> 5) << 5), 0});
        // Values run from 1 to 255. The two textures use different steps in x, so reading the
        // wrong one is likely to show.
        for (uint32_t y = 0; y < h; y++)
            for (uint32_t x = 0; x < w; x++) t.texeles.push_back(uint8_t(1 + (x * paso + y * 61) % 255));
        return t;
    };
    // 4.12 coordinates of a texel position: the material's factor is 16 (size - 1) per 4.12 unit.
    auto Fijo = [](double texel, uint32_t lado) {
        // Rounds to the 1/4096 steps of the format. For a side of 16, texel 8 gives 524288 / 240 =
        // 2184.5, rounded to 2185 and stored as 0.5334. A side of 1 has a factor of 0, so the
        // division is avoided and the coordinate is 0.
        return lado > 1 ? float(std::round(texel * 65536.0 / (16.0 * (lado - 1))) / 4096.0) : 0.0f;
    };
    // Where across the quad texel i's centre lies; a one-texel side has the same texel everywhere.
    auto Fraccion = [](int32_t i, double a, double b) {
        // Inverts the interpolation along one axis: given the coordinates at both edges, returns
        // the fraction of the quad where that texel centre falls. When the edges are equal there
        // is nothing to invert, so the 16 steps are spread evenly from 1/32 to 31/32.
        return a != b ? ((i + 0.5) * 65536.0 - a) / (b - a) : (i + 8.5) / 16.0;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << "x" << c.alto);
        FondoEscrito e;
        // The quads span x from -100 to -4 and from 4 to 100. The gap between them keeps a sample
        // of one quad from landing on the other.
        const float x0[2] = {-100.0f, 4.0f}, lado = 96.0f;
        for (uint32_t q = 0; q < 2; q++) {
            // Quad 0 uses the short texture and quad 1 the 16 x 16 one, matching the order of
            // e.texturas below, since the material is that index.
            const uint32_t w = q ? 16 : c.ancho, h = q ? 16 : c.alto;
            const float u0 = Fijo(-8.0, w), u1 = Fijo(8.0, w), v0 = Fijo(-7.0, h), v1 = Fijo(7.0, h);
            const float esquinas[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            PoligonoFondoEscrito p;
            p.material = q;
            for (uint32_t k = 0; k < 4; k++) {
                e.vertices.insert(e.vertices.end(),
                                  {x0[q] + esquinas[k][0] * lado, -48.0f + esquinas[k][1] * lado, 0.0f});
                p.vertices.push_back({q * 4 + k, esquinas[k][0] ? u1 : u0, esquinas[k][1] ? v1 : v0});
            }
            e.poligonos.push_back(p);
        }
        e.bloques.push_back({"Suelo", 0.0f, 0.0f, 0.0f, 0, 2});
        e.texturas = {Textura(c.ancho, c.alto, 7), Textura(16, 16, 11)};
        GEFondo3D f;
        ASSERT_EQ(Lee(f, e), 0);
        GestorMateriales& g = f.GetMateriales();
        ASSERT_EQ(g.GetNumPaginas(), 1);
        const GEInfoMaterial* siguiente = g.GetMaterial(1);
        ASSERT_NE(siguiente, nullptr);
        // A band is 256 texels wide and 8 rows high, so 2048 texels separate its start from the
        // next one. A short texture placed by its real height would move the neighbour off that
        // boundary.
        EXPECT_EQ(siguiente->texeles - g.GetPagina(0), 2048) << "row 8, column 0: the first texel of the second band";

        GEBufferFondo buf;
        const GEProyeccion p = DesdeArriba();
        ASSERT_EQ(f.Render(p, &buf, GERectangulo{}, false, false, 1.0f, 0), 0);
        ASSERT_EQ(f.GetPoligonosDibujados(), 2u);
        int vistos = 0;
        for (uint32_t q = 0; q < 2; q++) {
            const GEInfoMaterial* m = g.GetMaterial(int32_t(q));
            ASSERT_NE(m, nullptr);
            const TexturaFondoEscrita& t = e.texturas[q];
            const uint16_t* colores = m->paleta->GetFila(0);
            const PoligonoFondoEscrito& pol = e.poligonos[q];
            // 16.16 texels at the quad's west and east edges, north and south edges, as drawn.
            const double ua = pol.vertices[0].u * 4096.0 * m->factorU + 32768.0;
            const double ub = pol.vertices[1].u * 4096.0 * m->factorU + 32768.0;
            const double va = pol.vertices[0].v * 4096.0 * m->factorV + 32768.0;
            const double vb = pol.vertices[2].v * 4096.0 * m->factorV + 32768.0;
            for (int32_t iv = -8; iv < 8; iv++)
                for (int32_t iu = -8; iu < 8; iu++) {
                    const double fu = Fraccion(iu, ua, ub), fv = Fraccion(iv, va, vb);
                    // Centres close to an edge are skipped because rounding there could pick a
                    // pixel outside the quad. Those of rows -8 and 7 lie beyond the spanned -7 to
                    // 7 and are skipped too, except when the height is 1.
                    if (fu < 0.05 || fu > 0.95 || fv < 0.05 || fv > 0.95) continue;
                    Vec2 s;
                    p.Proyecta(s, Vec3{float(x0[q] + fu * lado), float(-48.0 + fv * lado), 0.0f});
                    // The buffer covers just its own rectangle of the screen, so its corner is
                    // subtracted. Floor, unlike a cast, also rounds negative positions down.
                    const int32_t col = int32_t(std::floor(s.x)) - buf.rect.x;
                    const int32_t ren = int32_t(std::floor(s.y)) - buf.rect.y;
                    ASSERT_TRUE(col >= 0 && col < buf.color->ancho && ren >= 0 && ren < buf.color->alto);
                    // Masking wraps negative texels as well, because the sides are powers of two:
                    // with a height of 4, row -1 becomes row 3.
                    const uint32_t x = uint32_t(iu) & (t.ancho - 1), y = uint32_t(iv) & (t.alto - 1);
                    const uint8_t texel = t.texeles[size_t(y) * t.ancho + x];
                    EXPECT_EQ(reinterpret_cast<const uint16_t*>(buf.color->GetFila(ren))[col], colores[texel])
                        << "quad " << q << ", texel " << iu << "," << iv;
                    vistos++;
                }
        }
        // Guards against a test that passes by skipping its samples: of 512 centres, more than 300
        // must have been compared.
        EXPECT_GT(vistos, 300);
    }
}

// Cuts the file at each of the first 400 lengths and then every 97 bytes, which covers the start
// closely without reading the long rest byte by byte. The full length is never tried, so every
// read must fail.
TEST(GEFondo3D, CadaFicheroCortadoFalla) {
    std::vector<uint8_t> b = EscribeFondo3D(FondoDemo());
    for (size_t n = 0; n < b.size(); n += (n < 400 ? 1 : 97)) {
        SCOPED_TRACE(n);
        FicheroMemoria m(std::vector<uint8_t>(b.begin(), b.begin() + std::ptrdiff_t(n)));
        GEFondo3D f;
        EXPECT_NE(f.Lee(&m, nullptr, 1.0f), 0);
        EXPECT_FALSE(f.IsCargado());
    }
}

// Counts drawn polygons while blocks are hidden one after another. The state builds up, so each
// number depends on the blocks hidden before it.
TEST(GEFondo3D, MascarasDeBloquesYCarasTraseras) {
    GEFondo3D f;
    ASSERT_EQ(Lee(f, FondoPorCaras()), 0);
    GEBufferFondo b;
    const GEProyeccion p = Inclinada();
    ASSERT_EQ(f.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0), 0);
    EXPECT_EQ(f.GetPoligonosDibujados(), 4u) << "ground, lid and the two sides that face the viewer";
    ASSERT_TRUE(b.HayImagen());
    f.SetBloqueVisible(3, false);
    f.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0);
    EXPECT_EQ(f.GetPoligonosDibujados(), 3u) << "block 3 is one side";
    // With the lid and the other facing side gone too, just the ground is left: one polygon.
    f.SetBloqueVisible(2, false);
    f.SetBloqueVisible(1, false);
    f.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0);
    EXPECT_EQ(f.GetPoligonosDibujados(), 1u);
    f.SetBloqueVisible(0, false);
    f.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0);
    EXPECT_EQ(f.GetPoligonosDibujados(), 0u);
    EXPECT_FALSE(b.HayImagen()) << "nothing visible releases the image";
}

// Clipping is seen in the number of polygons drawn, with a rectangle at a far corner of the ground
// that the box does not reach.
TEST(GEFondo3D, RecorteDejaFueraLoQueNoToca) {
    GEFondo3D f;
    ASSERT_EQ(Lee(f, FondoPorCaras()), 0);
    GEBufferFondo b;
    const GEProyeccion p = Inclinada();
    Vec2 esquina;
    // The corner is projected instead of written as a fixed pixel, so the clip follows the
    // projection if its angles change.
    p.Proyecta(esquina, Vec3{-190.0f, -190.0f, 0.0f});
    const GERectangulo cerca{int32_t(esquina.x), int32_t(esquina.y), 2, 2};
    f.Render(p, &b, cerca, false, false, 1.0f, 0);
    EXPECT_EQ(f.GetPoligonosDibujados(), 1u) << "only the ground reaches the corner";
    // Height 0 makes the rectangle empty, which means no clipping, not an empty result. The other
    // tests rely on the same rule when they pass GERectangulo{}.
    f.Render(p, &b, GERectangulo{cerca.x, cerca.y, 2, 0}, false, false, 1.0f, 0);
    EXPECT_EQ(f.GetPoligonosDibujados(), 4u) << "an empty clip rectangle keeps every polygon";
}

TEST(GEFondo3D, PrimeraPasadaSinProfundidadQuedaDetras) {
    // The lid in the first pass is drawn first, without depth, and the ground over it hides it.
    GEFondo3D f;
    ASSERT_EQ(Lee(f, FondoPorCaras()), 0);
    GEBufferFondo b;
    const GEProyeccion p = DesdeArriba();
    f.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0);
    // Copies the pixels of the whole buffer, not of its centre. It looks at b on each call, so it
    // must be called after the render whose image is wanted.
    auto Centro = [&] {
        std::vector<uint16_t> v;
        for (int32_t y = 0; y < b.color->alto; y++) {
            const auto* fila = reinterpret_cast<const uint16_t*>(b.color->GetFila(y));
            v.insert(v.end(), fila, fila + b.color->ancho);
        }
        return v;
    };
    const std::vector<uint16_t> conTapa = Centro();
    f.SetBloqueVisible(1, false);
    f.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0);
    const std::vector<uint16_t> sinTapa = Centro();
    // If the images with and without the lid were equal, the comparison below would prove nothing.
    ASSERT_FALSE(conTapa == sinTapa);
    // The lid has to be visible again before it changes pass; a hidden lid would give the same
    // image for another reason.
    f.SetBloqueVisible(1, true);
    f.SetBloquePrimeraPasada(1, true);
    f.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0);
    EXPECT_TRUE(Centro() == sinTapa) << "the ground drawn after the lid covers it";

    // The same with the lid as block 40, in the high word of the masks.
    FondoEscrito e = FondoDemo();
    // Fills the list with blocks of no polygons so that the lid gets number 40. The box's sides
    // belong to no block here, which does not alter the image because they are edge-on from above.
    e.bloques.assign(41, BloqueFondoEscrito{"Vacio", 0, 0, 0, 0, 0});
    e.bloques[0] = {"Suelo", 0, 0, 0, 0, 1};
    e.bloques[40] = {"Tapa", 0, 0, 0, 1, 2};
    GEFondo3D g;
    ASSERT_EQ(Lee(g, e), 0);
    g.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0);
    EXPECT_TRUE(Centro() == conTapa);
    g.SetBloquePrimeraPasada(40, true);
    // Block 40 is in word 1, at bit 40 - 32 = 8.
    EXPECT_EQ(g.primeraPasada[1], 1u << 8);
    g.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0);
    EXPECT_TRUE(Centro() == sinTapa);
}

// Paints a two-colour texture directly into the loaded material, then checks three ways of finding
// the texel: from the vertices, fixed at (0, 0), and projected from world positions.
TEST(GEFondo3D, MaterialesProyectadosYSinCoordenadas) {
    GEFondo3D f;
    ASSERT_EQ(Lee(f, FondoDemo()), 0);
    ASSERT_TRUE(f.GetMateriales().IsBandas());
    GEInfoMaterial* m = f.GetMateriales().GetMaterial(0);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->ancho, 64u);
    ASSERT_EQ(m->alto, 64u);
    const uint16_t* fila = m->paleta->GetFila(0);
    // Two indices of different colours: a in the texture's left half, b in its right half.
    const uint8_t a = m->texeles[0];
    uint8_t b = a;
    // Stops at the first index whose colour differs from that of a. Indices alone are not enough,
    // since two of them may share a colour and the counts below compare colours.
    for (int i = 0; i < 256 && b == a; i++)
        if (fila[i] != fila[a]) b = uint8_t(i);
    ASSERT_NE(b, a);
    // Writes in the band layout, where each column of 8 rows is contiguous and a band takes 2048
    // texels. Texel (3, 10) goes to 2 + 24 + 2048 = 2074.
    for (uint32_t y = 0; y < 64; y++)
        for (uint32_t x = 0; x < 64; x++) m->texeles[(y & 7) + 8 * x + 2048 * (y >> 3)] = x >= 32 ? b : a;
    // The texels were changed directly in memory, so this has to follow the loop and precede the
    // next render.
    m->ancha.Invalida();

    // A new buffer on each call forces a real drawing. A reused one could keep its image, as
    // another test shows, and hide a change made to the material.
    auto Colores = [&](const GEProyeccion& p) {
        GEBufferFondo buf;
        EXPECT_EQ(f.Render(p, &buf, GERectangulo{}, false, false, 1.0f, 0), 0);
        std::vector<uint16_t> v;
        for (int32_t y = 0; y < buf.color->alto; y++) {
            const auto* r = reinterpret_cast<const uint16_t*>(buf.color->GetFila(y));
            v.insert(v.end(), r, r + buf.color->ancho);
        }
        return v;
    };
    const std::vector<uint16_t> plano = Colores(Inclinada());
    // Shows that the right half is visible with ordinary coordinates, which gives meaning to the
    // later count of 0.
    ASSERT_GT(std::count(plano.begin(), plano.end(), fila[b]), 0);
    m->flags |= GEInfoMaterial::FLAG_SIN_COORDENADAS;
    const std::vector<uint16_t> sinCoordenadas = Colores(Inclinada());
    EXPECT_EQ(std::count(sinCoordenadas.begin(), sinCoordenadas.end(), fila[b]), 0) << "texel (0, 0) everywhere";
    EXPECT_GT(std::count(sinCoordenadas.begin(), sinCoordenadas.end(), fila[a]), 0);

    // One texel every 8 units: world x in [0, 256) shows a, [-256, 0) shows b, whatever the height
    // the point stands at once slid along the view onto the reference height.
    m->flags = (m->flags & ~uint32_t(GEInfoMaterial::FLAG_SIN_COORDENADAS)) | GEInfoMaterial::FLAG_PROYECTADA;
    // At 0.125 texels per unit, x = 100 falls on texel 12, in the left half. x = -100 gives -12.5,
    // which wraps to texel 51, in the right half.
    m->factorU = m->factorV = 0.125f;
    struct Caso {
        const char* nombre;
        GEProyeccion proyeccion;
        float altura;
        Vec3 punto;
        uint8_t texel;
    };
    // From above, the view line is vertical, so sliding a point to another height leaves its x
    // alone and even a reference of -300 changes nothing. In the tilted view the reference equals
    // the height of the point, so there is no slide.
    const Caso casos[] = {
        {"ground, from above", DesdeArriba(), 0.0f, {100.0f, -150.0f, 0.0f}, a},
        {"ground west, from above", DesdeArriba(), 0.0f, {-100.0f, 150.0f, 0.0f}, b},
        {"lid, from above, any height", DesdeArriba(), -300.0f, {-15.0f, 10.0f, 40.0f}, b},
        {"lid at its own height", Inclinada(), 40.0f, {12.0f, -12.0f, 40.0f}, a},
        {"lid west at its own height", Inclinada(), 40.0f, {-12.0f, 12.0f, 40.0f}, b},
        {"ground at its own height", Inclinada(), 0.0f, {-120.0f, -150.0f, 0.0f}, b},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set before the render because the projection uses it while drawing. The buffer is new in
        // each case, so no earlier image can be kept.
        m->alturaReferencia = c.altura;
        GEBufferFondo buf;
        ASSERT_EQ(f.Render(c.proyeccion, &buf, GERectangulo{}, false, false, 1.0f, 0), 0);
        Vec2 s;
        c.proyeccion.Proyecta(s, c.punto);
        const int32_t col = int32_t(std::floor(s.x)) - buf.rect.x, ren = int32_t(std::floor(s.y)) - buf.rect.y;
        ASSERT_TRUE(col >= 0 && col < buf.color->ancho && ren >= 0 && ren < buf.color->alto);
        EXPECT_EQ(reinterpret_cast<const uint16_t*>(buf.color->GetFila(ren))[col], fila[c.texel]);
    }
}

// Render returns 0 when it draws and 1 when it keeps the image. The polygon count confirms it,
// being 0 after a kept render.
TEST(GEFondo3D, ElBufferGuardaSuImagenMientrasNadaCambia) {
    GEFondo3D f;
    const FondoEscrito escrito = FondoPorCaras();
    ASSERT_EQ(Lee(f, escrito), 0);
    GEBufferFondo b;
    const GEProyeccion p = Inclinada();
    ASSERT_EQ(f.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0), 0);
    ASSERT_EQ(f.GetPoligonosDibujados(), 4u);
    const std::vector<uint8_t> primera(b.color->datos, b.color->datos + size_t(b.color->alto) * b.color->ancho * 2);
    EXPECT_EQ(f.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0), 1) << "nothing changed: kept";
    EXPECT_EQ(f.GetPoligonosDibujados(), 0u);
    EXPECT_TRUE(std::equal(primera.begin(), primera.end(), b.color->datos));

    // Each change of what the image is drawn from draws it again; the same render then keeps it.
    struct Caso {
        const char* nombre;
        // Receives the projection and fill colour by reference. The cases that touch the
        // background, the buffer or the settings reach them by capture or through the global.
        std::function<void(GEProyeccion&, uint16_t&)> cambia;
    };
    // Cases run in order over one shared state, so each starts from what the previous ones left.
    // "shifted" keeps the 31 degrees of "turned" and moves only the point, so the shift alone
    // causes the redraw.
    const Caso casos[] = {
        {"turned",
         [](GEProyeccion& q, uint16_t&) {
             q.InitPunto(GradosAAngulo(31.0), ANGULO_40, {64.0f, 64.0f});
         }},
        {"shifted",
         [](GEProyeccion& q, uint16_t&) {
             q.InitPunto(GradosAAngulo(31.0), ANGULO_40, {70.0f, 64.0f});
         }},
        {"block hidden", [&f](GEProyeccion&, uint16_t&) { f.SetBloqueVisible(5, false); }},
        {"block in the first pass", [&f](GEProyeccion&, uint16_t&) { f.SetBloquePrimeraPasada(1, true); }},
        {"fill colour", [](GEProyeccion&, uint16_t& relleno) { relleno = 0x1234; }},
        {"filter", [](GEProyeccion&, uint16_t&) { g_AjustesDibujo.filtroFondo = 3; }},
        {"invalidated", [&b](GEProyeccion&, uint16_t&) { b.Invalida(); }},
        {"read again",
         [&](GEProyeccion&, uint16_t&) {
             FicheroMemoria m(EscribeFondo3D(escrito));
             ASSERT_EQ(f.Lee(&m, nullptr, 1.0f), 0);
             // Reading again resets the block masks, so both earlier changes are repeated. What is
             // left as a difference is the reading itself.
             f.SetBloqueVisible(5, false);
             f.SetBloquePrimeraPasada(1, true);
         }},
    };
    // Both live outside the loop so that changes add up. Inside it, each change is followed by two
    // renders with equal arguments: the first must draw and the second must keep.
    GEProyeccion q = p;
    uint16_t relleno = 0;
    const int32_t filtroAntes = g_AjustesDibujo.filtroFondo;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.cambia(q, relleno);
        EXPECT_EQ(f.Render(q, &b, GERectangulo{}, false, false, 1.0f, relleno), 0);
        EXPECT_GT(f.GetPoligonosDibujados(), 0u);
        EXPECT_EQ(f.Render(q, &b, GERectangulo{}, false, false, 1.0f, relleno), 1);
        EXPECT_EQ(f.GetPoligonosDibujados(), 0u);
    }
    // The filter is a global setting shared with other tests. The loop body has no fatal checks,
    // so this restoring line is reached even when a case fails.
    g_AjustesDibujo.filtroFondo = filtroAntes;
    // Another background into the same buffer draws.
    GEFondo3D g;
    ASSERT_EQ(Lee(g, escrito), 0);
    EXPECT_EQ(g.Render(q, &b, GERectangulo{}, false, false, 1.0f, relleno), 0);
    EXPECT_GT(g.GetPoligonosDibujados(), 0u);
}

namespace {

const char* const kReferencia = KSTV_DIR_TESTS "/EngineGrafico/referencias/fondo3d_vista.565z";

// A missing file reads as empty and gives false. The picture must also unpack to exactly 640 * 480
// * 2 = 614400 bytes; n carries the capacity in and the real size out.
bool LeeReferencia(std::vector<uint16_t>& px) {
    std::ifstream f(kReferencia, std::ios::binary);
    std::vector<uint8_t> z((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (z.empty()) return false;
    px.assign(640 * 480, 0);
    uLongf n = uLongf(px.size() * 2);
    return uncompress(reinterpret_cast<Bytef*>(px.data()), &n, z.data(), uLong(z.size())) == Z_OK && n == px.size() * 2;
}

// The buffer is sized for the worst case, and compress2 then leaves the real length in n, so just
// that many bytes are written.
void GrabaReferencia(const std::vector<uint16_t>& px) {
    std::vector<uint8_t> z(compressBound(uLong(px.size() * 2)));
    uLongf n = uLongf(z.size());
    ASSERT_EQ(compress2(z.data(), &n, reinterpret_cast<const Bytef*>(px.data()), uLong(px.size() * 2), 9), Z_OK);
    std::ofstream f(kReferencia, std::ios::binary);
    f.write(reinterpret_cast<const char*>(z.data()), std::streamsize(n));
}

} // namespace

// KSTV_REFERENCIAS=1 writes the reference instead of comparing (and /tmp/fondo3d_vista.bmp).
TEST(GEFondo3D, LaDemoEnUnaVistaIgualALaReferencia) {
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
    std::vector<uint8_t> b = EscribeFondo3D(FondoDemo());
    ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "FONDO3D.FND", b.data(), b.size()));
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    // Set before rendering, so the pixels not covered by the background have a known colour in the
    // reference.
    e.colorFondo = 0x0010;
    ASSERT_EQ(e.CargaFondo("FONDO3D.FND"), 0);
    GEVista* v = e.CreaVista();
    ASSERT_NE(v, nullptr);
    v->ancho = 640;
    v->alto = 480;
    // The world size follows from the pixel size and the view's scale, so it has to be recomputed
    // whenever the size in pixels changes, as here.
    v->anchoMundo = 640.0f * v->escalaInversa;
    v->altoMundo = 480.0f * v->escalaInversa;
    v->SetAngulos(GradosAAngulo(30.0), ANGULO_40, Vec2{320.0f, 240.0f});
    Lienzo l;
    v->Render(l.area, 1, nullptr);
    EXPECT_EQ(e.fondo3D.GetPoligonosDibujados(), 4u) << "ground, lid and two sides";
    std::vector<uint16_t> px = l.Pixeles();
    // Skips after writing, since comparing with a reference just made from the same pixels would
    // always pass.
    if (std::getenv("KSTV_REFERENCIAS")) {
        GrabaReferencia(px);
        GrabaBMP("/tmp/fondo3d_vista.bmp", px.data(), nullptr, 640, 480, 16, 0);
        GTEST_SKIP() << "reference written";
    }
    std::vector<uint16_t> ref;
    ASSERT_TRUE(LeeReferencia(ref)) << kReferencia;
    // Starts past the last pixel so that the minimum finds the first difference. Counting them
    // all, instead of stopping at one, shows how far apart the pictures are.
    size_t distintos = 0, primero = px.size();
    for (size_t i = 0; i < px.size(); i++)
        if (px[i] != ref[i]) {
            distintos++;
            primero = std::min(primero, i);
        }
    // Turns the index back into column and row: 1290 would be column 10 of row 2.
    EXPECT_EQ(distintos, 0u) << "first at " << primero % 640 << "," << primero / 640;
}

// Frame after frame a view draws its 3D background once: a second frame keeps the buffer's image,
// a turned view or a scenario that marks its views draws it again.
TEST(GEFondo3D, LaVistaGuardaElFondoEntreFrames) {
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
    std::vector<uint8_t> b = EscribeFondo3D(FondoDemo());
    ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "FONDO3D.FND", b.data(), b.size()));
    GEEscena e;
    ASSERT_EQ(e.CreaVacia(1, 1), 0);
    ASSERT_EQ(e.CargaFondo("FONDO3D.FND"), 0);
    GEVista* v = e.CreaVista();
    ASSERT_NE(v, nullptr);
    v->ancho = 320;
    v->alto = 240;
    v->anchoMundo = 320.0f;
    v->altoMundo = 240.0f;
    v->SetAngulos(GradosAAngulo(30.0), ANGULO_40, Vec2{160.0f, 120.0f});
    // The view asks for its background in every frame, so when nothing is drawn it is the buffer
    // that decided to keep its image.
    ASSERT_NE(v->flags & GEVista::FLAG_FONDO_CADA_FRAME, 0u) << "asked for every frame";
    Lienzo l(320, 240);
    v->Render(l.area, 1, nullptr);
    ASSERT_EQ(e.fondo3D.GetPoligonosDibujados(), 4u);
    const std::vector<uint16_t> primero = l.Pixeles();
    // Clears the target between frames. Equal pixels then prove that the kept image was copied
    // again and not merely left over from the first frame.
    l.Llena(0);
    v->Render(l.area, 2, nullptr);
    EXPECT_EQ(e.fondo3D.GetPoligonosDibujados(), 0u) << "the second frame keeps the image";
    EXPECT_TRUE(l.Pixeles() == primero);

    v->SetAngulos(GradosAAngulo(40.0), ANGULO_40, Vec2{160.0f, 120.0f});
    v->Render(l.area, 3, nullptr);
    EXPECT_GT(e.fondo3D.GetPoligonosDibujados(), 0u) << "a turned view draws again";
    EXPECT_FALSE(l.Pixeles() == primero);
    // The new angle is now the known state, so the image is kept once more.
    v->Render(l.area, 4, nullptr);
    EXPECT_EQ(e.fondo3D.GetPoligonosDibujados(), 0u);

    // Nothing in the view has changed since the last frame, so the redraw can come only from this
    // call.
    e.InvalidaCamaras();
    v->Render(l.area, 5, nullptr);
    EXPECT_GT(e.fondo3D.GetPoligonosDibujados(), 0u) << "the scenario asked for a new background";
    // The render also clears the mark; left set, it would ask for the background again in later
    // frames.
    EXPECT_EQ(v->fondoSucio, 0);
}

} // namespace vista_prueba
