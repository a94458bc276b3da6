// Delta masks: plain rows, span and cell bands, the band conversion against the plain fill, band
// data refused when bound, span bands decoded once, mask lists and depth masks.
#include "EngineGrafico/GEBufferFondo.h"
#include "EngineGrafico/GEElementoGraficoBuffer.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Fila = std::vector<uint8_t>;

// A plain mask from its rows of runs.
void CreaPlana(GEMascaraDelta& m, const GERectangulo& r, const std::vector<Fila>& filas) {
    // Plain data is a table of one 32-bit offset per row, followed by the runs of all rows.
    // Offsets count from the first run byte: {3, 1, 4, 1} and {0, 3} give offsets 0 and 4, then
    // six run bytes. There must be as many rows as r.alto, or the runs land at the wrong place.
    Fila runs;
    std::vector<uint32_t> offsets;
    for (const Fila& f : filas) {
        offsets.push_back(uint32_t(runs.size()));
        runs.insert(runs.end(), f.begin(), f.end());
    }
    ASSERT_EQ(m.Crea(r, uint32_t(runs.size())), 0);
    std::memcpy(m.datos, offsets.data(), 4 * offsets.size());
    std::memcpy(m.datos + 4 * offsets.size(), runs.data(), runs.size());
}

// Runs of a row of pixel values (0, 1 or 2) in the plain form's value cycle 0, 1, 2, 1.
Fila RunsDe(const Fila& px) {
    // Run k has the value ciclo[k & 3], so a value that is absent at its turn still needs a run of
    // length 0. Pixels {2, 2, 1} become {0, 0, 2, 1}.
    static const uint8_t ciclo[4] = {0, 1, 2, 1};
    Fila runs;
    size_t i = 0;
    int k = 0;
    while (i < px.size()) {
        uint8_t v = ciclo[k & 3];
        // A run is one byte, so it stops at 255 and the rest waits for the value's next turn: 300
        // zeros become 255, 0, 0, 0, 45.
        size_t n = 0;
        while (i < px.size() && px[i] == v && n < 255) i++, n++;
        runs.push_back(uint8_t(n));
        k++;
    }
    return runs;
}

Fila Llena(GEMascaraGraficaDelta& m, int32_t fila, int32_t x, int32_t n, int slot = 0) {
    // The 0xEE filler is no mask value, so a pixel that LlenaFila leaves unwritten shows up in the
    // comparison.
    Fila b(size_t(n), 0xEE);
    m.LlenaFila(slot, fila, x, n, b.data());
    return b;
}

void PonU32(Fila& b, uint32_t v) {
    // Low byte first, whatever the byte order of the machine.
    for (int k = 0; k < 4; k++) b.push_back(uint8_t(v >> (8 * k)));
}
uint32_t Larga(int inicio, int fin, bool bi, bool bf, int di = 0, int df = 0) {
    // Packs a long span update. Bit 0 marks the long form, bits 2 and 3 are the end and start edge
    // flags, and the two deltas are stored plus 7 in four bits, so they range from -7 to 8.
    // Positions take ten bits each, up to 1023. Larga(10, 15, true, true) gives 0x0280F77D.
    return 1u | uint32_t(bf) << 2 | uint32_t(bi) << 3 | uint32_t(df + 7) << 4 | uint32_t(di + 7) << 8 |
           uint32_t(fin) << 12 | uint32_t(inicio) << 22;
}
// Band offsets (all bands at offset 0) and one band's bytes.
Fila UnaBanda(int32_t alto, const Fila& banda) {
    // A band is 8 rows and the table has alto / 8 + 1 entries: one for height 1, three for height
    // 16. Offsets count from the end of the table, so zeros point at the first band byte.
    size_t tabla = 4 * size_t(alto / 8 + 1);
    Fila d(tabla + banda.size(), 0);
    if (!banda.empty()) std::memcpy(d.data() + tabla, banda.data(), banda.size());
    return d;
}

