// The span writers of both 16-bit run-length images against a one-pixel model written channel by
// channel: every mode, scaled and not, masked and not, odd starts and widths; and the cases a
// reader of the rows gets wrong first (empty runs, edge pixels, doubled pixels, hidden mask).
#include "EngineGrafico/PoolChunk3k.h"
#include "EngineGrafico/SpansRLE16.h"
#include "FixturasRLE16.h"
#include "LibreriaGrafica/GEEstadoSpan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Channels are plain ints so that a blend may leave its range for a moment: 3 - 10 in mode 2 is -7
// before the clamp and 60 + 10 in mode 5 is 70 before the limit of 63. Unsigned fields of channel
// width would wrap instead.
struct Canales {
    int r, g, b;
};
// Splits 5-6-5 bits with red on top: 0xF81F gives red 31, green 0, blue 31.
Canales Separa(uint16_t p) { return {p >> 11, (p >> 5) & 63, p & 31}; }
// Nothing is masked here, so each channel must already be in range; a blue of 32 would show up as
// one step of green.
uint16_t Junta(Canales c) { return uint16_t((c.r << 11) | (c.g << 5) | c.b); }

// Calls f once per channel with the destination value, the source value and the channel's maximum.
// Green has six bits, so its maximum is 63 where red and blue have 31; only the adding mode looks
// at it.
template <class F> uint16_t PorCanal(uint16_t d, uint16_t s, F f) {
    Canales D = Separa(d), S = Separa(s);
    return Junta({f(D.r, S.r, 31), f(D.g, S.g, 63), f(D.b, S.b, 31)});
}

// What mode m makes of destination d with source s; medio for edge pixels (or mask byte 1).
uint16_t Modelo(int m, uint16_t d, uint16_t s, bool medio, int alfa) {
    // Each side is halved before the sum, so both low bits are lost: 31 with 31 gives 30, where (a
    // + b) / 2 would give 31. Modes 1, 3 and 4 need this rounding, while the edge blend of mode 6
    // uses the exact average.
    auto mitad = [](int a, int b, int) { return a / 2 + b / 2; };
    switch (m) {
        case 1: return medio ? PorCanal(d, s, mitad) : s;
        case 2: return PorCanal(d, s, [](int a, int b, int) { return std::max(a - b, 0); });
        // Modes 3 and 4 are one blend; GetSpanSoloDaModosValidos expects the same writer for both.
        case 3:
        case 4: return PorCanal(d, s, mitad);
        case 5: return PorCanal(d, s, [](int a, int b, int mx) { return std::min(a + b, mx); });
        // Mode 6 lands here. An edge pixel is first averaged with the destination and only then
        // weighted by alfa in 32nds: destination 0, source 31 and alfa 16 give 15 and then 15 * 16
        // >> 5 = 7. An alfa of 32 yields the source and 0 leaves the destination.
        default: {
            uint16_t f = medio ? PorCanal(d, s, [](int a, int b, int) { return (a + b) / 2; }) : s;
            return PorCanal(d, f, [alfa](int a, int b, int) { return (b * alfa + a * (32 - alfa)) >> 5; });
        }
    }
}

// One span call in numbers, shared by the model and the writer under test so that both get the
// same draw. The steps and scaled starts are 16.16 fixed point, so 0x10000 is one source column
// per destination pixel.
struct Dibujo {
    int modo = 1;
    bool escalado = false;
    bool mascara = false;
    int32_t desde = 0; // x0, or u when scaled
    int32_t paso = 0x10000;
    int32_t n = 0;
    // Where in the destination buffer the span starts; values 0 to 3 cover odd and even first
    // pixels.
    int32_t inicioDestino = 0;
    int alfa = 32;
};

