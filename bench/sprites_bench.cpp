// Run-length sprite drawing and water kernels, each beside its baseline in the same run: the
// 16-bit run-length writers against a memcpy of the bytes they write (unscaled opaque copy,
// masked copy, 50% blend, alpha), and the water kernel against writing the same row from a
// plain texture lookup.
#include "ConstructorDatos/EscritorAgua.h"
#include "EngineGrafico/GEAgua.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/KernelsAgua.h"
#include "utils/Fichero.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Times sprite and water drawing into 16-bit buffers, with the setup kept ahead of each timed
// loop. Sprites builds a run-length image from a fixed seed, so each run draws the same pixels,
// fetches one span function for the mode and mask under test and calls it row by row. Agua loads
// its water through a stream over bytes in memory and calls a row kernel directly. Memcpy and
// TexturaPlana fill buffers of the same size as the sprite and water cases and count bytes by the
// same formula, so the reported rates compare directly.
constexpr int32_t kAncho = 512, kAlto = 64;

// A sprite of kAncho x kAlto: each row a few opaque runs of 64-200 pixels with edge pixels at
// their ends and short clear gaps, as packed model renders look.
std::unique_ptr<GEBitmapRLE16> Sprite() {
    std::vector<std::vector<uint8_t>> filas;
    uint32_t s = 1;
    auto r = [&] {
        // The low bits of a power-of-two congruential generator repeat after a few steps, so the
        // result drops the bottom eight before callers take a remainder.
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    size_t total = 0;
    for (int32_t y = 0; y < kAlto; y++) {
        std::vector<uint8_t> f;
        int32_t x = 0;
        while (x < kAncho) {
            // The gap is 0 to 7 pixels and the run 64 to 200, so both counts fit the single byte
            // each gets in the row data.
            int32_t clara = int32_t(r() % 8), opaca = 64 + int32_t(r() % 137);
            if (clara > kAncho - x) clara = kAncho - x;
            x += clara;
            // Two pixels are kept back for the edge pixel at each end of the run. With fewer than
            // two columns left the length turns negative and the row is closed with clear pixels:
            // at x = 510 a gap of 1 gives x = 511 and opaca = -1, so a gap record of 1 is written,
            // then another of 1 for the last column, and the row adds up to 512.
            if (opaca + 2 > kAncho - x) opaca = kAncho - x - 2;
            if (opaca < 0) {
                f.insert(f.end(), {uint8_t(clara), 0, 0, 0});
                clara = kAncho - x;
                x = kAncho;
                if (clara) f.insert(f.end(), {uint8_t(clara), 0, 0, 0});
                break;
            }
            // A record is the clear count, the left edge count and its pixels, the opaque count
            // and its pixels, then the right edge count and its pixels, at two bytes a pixel. Here
            // it takes 8 + 2 * opaca bytes; the clear-only records above have zero for the three
            // later counts.
            f.push_back(uint8_t(clara));
            f.push_back(1);
            f.insert(f.end(), {0x34, 0x12});
            f.push_back(uint8_t(opaca));
            for (int32_t i = 0; i < opaca; i++) f.insert(f.end(), {uint8_t(r()), uint8_t(r())});
            f.push_back(1);
            f.insert(f.end(), {0x78, 0x56});
            x += opaca + 2;
        }
        total += f.size();
        filas.push_back(std::move(f));
    }
    auto im = std::make_unique<GEBitmapRLE16>();
    // The rows are built first because Crea needs the total byte size; they are then packed end to
    // end, each offset being the sum of the sizes before it.
    im->Crea(kAncho, kAlto, int32_t(total));
    uint32_t o = 0;
    for (int32_t y = 0; y < kAlto; y++) {
        im->SetOffsetFila(y, o);
        std::memcpy(im->datos + o, filas[size_t(y)].data(), filas[size_t(y)].size());
        o += uint32_t(filas[size_t(y)].size());
    }
    return im;
}

void Sprites(benchmark::State& estado, uint32_t modo, bool mascara) {
    auto im = Sprite();
    if (!im->ValidaFilas()) {
        estado.SkipWithError("bad sprite");
        return;
    }
    std::vector<uint16_t> destino(size_t(kAncho) * kAlto, 0x4208);
    std::vector<uint8_t> visibles(kAncho, 0);
    // The lookup is done once, outside the loop, so the timing covers the row calls alone.
    FuncionSpan f = im->GetSpan(modo, 20, 0, mascara);
    for (auto _ : estado) {
        for (int32_t y = 0; y < kAlto; y++)
            f(*im, y, destino.data() + size_t(y) * kAncho, kAncho, 0, 0, nullptr, mascara ? visibles.data() : nullptr);
        benchmark::ClobberMemory();
    }
    // Counts the full 512 x 64 frame, 65,536 bytes an iteration, clear gaps included.
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kAncho * kAlto * 2);
}