// Random runs over r: zero-length runs, runs longer than the row, rows that end short and, now
// and then, a row whose offset lies past the runs.
void CreaAzar(GEMascaraDelta& m, const GERectangulo& r, uint32_t semilla) {
    // The same seed and rectangle give the same mask within a build. The tests rely on this to
    // make twins, one of which is then converted.
    std::mt19937 azar(semilla);
    auto Uniforme = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    std::vector<Fila> filas;
    for (int32_t y = 0; y < r.alto; y++) {
        Fila f;
        // The target is ten pixels past the width, so a row normally overruns the mask; the early
        // break, one chance in 31 after each run, leaves some rows short.
        for (int32_t x = 0; x < r.ancho + 10;) {
            // One length in ten is zero. The others are drawn from 1..6 or 1..255 with equal
            // chance, mixing fine detail with runs that may cross the whole row.
            int l = Uniforme(0, 9) == 0 ? 0 : Uniforme(1, Uniforme(0, 1) ? 6 : 255);
            f.push_back(uint8_t(l));
            x += l;
            if (Uniforme(0, 30) == 0) break;
        }
        filas.push_back(f);
    }
    CreaPlana(m, r, filas);
    if (r.alto > 2) {
        // Offsets count from the first run byte, so the mask's own byte size used as an offset is
        // past the last run.
        uint32_t lejos = m.tamano;
        std::memcpy(m.datos + 4 * size_t(Uniforme(0, r.alto - 1)), &lejos, 4);
    }
}

} // namespace

TEST(GEMascaraDelta, FilaPlanaYMezcla) {
    GEMascaraDelta m;
    CreaPlana(m, {0, 0, 9, 2}, {{3, 1, 4, 1}, {0, 3}});
    m.Prepara(0, {0, 0, 12, 2});
    // Three 0s, one 1, four 2s and one 1 fill the nine mask pixels; the three pixels beyond the
    // mask are cleared.
    EXPECT_EQ(Llena(m, 0, 0, 12), (Fila{0, 0, 0, 1, 2, 2, 2, 2, 1, 0, 0, 0}));
    EXPECT_EQ(Llena(m, 0, 5, 5), (Fila{2, 2, 2, 1, 0})) << "from inside the mask";
    Fila b{0, 1, 2};
    // Row 1 is a run of no 0s and then three 1s. An edge raises 0 to 1 but does not lower a 2.
    m.MezclaFila(0, 1, 0, 3, b.data());
    EXPECT_EQ(b, (Fila{1, 1, 2})) << "an edge run over 0, 1, 2";
    // Rows outside the visible part: fill clears, merge leaves.
    EXPECT_EQ(Llena(m, 2, 0, 4), (Fila{0, 0, 0, 0}));
    Fila intacta{7, 7, 7};
    m.MezclaFila(0, -1, 0, 3, intacta.data());
    EXPECT_EQ(intacta, (Fila{7, 7, 7}));
    // A clip rectangle moves the rows: the mask at (3, 5) asked from a clip at (1, 4).
    GEMascaraDelta d;
    CreaPlana(d, {3, 5, 9, 1}, {{3, 1, 4, 1}});
    // Relative to this clip the mask starts at column 3 - 1 = 2 and row 5 - 4 = 1. Row 1 therefore
    // reads two pixels outside the mask, the run of three 0s, the edge and the first 2s.
    d.Prepara(0, {1, 4, 20, 10});
    EXPECT_EQ(Llena(d, 1, 0, 8), (Fila{0, 0, 0, 0, 0, 1, 2, 2}));
}

TEST(GEMascaraDelta, PruebaYOffsetsFueraDeDatos) {
    GEMascaraDelta m;
    ASSERT_EQ(m.CreaPrueba({0, 0, 8, 3}), 0);
    m.Prepara(0, m.rect);
    EXPECT_EQ(Llena(m, 2, 0, 8), (Fila{0, 0, 2, 2, 0, 0, 1, 1})) << "runs {2, 0, 2, 0, 2, 2}";
    uint32_t lejos = 1000;
    // The second table entry belongs to row 1. The reader has to check the offset against the run
    // bytes, since 1000 is far past them.
    std::memcpy(m.datos + 4, &lejos, 4);
    EXPECT_EQ(Llena(m, 1, 0, 8), Fila(8, 0)) << "a row offset past the runs reads nothing";
}