// The model's row: destination pixel i shows source column x0 + i, or (u + i du) >> 16 up to the
// row's end; clear pixels and mask byte 2 leave the destination.
std::vector<uint16_t> Esperado(const std::vector<PixelCodificado>& fila, int ciclo, const Dibujo& c,
                               std::vector<uint16_t> destino, const std::vector<uint8_t>& mascara) {
    // The mask is counted from the first column the span shows, not from the start of the row:
    // with u = 0x28000 the first column is 2 and it reads mask byte 0.
    const int64_t primera = c.escalado ? c.desde >> 16 : c.desde;
    for (int32_t i = 0; i < c.n; i++) {
        // With u = 0x18000 and du = 0x8000 the columns are 1, 2, 2, 3: the fraction is cut off,
        // not rounded.
        const int64_t col = c.escalado ? (int64_t(c.desde) + int64_t(i) * c.paso) >> 16 : int64_t(c.desde) + i;
        // The steps used are positive, so columns never go back and the first one past the end
        // finishes the row. The remaining destination pixels keep their old values.
        if (col >= int64_t(fila.size())) break;
        const PixelCodificado& p = fila[size_t(col)];
        if (p.tipo == 0) continue;
        const uint8_t v = c.mascara ? mascara[size_t(col - primera)] : 0;
        if (v == 2) continue;
        // In the cycle of four the odd kinds, 1 and 3, are edges; the cycle of two has none. Mask
        // byte 1 halves in mode 1 only and counts as 0 in the other modes.
        const bool medio = (ciclo == 4 && (p.tipo & 1)) || (c.modo == 1 && v == 1);
        // The destination is a by-value copy, so the caller's buffer still holds the old pixels
        // when the real writer gets it.
        uint16_t& d = destino[size_t(c.inicioDestino + i)];
        d = Modelo(c.modo, d, p.color, medio, c.alfa);
    }
    return destino;
}

// Random rows, draws and masks, each writer against the model.
void ComparaConElModelo() {
    // The generator is made anew with the same seed on each call, so each instruction set meets
    // the same cases and a case number in the trace means the same draw in all of them.
    GeneradorPrueba g(77);
    // The number of run kinds before they repeat: four for the CreaRLE16 image, two for the
    // CreaRLC one.
    for (int ciclo : {4, 2}) {
        for (int caso = 0; caso < 600; caso++) {
            // One row in four wide, with runs long enough for the writers' lane loops.
            const bool largas = caso % 4 == 0;
            const int32_t ancho = 1 + int32_t(g() % (largas ? 300 : 40));
            const int largo = largas ? 40 : 6;
            // Two rows, so that a writer also has to find the start of the second one.
            std::vector<std::vector<uint8_t>> filas = {FilaAleatoria(g, ancho, ciclo, largo),
                                                       FilaAleatoria(g, ancho, ciclo, largo)};
            std::unique_ptr<GEBitmap> im;
            if (ciclo == 4)
                im = CreaRLE16(ancho, filas);
            else
                im = CreaRLC(ancho, filas);
            ASSERT_NE(im, nullptr);
            Dibujo c;
            // Mode 6 is drawn only for the cycle of four, as the other image returns no writer for
            // it and the ASSERT on f would fail.
            c.modo = 1 + int(g() % (ciclo == 4 ? 6 : 5));
            c.escalado = g() % 2;
            c.mascara = g() % 2;
            // Both ends of the weight range, 0 and 32, are included.
            c.alfa = int(g() % 33);
            c.inicioDestino = int32_t(g() % 4);
            if (c.escalado) {
                // Same size, double, half, about triple, two thirds, and a shade over three
                // columns per pixel, whose small fraction adds up along the row.
                const int32_t pasos[] = {0x10000, 0x8000, 0x20000, 0x5555, 0x18000, 0x30001};
                c.paso = pasos[g() % 6];
                // Below the width in 16.16, so the first column is always inside the row; only
                // later ones can pass its end.
                c.desde = int32_t(g() % uint32_t(ancho << 16));
                c.n = 1 + int32_t(g() % 60);
            } else {
                c.desde = int32_t(g() % uint32_t(ancho));
                // An unscaled span must stay inside the row, unlike a scaled one: width 40 and
                // start 38 leave a count of 1 or 2.
                c.n = 1 + int32_t(g() % uint32_t(ancho - c.desde));
            }
            const int32_t fila = int32_t(g() % 2);
            // Eight spare pixels around the span: up to three in front and at least five behind.
            // The whole buffer is compared later, so a write outside the span shows up as a
            // difference.
            std::vector<uint16_t> destino(size_t(c.n + 8));
            for (uint16_t& d : destino) d = uint16_t(g());
            // A mask byte for every column a span may read: up to 300 unscaled, 181 scaled.
            std::vector<uint8_t> mascara(320);
            // Runs of equal bytes as the delta masks make them, and odd single ones.
            for (size_t k = 0; k < mascara.size();) {
                const uint8_t v = uint8_t(g() % 3);
                for (size_t r = 1 + g() % 6; r > 0 && k < mascara.size(); r--) mascara[k++] = v;
            }
            SCOPED_TRACE(testing::Message()
                         << "ciclo " << ciclo << " caso " << caso << " modo " << c.modo << " escalado " << c.escalado
                         << " mascara " << c.mascara << " desde " << c.desde << " paso " << c.paso << " n " << c.n);
            // f takes no alfa argument; GetSpan puts the weights in shared state, so it has to run
            // before f with no other GetSpan in between.
            FuncionSpan f = im->GetSpan(ModoDibujo(c.modo), c.alfa, c.escalado, c.mascara);
            ASSERT_NE(f, nullptr);
            // Has to be worked out before f runs, since f writes into the same buffer the model
            // starts from.
            const std::vector<uint16_t> esperado =
                Esperado(DecodificaFila(filas[size_t(fila)], ciclo), ciclo, c, destino, mascara);
            f(*im, fila, destino.data() + c.inicioDestino, c.n, c.desde, c.paso, nullptr,
              c.mascara ? mascara.data() : nullptr);
            // A failed ASSERT leaves only this function, which is why the caller looks at
            // HasFatalFailure before the next set.
            ASSERT_EQ(destino, esperado);
        }
    }
}

} // namespace