void Memcpy(benchmark::State& estado) {
    std::vector<uint16_t> origen(size_t(kAncho) * kAlto, 0x1234), destino(origen.size());
    for (auto _ : estado) {
        for (int32_t y = 0; y < kAlto; y++)
            std::memcpy(destino.data() + size_t(y) * kAncho, origen.data() + size_t(y) * kAncho, kAncho * 2);
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kAncho * kAlto * 2);
}

// A read-only stream over bytes in memory.
class FicheroBytes : public Fichero {
public:
    // Keeps a reference, not a copy, so the vector must outlive the stream.
    explicit FicheroBytes(const std::vector<uint8_t>& d) : d_(d) { abierto_ = true; }
    int32_t Read(void* b, int32_t n) override {
        // A request beyond the end is cut to what is left: with 10 bytes and the position at 8,
        // asking for 4 returns 2, and the next call returns 0.
        const int32_t k = n < int32_t(d_.size()) - p_ ? n : int32_t(d_.size()) - p_;
        if (k <= 0) return 0;
        std::memcpy(b, d_.data() + p_, size_t(k));
        p_ += k;
        return k;
    }
    void ReadLine(char* b, int32_t t) override {
        if (t > 0) b[0] = 0;
    }
    bool IsEOF() override { return p_ >= int32_t(d_.size()); }
    int32_t Seek(int32_t o, int origen) override {
        // An end-relative offset is added to the size, so -4 in 10 bytes gives position 6; an
        // origin other than start or end counts from the current position.
        p_ = origen == SEEK_INICIO ? o : origen == SEEK_FINAL ? int32_t(d_.size()) + o : p_ + o;
        return 0;
    }
    int32_t Tell() override { return p_; }
    int32_t GetTamano() override { return int32_t(d_.size()); }

private:
    const std::vector<uint8_t>& d_;
    int32_t p_ = 0;
};

class AguaMemoria : public GEAgua {
public:
    std::vector<uint8_t> bytes = EscribeAgua(AguaDemo(false));

protected:
    // Ignores the name and gives a new stream, positioned at the start, over this object's own
    // bytes.
    Fichero* AbreFichero(const char*) override { return new FicheroBytes(bytes); }
};

// The demo's calm water, 400 pixels a row over rows 320 to 479.
void Agua(benchmark::State& estado, bool mezcla) {
    AguaMemoria agua;
    GEImagenFondoRLE im;
    if (agua.Abre("X") != 0 || im.Crea(640, 480, 2 * 480) != 0 || agua.LeePuntoVista(0, &im) != 0) {
        estado.SkipWithError("no water");
        return;
    }
    agua.ticks++;
    // Marking is done once before the loop, so only the row kernels are timed.
    im.MarcaRect(0.0f, 0.0f, 640.0f, 480.0f);
    GESuperficieAgua& s = (*im.agua)[0];
    std::vector<uint16_t> destino(size_t(400) * 160, 0x4208);
    for (auto _ : estado) {
        for (int32_t y = 0; y < 160; y++) {
            int32_t n = 400;
            uint16_t* d = destino.data() + size_t(y) * 400;
            (mezcla ? DrawAguaFilaMezcla : DrawAguaFila)(s, 320 + y, 80, n, d);
        }
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * 400 * 160 * 2);
}

// The same pixels from a plain affine texture lookup: the kernels' floor.
void TexturaPlana(benchmark::State& estado) {
    std::vector<uint8_t> textura(65536);
    std::vector<uint16_t> paleta(256), destino(size_t(400) * 160);
    for (size_t i = 0; i < textura.size(); i++) textura[i] = uint8_t(i * 7);
    for (size_t i = 0; i < paleta.size(); i++) paleta[i] = uint16_t(i * 0x0841);
    for (auto _ : estado) {
        for (int32_t y = 0; y < 160; y++) {
            // Both coordinates are 16.16 fixed point. At y = 4, u starts at 0x10000 (column 1) and
            // v at 0x20000 (row 2), which gives texture index 0x201. The masks wrap each
            // coordinate at 256, so the index stays inside the 65,536 texels.
            uint32_t u = uint32_t(y) << 14, v = uint32_t(y) << 15;
            uint16_t* d = destino.data() + size_t(y) * 400;
            // Each pixel moves half a texel across and 1/32 of a texel down.
            for (int32_t x = 0; x < 400; x++, u += 0x8000, v += 0x800)
                d[x] = paleta[textura[((v >> 8) & 0xFF00u) | ((u >> 16) & 0xFFu)]];
        }
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * 400 * 160 * 2);
}

} // namespace

BENCHMARK_CAPTURE(Sprites, copia, DIBUJO_NORMAL, false);
BENCHMARK_CAPTURE(Sprites, copia_mascara, DIBUJO_NORMAL, true);
BENCHMARK_CAPTURE(Sprites, medio, DIBUJO_MEDIO, false);
BENCHMARK_CAPTURE(Sprites, alfa, DIBUJO_ALFA, false);
BENCHMARK(Memcpy);
BENCHMARK_CAPTURE(Agua, opaca, false);
BENCHMARK_CAPTURE(Agua, mezcla, true);
BENCHMARK(TexturaPlana);