// A plane is another way to read the same mask, so fills and merges must agree with the run reader
// pixel by pixel, however the clip and the asked range cut the mask.
TEST(GEMascaraDelta, PlanoDaLoMismoQueLosRuns) {
    struct Caso {
        const char* que;
        GERectangulo rect, clip;
        int32_t fila, x, n;
    };
    // Covers columns 5..304 and rows 7..46. Several cases sit on these limits: row 47 is the first
    // below, column 304 is the last inside, and row 16 of the clip at y = 30 is the mask's last
    // row.
    const GERectangulo r{5, 7, 300, 40};
    const Caso casos[] = {
        {"whole row", r, r, 10, 0, 300},
        {"cut at left and right", r, {40, 0, 100, 60}, 12, -5, 120},
        {"clip past the top", r, {0, 20, 400, 100}, 0, 0, 400},
        {"clip past the bottom", r, {0, 30, 400, 100}, 16, 0, 400},
        {"row above the mask", r, {0, 0, 400, 100}, 3, 0, 50},
        {"row below the mask", r, {0, 0, 400, 100}, 47, 0, 50},
        {"x before, n past the mask", r, {0, 0, 400, 100}, 20, -30, 400},
        {"x past the mask", r, {0, 0, 400, 100}, 20, 305, 10},
        {"one pixel at the right edge", r, {0, 0, 400, 100}, 20, 304, 1},
        {"clip not meeting the mask", r, {400, 0, 50, 50}, 2, 0, 50},
        {"no pixels", r, r, 5, 0, 0},
    };
    // Each mask against itself read from its runs: the plain form and the band form built from it
    // (spans where a band allows, cells elsewhere).
    auto Compara = [&](GEMascaraGraficaDelta& runs, GEMascaraGraficaDelta& plano, uint32_t semilla) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.que);
            runs.Prepara(0, c.clip);
            plano.Prepara(0, c.clip);
            const size_t n = size_t(std::max(c.n, 0));
            EXPECT_EQ(Llena(plano, c.fila, c.x, c.n), Llena(runs, c.fila, c.x, c.n)) << semilla;
            for (uint8_t v : {0, 1, 2}) {
                // The extra byte lies past the n pixels asked, so a write beyond the range by one
                // reader shows up in the comparison. It also keeps the buffers non-empty when n is
                // 0.
                Fila a(n + 1, v), b(n + 1, v);
                // Every third pixel takes 0, 1, 2 in turn over the uniform background, so a merge
                // meets all three values within one row.
                for (size_t k = 0; k < n; k += 3) a[k] = b[k] = uint8_t((k / 3) % 3);
                runs.MezclaFila(0, c.fila, c.x, c.n, a.data());
                plano.MezclaFila(0, c.fila, c.x, c.n, b.data());
                EXPECT_EQ(b, a) << "merge over " << int(v) << ", seed " << semilla;
            }
        }
    };
    for (uint32_t semilla : {1u, 2u, 3u}) {
        GEMascaraDelta runs, plano;
        CreaAzar(runs, r, semilla);
        CreaAzar(plano, r, semilla);
        ASSERT_TRUE(plano.ConstruyePlano());
        Compara(runs, plano, semilla);
        GEMascaraDeltaRLE bandas, bandasPlano;
        ASSERT_TRUE(bandas.Construye(runs));
        // Both band masks come from the same runs, and the one that gets a plane is compared with
        // the one that decodes its bands.
        ASSERT_TRUE(bandasPlano.Construye(runs));
        ASSERT_TRUE(bandasPlano.ConstruyePlano());
        EXPECT_EQ(bandasPlano.BandasDecodificadas(), 0) << "the plane replaces the decoded bands";
        Compara(bandas, bandasPlano, semilla);
        // New data drops the plane.
        ASSERT_TRUE(bandasPlano.Construye(plano));
        EXPECT_FALSE(bandasPlano.TienePlano());
    }
}