TEST(SpansRLE16, CadaEscritorIgualAlModeloPixelAPixel) {
    // The chosen set is global and outlives this test, so it is kept here and put back after the
    // loop.
    const int32_t enUso = ConjuntoSpans;
    // Every instruction set the processor can run, not only the one in use.
    for (int32_t conjunto = 0; conjunto <= ConjuntoSpansMaximo(); conjunto++) {
        ASSERT_TRUE(UsaConjuntoSpans(conjunto));
        SCOPED_TRACE(testing::Message() << "set " << conjunto);
        ComparaConElModelo();
        // A break and not a return, so that the set in use before is still restored below.
        if (HasFatalFailure()) break;
    }
    UsaConjuntoSpans(enUso);
}

TEST(SpansRLE16, CasosDeLasFilas) {
    const uint16_t fondo = 0x1234;
    // Pixels are stored low byte first: 0xF81F becomes 1F F8.
    auto Pixeles = [](std::initializer_list<uint16_t> l) {
        std::vector<uint8_t> b;
        for (uint16_t p : l) b.insert(b.end(), {uint8_t(p), uint8_t(p >> 8)});
        return b;
    };
    // Counts 3, 0, 0, 0, 2, 0, 4: the empty runs still move the kind on.
    std::vector<uint8_t> fila = {3, 0, 0, 0, 2, 0, 4};
    // Clear runs store no pixels, so only the last run's four follow the seven counts. The widths
    // add up to 3 + 2 + 4 = 9.
    const std::vector<uint8_t> cuatro = Pixeles({0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD});
    fila.insert(fila.end(), cuatro.begin(), cuatro.end());
    auto im = CreaRLE16(9, {fila});
    ASSERT_NE(im, nullptr);
    EXPECT_TRUE(im->ValidaFilas());
    std::vector<uint16_t> d(9, fondo);
    im->GetSpan(DIBUJO_NORMAL, 32, 0, 0)(*im, 0, d.data(), 9, 0, 0, nullptr, nullptr);
    EXPECT_EQ(d, (std::vector<uint16_t>{fondo, fondo, fondo, fondo, fondo, 0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD}));
    // The clear runs of 3 and 2 join across the three empty runs into columns 0 to 4.
    for (int32_t x = 0; x < 9; x++) EXPECT_EQ(im->EsTransparente(x, 0), x < 5) << x;
    // Columns on either side of the image count as clear.
    EXPECT_TRUE(im->EsTransparente(-1, 0));
    EXPECT_TRUE(im->EsTransparente(9, 0));

    // x0 equal to the clear run's length starts with the next run's first pixel.
    std::fill(d.begin(), d.end(), fondo);
    im->GetSpan(DIBUJO_NORMAL, 32, 0, 0)(*im, 0, d.data(), 4, 5, 0, nullptr, nullptr);
    EXPECT_EQ(d[0], 0xAAAA);

    // A mode-1 edge pixel is the halved blend, never the source.
    std::vector<uint8_t> borde = {0, 1};
    // The counts in front are a clear run of 0 and an edge run of 1, so the row starts straight
    // with an edge pixel.
    const std::vector<uint8_t> s = Pixeles({0xF81F});
    borde.insert(borde.end(), s.begin(), s.end());
    auto b = CreaRLE16(1, {borde});
    ASSERT_NE(b, nullptr);
    uint16_t dd = 0x07FF;
    b->GetSpan(DIBUJO_NORMAL, 32, 0, 0)(*b, 0, &dd, 1, 0, 0, nullptr, nullptr);
    // The mask drops the low bit of each channel, the same rounding as the model's halves: 0x07DE
    // + 0xF01E = 0xF7FC, halved to 0x7BFE.
    EXPECT_EQ(dd, uint16_t(((0x07FF & 0xF7DE) + (0xF81F & 0xF7DE)) >> 1));

    // du = 0x8000 shows every source pixel twice, 0x20000 every second one.
    std::vector<uint16_t> e(8, fondo);
    // Eight half steps from column 5 cover columns 5 to 8, exactly the opaque run.
    im->GetSpan(DIBUJO_NORMAL, 32, 1, 0)(*im, 0, e.data(), 8, 5 << 16, 0x8000, nullptr, nullptr);
    EXPECT_EQ(e, (std::vector<uint16_t>{0xAAAA, 0xAAAA, 0xBBBB, 0xBBBB, 0xCCCC, 0xCCCC, 0xDDDD, 0xDDDD}));
    std::fill(e.begin(), e.end(), fondo);
    im->GetSpan(DIBUJO_NORMAL, 32, 1, 0)(*im, 0, e.data(), 2, 5 << 16, 0x20000, nullptr, nullptr);
    EXPECT_EQ(e[0], 0xAAAA);
    EXPECT_EQ(e[1], 0xCCCC);

    // A row of one clear run draws nothing in any mode.
    auto vacia = CreaRLE16(6, {{6}});
    // A fresh buffer for each mode and scaling, so that a stray write is pinned to the draw that
    // made it.
    for (int m = 1; m <= 6; m++)
        for (int escalado = 0; escalado < 2; escalado++) {
            std::vector<uint16_t> v(6, fondo);
            vacia->GetSpan(ModoDibujo(m), 16, uint8_t(escalado), 0)(*vacia, 0, v.data(), 6, 0, 0x10000, nullptr,
                                                                    nullptr);
            EXPECT_EQ(v, std::vector<uint16_t>(6, fondo)) << m;
        }
}