// Two lists hold twin masks, one side with planes. Regions cut from them must read the same,
// including when a listed mask is switched off later. The second half replaces a mask's data and
// then tries one too large for a plane.
TEST(GEMascaraDelta, PlanoEnListasYAlRehacerLaMascara) {
    // Lists of two and three masks, one switched off, with and without planes.
    GEMascaraDelta runs[3], planos[3];
    const GERectangulo rects[3] = {{0, 0, 200, 30}, {37, 5, 150, 40}, {-20, -3, 90, 12}};
    for (int i = 0; i < 3; i++) {
        CreaAzar(runs[i], rects[i], 10 + uint32_t(i));
        CreaAzar(planos[i], rects[i], 10 + uint32_t(i));
        ASSERT_TRUE(planos[i].ConstruyePlano());
    }
    // Both third masks start switched off, so AddMascara turns them away in the loop below; they
    // are listed afterwards, once switched on.
    runs[2].activa = planos[2].activa = 0;
    for (int cuantas : {2, 3}) {
        GEElementoGraficoBuffer a, b;
        a.InitLista(3);
        b.InitLista(3);
        for (int i = 0; i < cuantas; i++) {
            a.AddMascara(&runs[i]);
            b.AddMascara(&planos[i]);
        }
        // Switching the third off after it was listed still leaves it out of each region.
        runs[2].activa = planos[2].activa = 1;
        if (cuantas == 3) {
            a.AddMascara(&runs[2]);
            b.AddMascara(&planos[2]);
        }
        // With three masks the third goes off again before the region is cut, so the region must
        // test the flag itself instead of trusting the list. With two, the third was not listed
        // and its flag has no effect.
        runs[2].activa = planos[2].activa = cuantas == 3 ? 0 : 1;
        GEElementoGrafico* ra = a.CreaRecorte({-10, -5, 190, 45}, 0);
        GEElementoGrafico* rb = b.CreaRecorte({-10, -5, 190, 45}, 0);
        ASSERT_NE(ra, nullptr);
        ASSERT_NE(rb, nullptr);
        // The region is 45 rows high, so the rows from -1 to 51 include some on both sides of it.
        for (int32_t y = -1; y < 52; y++) {
            // The read covers 210 of 220 bytes. The 9s are no mask value, so a write into the last
            // ten by one side is caught.
            Fila fa(220, 9), fb(220, 9);
            ra->LeeFila(y, -5, 210, fa.data(), 0);
            rb->LeeFila(y, -5, 210, fb.data(), 0);
            ASSERT_EQ(fb, fa) << cuantas << " masks, row " << y;
        }
        a.LiberaRecorte(ra);
        b.LiberaRecorte(rb);
        // Back to off, so the next round starts from the same state as the first.
        runs[2].activa = planos[2].activa = 0;
    }
    // Made again, a mask drops its plane and reads its new runs; too large a mask keeps its runs.
    CreaPlana(planos[0], {0, 0, 9, 1}, {{3, 1, 4, 1}});
    EXPECT_FALSE(planos[0].TienePlano());
    // The rectangle has changed, so the slot must be prepared again before it is read.
    planos[0].Prepara(0, planos[0].rect);
    EXPECT_EQ(Llena(planos[0], 0, 0, 9), (Fila{0, 0, 0, 1, 2, 2, 2, 2, 1}));
    // The plane is built after Prepara and the slot is read without preparing it again, so the
    // prepared state has to survive the conversion.
    ASSERT_TRUE(planos[0].ConstruyePlano());
    EXPECT_EQ(Llena(planos[0], 0, 0, 9), (Fila{0, 0, 0, 1, 2, 2, 2, 2, 1}));
    GEMascaraDelta grande;
    ASSERT_EQ(grande.CreaPrueba({0, 0, 4096, 1024}), 0);
    EXPECT_FALSE(grande.ConstruyePlano());
    grande.Prepara(0, grande.rect);
    // The change from 2 to 0 falls at column 510, where two runs of 255, the longest a byte can
    // hold, come to an end.
    EXPECT_EQ(Llena(grande, 3, 506, 8), (Fila{2, 2, 2, 2, 0, 0, 0, 0}));
}

TEST(GEMascaraDeltaRLE, SpanConBordes) {
    // The first byte, with bit 0 set, selects the span form. In the second, bit 0 marks a full row
    // and the higher bits count its spans, so 3 means one span.
    Fila banda{1, 3};
    PonU32(banda, Larga(10, 15, true, true));
    GEMascaraDeltaRLE m;
    Fila datos = UnaBanda(1, banda);
    ASSERT_EQ(m.SetDatos({0, 0, 20, 1}, datos.data(), uint32_t(datos.size())), 0);
    m.Prepara(0, m.rect);
    Fila f = Llena(m, 0, 0, 20);
    // The end is exclusive: a span from 10 to 15 covers pixels 10..14, with its edges on 10 and
    // 14.
    EXPECT_EQ(Fila(f.begin() + 9, f.begin() + 16), (Fila{0, 1, 2, 2, 2, 1, 0}));
    // Merge: an edge pixel becomes 1 only over 0.
    Fila b(20, 0);
    // Pixel 10 lies under the start edge and already holds 2, so the merge must leave it; pixel 14
    // holds 0 and becomes 1.
    b[10] = 2;
    m.MezclaFila(0, 0, 0, 20, b.data());
    EXPECT_EQ(Fila(b.begin() + 9, b.begin() + 16), (Fila{0, 2, 2, 2, 2, 1, 0}));
    // Deltas move the span on rows without a description; a short update adds to them.
    Fila dos{0x01 | 0x04, 3};
    // Starting from 2..4 with deltas 1 and 2, the rows cover 3..6, 4..8 and 5..10. Row 1 thus has
    // three covered pixels and row 3 has five.
    PonU32(dos, Larga(2, 4, false, false, 1, 2));
    dos.push_back(0x02);                                 // row 2: change row, span 1
    // The value is 0x50. Bit 0, which is set in a long update, is clear here, and each delta
    // change is stored plus 1.
    dos.push_back(uint8_t((0 + 1) << 6 | (0 + 1) << 4)); // deltas unchanged, edges cleared
    Fila d2 = UnaBanda(4, dos);
    GEMascaraDeltaRLE n;
    ASSERT_EQ(n.SetDatos({0, 0, 16, 4}, d2.data(), uint32_t(d2.size())), 0);
    n.Prepara(1, n.rect);
    EXPECT_EQ(Llena(n, 1, 0, 8, 1), (Fila{0, 0, 0, 2, 2, 2, 0, 0}));
    EXPECT_EQ(Llena(n, 3, 0, 12, 1), (Fila{0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0}));
}