TEST(SpansRLE16, LaMascaraDosDejaElDestinoEnTodosLosModos) {
    GeneradorPrueba g(5);
    std::vector<uint8_t> pixeles;
    for (int i = 0; i < 30; i++) pixeles.insert(pixeles.end(), {uint8_t(g()), uint8_t(g())});
    // The opaque run is the third kind in the cycle of four and the second in the cycle of two,
    // hence the different number of leading zeros before the same 30 pixels.
    std::vector<uint8_t> opaca = {0, 0, 30}, opacaRLC = {0, 30};
    opaca.insert(opaca.end(), pixeles.begin(), pixeles.end());
    opacaRLC.insert(opacaRLC.end(), pixeles.begin(), pixeles.end());
    auto im = CreaRLE16(30, {opaca});
    auto rlc = CreaRLC(30, {opacaRLC});
    ASSERT_TRUE(im && rlc);
    const std::vector<uint8_t> dos(64, 2);
    for (int m = 1; m <= 6; m++)
        for (int escalado = 0; escalado < 2; escalado++)
            for (GEBitmap* b : {static_cast<GEBitmap*>(im.get()), static_cast<GEBitmap*>(rlc.get())}) {
                FuncionSpan f = b->GetSpan(ModoDibujo(m), 20, uint8_t(escalado), 1);
                // The two-kind image has no mode 6, so there is nothing to draw with.
                if (m == 6 && b == rlc.get()) {
                    EXPECT_EQ(f, nullptr);
                    continue;
                }
                std::vector<uint16_t> d(31, 0x5A5A);
                // One guard pixel lies on each side of the 29 drawn. Unscaled, columns 1 to 29 end
                // on the last one; scaled, the start is half a column in and the last position is
                // 0.5 + 28 * 0.75 = 21.5.
                f(*b, 0, d.data() + 1, 29, escalado ? 0x8000 : 1, 0xC000, nullptr, dos.data());
                EXPECT_EQ(d, std::vector<uint16_t>(31, 0x5A5A)) << m << " " << escalado;
            }
}