// Binding walks the data before accepting it, so malformed bands are refused there. After a
// refusal the mask must still answer calls: a fill clears the pixels, and a merge returns 1 and
// leaves them alone.
TEST(GEMascaraDeltaRLE, DatosMalosSeRechazanAlEnlazar) {
    struct Caso {
        const char* que;
        GERectangulo rect;
        Fila datos;
    };
    auto Con = [](Fila banda, int32_t alto = 1) { return UnaBanda(alto, banda); };
    auto Largas = [](Fila b, std::initializer_list<uint32_t> v) {
        for (uint32_t x : v) PonU32(b, x);
        return b;
    };
    Fila offsetFuera;
    PonU32(offsetFuera, 50);
    offsetFuera.push_back(1);
    Fila celdasCortas = Con({0x0C}); // cell 0 has code 3 and no literal follows
    // Count bytes follow the full-row form: 17 is 8 spans and 255 is 127. The position case ends
    // at 40 in a mask 16 wide. A height of 16 needs a 12-byte offset table and only 4 bytes are
    // given, while the last case has a complete table whose second offset, 100, exceeds the data.
    const Caso casos[] = {
        {"offset past the data", {0, 0, 16, 1}, offsetFuera},
        {"offset table cut", {0, 0, 16, 16}, Fila{0, 0, 0, 0}},
        {"8 spans in a full row", {0, 0, 64, 1}, Con({1, 17})},
        {"127 declared spans", {0, 0, 64, 1}, Con({1, 255})},
        {"update of a span the row lacks", {0, 0, 64, 2}, Con(Largas({3, 3}, {Larga(1, 2, 0, 0)}))},
        {"position beyond the width", {0, 0, 16, 1}, Con(Largas({1, 3}, {Larga(4, 40, 0, 0)}))},
        {"long update cut", {0, 0, 16, 1}, Con({1, 3, 0x01, 0x20})},
        {"row 0 without description", {0, 0, 16, 2}, Con({0x03})},
        {"cell literal past the data", {0, 0, 16, 1}, celdasCortas},
        {"cell form with slot 0 set", {0, 0, 16, 1}, Con({0x02})},
        {"second band missing", {0, 0, 16, 12}, Fila{0, 0, 0, 0, 100, 0, 0, 0, 1, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        GEMascaraDeltaRLE m;
        EXPECT_EQ(m.SetDatos(c.rect, c.datos.data(), uint32_t(c.datos.size())), 1);
        EXPECT_FALSE(m.IsCreada());
        m.Prepara(0, c.rect);
        EXPECT_EQ(Llena(m, 0, 0, 8), Fila(8, 0));
        // Filled with 1 so that a merge that cleared the row would be noticed.
        Fila b(8, 1);
        EXPECT_EQ(m.MezclaFila(0, 0, 0, 8, b.data()), 1) << "merge reports a mask not created";
        EXPECT_EQ(b, Fila(8, 1));
    }
}

// Construye picks a form for each band from its contents, and bit 0 of FormaBanda tells which: set
// for spans, clear for cells. Whatever the choice, the rows must read back as they were drawn.
TEST(GEMascaraDeltaRLE, ConstruyeEligeLaFormaPorBanda) {
    // Band 0: one solid block (span form); band 1: seven spans a row (cell form only).
    const int32_t w = 40;
    std::vector<Fila> px(16, Fila(w, 0));
    for (int y = 0; y < 8; y++)
        for (int x = 5; x < 30; x++) px[size_t(y)][size_t(x)] = 2;
    // Single pixels at columns 2, 7, and so on up to 32, each of them a separate span.
    for (int y = 8; y < 16; y++)
        for (int s = 0; s < 7; s++) px[size_t(y)][size_t(2 + 5 * s)] = 2;
    std::vector<Fila> filas;
    for (const Fila& f : px) filas.push_back(RunsDe(f));
    GEMascaraDelta plana;
    CreaPlana(plana, {0, 0, w, 16}, filas);
    GEMascaraDeltaRLE m;
    ASSERT_TRUE(m.Construye(plana));
    EXPECT_EQ(m.FormaBanda(0) & 1, 1);
    EXPECT_EQ(m.FormaBanda(1) & 1, 0) << "seven spans force the cell form";
    m.Prepara(0, m.rect);
    for (int y = 0; y < 16; y++) EXPECT_EQ(Llena(m, y, 0, w), px[size_t(y)]) << y;

    // An 8 x 8 block all covered stores code 2 and no literal.
    GEMascaraDelta lleno;
    // No 0s, no 1s, then eight 2s in each row.
    CreaPlana(lleno, {0, 0, 8, 8}, std::vector<Fila>(8, Fila{0, 0, 8}));
    GEMascaraDeltaRLE c;
    ASSERT_TRUE(c.Construye(lleno));
    EXPECT_EQ(c.FormaBanda(0), 2 << 2) << "cell form, cell 0 code 2";
    // A height of 8 gives 8 / 8 + 1 = 2 offsets, so the total is nine bytes.
    EXPECT_EQ(c.tamano, 4u * 2 + 1) << "two band offsets and one code byte";
}

TEST(GEMascaraDeltaRLE, BandasIgualesALaPlanaEnMascarasGeneradas) {
    // A fixed seed keeps a failing shape and clip repeatable.
    std::mt19937 azar(1234);
    auto Uniforme = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    struct Forma {
        const char* que;
        int32_t ancho, alto;
        int pendiente; // how far edges move per row
        int spans;
        bool ruido;
    };
    const Forma formas[] = {
        {"upright wall", 60, 37, 0, 1, false},
        {"slanted edges", 90, 40, 3, 2, false},
        {"steep edges (deltas beyond 4 bits)", 200, 24, 12, 1, false},
        {"several posts", 120, 33, 1, 5, false},
        {"noise", 45, 19, 0, 0, true},
        {"wider than 10-bit positions", 1500, 17, 2, 3, false},
        {"one row", 30, 1, 0, 2, false},
    };
    for (const Forma& f : formas) {
        SCOPED_TRACE(f.que);
        std::vector<Fila> px(size_t(f.alto), Fila(size_t(f.ancho), 0));
        for (int32_t y = 0; y < f.alto; y++) {
            Fila& fila = px[size_t(y)];
            // Noise draws every pixel on its own, giving ragged rows with no span structure to
            // follow.
            if (f.ruido) {
                for (uint8_t& v : fila) v = uint8_t(Uniforme(0, 2));
                continue;
            }
            // Space is shared among spans + 1 segments: the upright wall, 60 wide with one span,
            // gets segments of 30 and a span of about 15.
            int32_t seg = f.ancho / (f.spans + 1);
            for (int s = 0; s < f.spans; s++) {
                // The slope shifts the start by pendiente per row and wraps at half a segment.
                // With 200 columns and slope 12, row 4 is shifted by 48 and row 5 by 60 % 50 = 10,
                // a jump back no four-bit delta can hold. The max keeps the divisor from being
                // zero in very narrow segments.
                int32_t a = s * seg + (y * f.pendiente) % std::max(seg / 2, 1) + Uniforme(0, 1);
                int32_t b = std::min(a + seg / 2 + Uniforme(0, 1), f.ancho);
                for (int32_t x = a; x < b; x++) fila[size_t(x)] = 2;
                if (a < b && Uniforme(0, 1)) fila[size_t(a)] = 1;
                // The end edge needs at least two pixels in the span, so it cannot fall on the
                // start pixel.
                if (a < b - 1 && Uniforme(0, 1)) fila[size_t(b - 1)] = 1;
            }
        }
        std::vector<Fila> filas;
        for (const Fila& fila : px) filas.push_back(RunsDe(fila));
        GEMascaraDelta plana;
        // An origin away from 0 exposes any mix-up between mask and clip coordinates.
        CreaPlana(plana, {7, 3, f.ancho, f.alto}, filas);
        GEMascaraDeltaRLE m;
        ASSERT_TRUE(m.Construye(plana));
        // The built data is accepted when bound elsewhere, as a scene file would hold it.
        Fila copia(m.datos, m.datos + m.tamano);
        GEMascaraDeltaRLE enlazada;
        ASSERT_EQ(enlazada.SetDatos(m.rect, copia.data(), uint32_t(copia.size())), 0);
        for (int prueba = 0; prueba < 40; prueba++) {
            // Braced values are evaluated left to right, so the draws keep a fixed order. Clips
            // may begin before the mask or reach past it.
            GERectangulo clip{Uniforme(-20, f.ancho), Uniforme(-5, f.alto), Uniforme(1, f.ancho + 40),
                              Uniforme(1, f.alto + 10)};
            // The two masks are prepared in different slots, and the reads below must name the
            // same ones.
            plana.Prepara(2, clip);
            enlazada.Prepara(3, clip);
            int32_t y = Uniforme(-2, clip.alto + 1), x = Uniforme(-10, clip.ancho), n = Uniforme(1, clip.ancho + 20);
            ASSERT_EQ(Llena(enlazada, y, x, n, 3), Llena(plana, y, x, n, 2)) << prueba;
            Fila a(static_cast<size_t>(n)), b;
            for (uint8_t& v : a) v = uint8_t(Uniforme(0, 2));
            // Both merges start from one random row, so a difference can come from the masks
            // alone.
            b = a;
            plana.MezclaFila(2, y, x, n, a.data());
            enlazada.MezclaFila(3, y, x, n, b.data());
            ASSERT_EQ(b, a) << "merge " << prueba;
        }
    }
}

TEST(GEMascaraDeltaRLE, CadaBandaSeDecodificaUnaVezHastaQueCambianLosDatos) {
    // Two span bands: a span at 1..5 in the first, one at 6..9 in the second.
    Fila primera{1, 3}, segunda{1, 3};
    PonU32(primera, Larga(1, 5, false, false));
    PonU32(segunda, Larga(6, 9, false, false));
    Fila datos(4 * 3, 0);
    // A band takes 6 bytes, two of header and four of update, so the second band's offset is 6.
    // The first offset stays 0.
    const uint32_t o = uint32_t(primera.size());
    std::memcpy(datos.data() + 4, &o, 4);
    datos.insert(datos.end(), primera.begin(), primera.end());
    datos.insert(datos.end(), segunda.begin(), segunda.end());
    GEMascaraDeltaRLE a, b;
    ASSERT_EQ(a.SetDatos({0, 0, 10, 16}, datos.data(), uint32_t(datos.size())), 0);
    ASSERT_EQ(b.SetDatos({0, 0, 10, 16}, datos.data(), uint32_t(datos.size())), 0);
    EXPECT_EQ(a.BandasDecodificadas(), 0) << "nothing is decoded before a row is asked";
    const Fila arriba{0, 2, 2, 2, 2, 0, 0, 0, 0, 0}, abajo{0, 0, 0, 0, 0, 0, 2, 2, 2, 0};
    // Rows asked in any order, under new clips and from two masks at once, read their own band.
    for (int vuelta = 0; vuelta < 3; vuelta++) {
        a.Prepara(vuelta, a.rect);
        b.Prepara(vuelta, b.rect);
        // The order jumps between the bands, and the second mask is asked for row 15 - y at the
        // same time, so neither can lean on having just read the right band.
        for (int32_t y : {0, 9, 7, 15, 3, 8}) {
            EXPECT_EQ(Llena(a, y, 0, 10), y < 8 ? arriba : abajo) << "row " << y;
            EXPECT_EQ(Llena(b, 15 - y, 0, 10), 15 - y < 8 ? arriba : abajo) << "row " << 15 - y;
        }
    }
    // Three rounds with six rows each still leave a count of 2: changing slot or calling Prepara
    // does not decode a band again.
    EXPECT_EQ(a.BandasDecodificadas(), 2);
    EXPECT_EQ(b.BandasDecodificadas(), 2);
    // New data drops the decoded rows: the old spans must not show.
    Fila otra{1, 3};
    PonU32(otra, Larga(0, 2, false, false));
    Fila nuevos = UnaBanda(8, otra);
    // The new data has a single band and a span over columns 0..1, so a cached row would differ
    // plainly from the new one.
    ASSERT_EQ(a.SetDatos({0, 0, 10, 8}, nuevos.data(), uint32_t(nuevos.size())), 0);
    EXPECT_EQ(a.BandasDecodificadas(), 0);
    a.Prepara(0, a.rect);
    EXPECT_EQ(Llena(a, 2, 0, 10), (Fila{2, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a.BandasDecodificadas(), 1);
    a.Libera();
    EXPECT_EQ(a.BandasDecodificadas(), 0);
}

// A list merges its masks into one row. It is checked empty, grown past its starting capacity,
// read at level 1, and cut to a region.
TEST(GEElementoGraficoBuffer, ListaDeMascaras) {
    GEElementoGraficoBuffer l;
    l.InitLista(20);
    Fila b(6);
    l.LeeFila(0, 0, 6, b.data(), 0);
    EXPECT_EQ(b, (Fila{0, 1, 0, 1, 0, 1})) << "no masks";
    EXPECT_FALSE(l.EsDibujable());

    GEMascaraDelta a, c, apagada;
    CreaPlana(a, {0, 0, 9, 1}, {{3, 1, 4, 1}});
    CreaPlana(c, {0, 0, 4, 1}, {{0, 0, 2}});
    CreaPlana(apagada, {0, 0, 9, 1}, {{0, 0, 9}});
    apagada.activa = 0;
    // A mask that is switched off is refused with 2 and does not enter the count.
    EXPECT_EQ(l.AddMascara(&apagada), 2);
    // A list past its first capacity keeps every occluder.
    for (int i = 0; i < 24; i++) ASSERT_EQ(l.AddMascara(&a), 0);
    ASSERT_EQ(l.AddMascara(&c), 0);
    // The 24 repeats plus the last mask; the refused one is missing from the total.
    EXPECT_EQ(l.GetNumMascaras(), 25);
    l.Prepara({0, 0, 12, 1});
    Fila f(12);
    l.LeeFila(0, 0, 12, f.data(), 0);
    EXPECT_EQ(f, (Fila{2, 2, 0, 1, 2, 2, 2, 2, 1, 0, 0, 0})) << "the last mask merges over the first";
    // Every second pixel at level 1.
    Fila medio(6);
    l.LeeFila(0, 0, 6, medio.data(), 1);
    // Level 1 takes columns 0, 2, 4, 6, 8 and 10 of the row above.
    EXPECT_EQ(medio, (Fila{2, 0, 2, 2, 1, 0}));

    // A region holds only the masks that overlap it, prepared for it.
    l.Vacia();
    GEMascaraDelta lejos;
    CreaPlana(lejos, {100, 0, 4, 1}, {{0, 0, 4}});
    l.AddMascara(&lejos);
    l.AddMascara(&a);
    // The region starts at column 4, so its first pixel is the mask's fifth. The distant mask
    // begins at column 100, outside the region, and is left out.
    GEElementoGrafico* r = l.CreaRecorte({4, 0, 10, 1}, 0);
    ASSERT_NE(r, nullptr);
    Fila g(6);
    r->LeeFila(0, 0, 6, g.data(), 0);
    EXPECT_EQ(g, (Fila{2, 2, 2, 2, 1, 0}));
    EXPECT_EQ(static_cast<GEElementoGraficoBuffer*>(r)->GetNumMascaras(), 1);
    // The region goes back to the list that created it.
    l.LiberaRecorte(r);
}

// Depths become 16-bit words through a scale, and a mask marks as covering the pixels whose stored
// word is nearer than the object's.
TEST(GEBufferFondo, MascaraDeProfundidad) {
    GEBufferFondo f;
    // Far depth 100: the scale is 65499 / 100; a slope beyond 65499 after scaling is dropped.
    ASSERT_EQ(f.Init(nullptr, {0, 0, 8, 4}, false, 0.0f, 100.0f, 0.5f, 200000.0f, 1.0f), 0);
    // The first slope scales to 0.5 * 654.99 = 327.495 and is kept. The second, 200000 * 654.99,
    // is far over the limit and becomes 0.
    EXPECT_FLOAT_EQ(f.escalaProfundidad, 654.99f);
    EXPECT_FLOAT_EQ(f.pendienteArriba, 0.5f * 654.99f);
    EXPECT_EQ(f.pendienteAbajo, 0.0f);
    // A depth of 150 lies past the far end and is held at 65500, one above the largest scaled
    // word.
    EXPECT_EQ(f.PalabraProfundidad(150.0f), 65500);
    // The depth image: column 2 near (1000), the rest far (65000).
    for (int y = 0; y < 4; y++) {
        auto* p = reinterpret_cast<uint16_t*>(f.profundidad->GetFila(y));
        for (int x = 0; x < 8; x++) p[x] = x == 2 ? 1000 : 65000;
    }
    GEMascaraProfundidad* m = f.GetMascara({0, 0, 8, 4}, 0, 65500);
    ASSERT_NE(m, nullptr);
    Fila b(8);
    m->LeeFila(1, 0, 8, b.data(), 0);
    EXPECT_EQ(b, (Fila{2, 2, 2, 2, 2, 2, 2, 2})) << "an object beyond the far depth hides behind everything";
    // At word 5000 the column holding 1000 is nearer and covers the object, while the 65000
    // columns lie behind it.
    m = f.GetMascara({0, 0, 8, 4}, 0, 5000);
    m->LeeFila(1, 0, 8, b.data(), 0);
    EXPECT_EQ(b, (Fila{0, 0, 2, 0, 0, 0, 0, 0}));
    m->LeeFila(9, 0, 8, b.data(), 0);
    EXPECT_EQ(b, Fila(8, 0)) << "outside the image";

    // Near and far ends that round together: no division by zero.
    GEBufferFondo g;
    // Both ends round to 3, so their rounded distance is zero and cannot serve as a divisor; the
    // scale must still come out finite.
    ASSERT_EQ(g.Init(nullptr, {0, 0, 2, 2}, true, 3.2f, 3.0f, 1.0f, 1.0f, 1.0f), 0);
    EXPECT_TRUE(std::isfinite(g.escalaProfundidad));
    EXPECT_NE(g.tercera, nullptr);
}