TEST(SpansRLE16, GetSpanSoloDaModosValidos) {
    auto im = CreaRLE16(4, {{4}});
    auto rlc = CreaRLC(4, {{4}});
    // Never given a block, so it has no rows to write from and must yield no writer.
    GEBitmapRLE16 vacia;
    EXPECT_EQ(im->GetSpan(0, 32, 0, 0), nullptr);
    // A value unlike the 20 asked for next, so that a refused mode that still set the weights
    // would be noticed.
    SetAlfaSpan(7);
    EXPECT_EQ(im->GetSpan(8, 20, 0, 0), nullptr) << "modes above 6 have no writer";
    EXPECT_EQ(AlfaSpan, 7) << "and leave the weights";
    EXPECT_NE(im->GetSpan(6, 20, 1, 1), nullptr);
    EXPECT_EQ(AlfaSpan, 20);
    EXPECT_EQ(im->GetSpan(3, 32, 0, 0), im->GetSpan(4, 32, 0, 0));
    EXPECT_EQ(rlc->GetSpan(6, 32, 0, 0), nullptr);
    EXPECT_EQ(vacia.GetSpan(1, 32, 0, 0), nullptr);
}

TEST(SpansRLE16, PromediosExactos) {
    GeneradorPrueba g(9);
    for (int k = 0; k < 2000; k++) {
        const uint16_t a = uint16_t(g()), b = uint16_t(g()), c = uint16_t(g()), d = uint16_t(g());
        const uint16_t e = PorCanal(a, b, [](int x, int y, int) { return (x + y) / 2; });
        ASSERT_EQ(PromedioRGB565(a, b), e);
        // Two pixels share one word, a and b in the low half, c and d in the high half. A carry
        // out of the low average would spoil the high one, which random pairs bring out.
        const uint32_t par = PromedioRGB565Doble(uint32_t(a) | uint32_t(c) << 16, uint32_t(b) | uint32_t(d) << 16);
        ASSERT_EQ(par, uint32_t(e) | uint32_t(PromedioRGB565(c, d)) << 16);
    }
}

TEST(GEBitmapRLE16, BloquesDelMonticuloYDelPool) {
    PoolChunk3k* pool = GetPoolChunk3k();
    ASSERT_NE(pool, nullptr);
    // The pool is shared by the whole process, so free blocks and created images are compared with
    // their starting values and not with fixed numbers.
    const int32_t libres = pool->GetLibres();
    const uint32_t creadas = GEBitmapRLE16::numCreadas;
    GEBitmapRLE16 a;
    EXPECT_EQ(a.Recrea(4, 4, 10), 1) << "an empty image has no block to keep";
    EXPECT_EQ(a.CreaPool(10, 10, 3500 - 40 + 1), 1) << "one byte more than a pool block";
    // The block also holds four bytes per row in front of the data: 10 rows take 40 of the 3500
    // bytes.
    ASSERT_EQ(a.CreaPool(10, 10, 3500 - 40), 0);
    // The sign tells where the block came from: negative for the pool, positive for the heap as
    // checked further down.
    EXPECT_EQ(a.tamanoBloque, -3500);
    EXPECT_EQ(a.tipo, 0x12);
    EXPECT_EQ(pool->GetLibres(), libres - 1);
    EXPECT_EQ(a.Recrea(8, 20, 3000), 0) << "smaller than the block: kept";
    EXPECT_EQ(a.alto, 20);
    // The row table grew with the height, to 20 * 4 = 80 bytes, so the data start later in the
    // same block.
    EXPECT_EQ(a.datos, a.bloque + 80);
    EXPECT_EQ(pool->GetLibres(), libres - 1);
    // 80 + 3420 is exactly 3500. Recrea keeps a block only for strictly smaller needs, so here it
    // lets go of it and reports 1.
    EXPECT_EQ(a.Recrea(8, 20, 3500 - 80), 1) << "as large as the block: released";
    EXPECT_EQ(a.ancho, 0);
    EXPECT_EQ(pool->GetLibres(), libres) << "the block went back to the pool";
    ASSERT_EQ(a.Crea(100, 50, 20000), 0);
    EXPECT_GT(a.tamanoBloque, 0);
    EXPECT_EQ(a.Crea(100, 0x7FFFFFFF, 20000), 1) << "sizes past 2^31 are refused";
    // Only the CreaPool that fitted and the heap Crea count; refusals and the Recrea that kept its
    // block do not.
    EXPECT_EQ(GEBitmapRLE16::numCreadas, creadas + 2);
}
