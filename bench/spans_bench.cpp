// Span renderers in pixels per second: flat and textured spans of each layout, paired and single,
// beside a memcpy of the same bytes. Paired: Plano, PlanoZ16 and the one-texel (/texel) forms of
// TexturaFila, TexturaBandas and their Z16 forms; the others draw one pixel at a time. Textures
// are read through their palette (/texel, /filtrada) or widened through it beforehand (/ancha);
// /base and /avx2 run the widened rows on the baseline or the AVX2 instruction set instead of the
// widest one.
#include "LibreriaGrafica/GEEstadoSpan.h"
#include "LibreriaGrafica/GETexturaAncha.h"
#include "RazonMemcpy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kAncho = 1024, kFilas = 64;

struct Escena {
    std::vector<uint16_t> destino = std::vector<uint16_t>(size_t(kAncho) * kFilas + 2, 0x1234);
    std::vector<uint16_t> z16 = std::vector<uint16_t>(size_t(kAncho) + 2, 0xFFFF);
    std::vector<uint32_t> z32 = std::vector<uint32_t>(size_t(kAncho) + 2, 0xFFFF);
    std::vector<uint8_t> mascara = std::vector<uint8_t>(size_t(kAncho) + 2, 1);
    std::vector<uint8_t> texeles = std::vector<uint8_t>(256 * 256);
    std::vector<uint16_t> paleta = std::vector<uint16_t>(256);
    Escena() {
        for (size_t i = 0; i < texeles.size(); ++i) texeles[i] = uint8_t(i * 37 + (i >> 8));
        for (size_t i = 0; i < paleta.size(); ++i) paleta[i] = uint16_t(i * 0x0841);
    }
};

enum Tipo { Plano, Fila, Bandas };

// Renders kFilas spans of kAncho pixels (starting on an odd pixel when desalineado); dz moves the
// depth or the mask position every pixel.
// conjunto: the instruction set to run on, or -1 for the widest.
void MideEn(benchmark::State& estado, FuncionRenderSpan r, Tipo tipo, int filtro, bool desalineado, int32_t dz,
            bool ancha, int32_t conjunto) {
    if (conjunto >= 0 && !UsaConjuntoSpans(conjunto)) {
        estado.SkipWithError("no such instruction set");
        return;
    }
    Escena e;
    GETexturaAncha cache;
    GEEstadoSpan& s = EstadoSpan;
    s = GEEstadoSpan{};
    s.color = 0x7BEF7BEF;
    s.dz = dz;
    s.dzPar = int32_t(uint32_t(dz) * 2u);
    if (tipo != Plano) {
        s.pTexeles = e.texeles.data();
        s.pPaleta = e.paleta.data();
        s.texAncho = 256;
        s.texAlto = 256;
        s.du = 0x13579;
        s.dv = 0x02468;
        s.duFila = 0x100;
        s.dvFila = 0x10000;
        const uint16_t* t16 =
            ancha ? cache.Prepara(e.texeles.data(), 256, 256, tipo == Bandas, e.paleta.data(), 1) : nullptr;
        if (tipo == Bandas)
            PreparaSpanTexturaBandas(filtro, t16);
        else
            PreparaSpanTextura(filtro, t16);
    }
    int off = desalineado ? 1 : 0;
    std::vector<uint16_t> origen(e.destino.size());
    const double base = SegundosMemcpy(reinterpret_cast<uint8_t*>(e.destino.data() + off), kAncho * 2,
                                       reinterpret_cast<const uint8_t*>(origen.data()), kAncho * 2, kFilas, kAncho * 2);
    const auto inicio = RazonInicio();
    for (auto _ : estado) {
        // Every row nearer than the last, so that every depth test passes.
        std::fill(e.z16.begin(), e.z16.end(), uint16_t(0xFFFF));
        std::fill(e.z32.begin(), e.z32.end(), 0xFFFFu);
        for (int f = 0; f < kFilas; ++f) {
            s.pDestino = e.destino.data() + size_t(f) * kAncho + off;
            s.nPixeles = kAncho;
            s.pZ16 = e.z16.data();
            s.pZ32 = e.z32.data();
            s.pMascara = e.mascara.data();
            s.z = dz ? 0 : 1000 - f;
            s.u = f << 16;
            s.v = f << 17;
            r();
        }
        benchmark::DoNotOptimize(e.destino.data());
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(int64_t(estado.iterations()) * kAncho * kFilas);
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kAncho * kFilas * 2);
    PonRazon(estado, base, inicio);
    UsaConjuntoSpans(ConjuntoSpansMaximo());
}

void Mide(benchmark::State& estado, FuncionRenderSpan r, Tipo tipo, int filtro, bool desalineado, int32_t dz,
          bool ancha) {
    MideEn(estado, r, tipo, filtro, desalineado, dz, ancha, -1);
}

void BM_Memcpy(benchmark::State& estado) {
    std::vector<uint16_t> a(size_t(kAncho) * kFilas, 1), b(a.size());
    for (auto _ : estado) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(int64_t(estado.iterations()) * kAncho * kFilas);
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kAncho * kFilas * 2);
}
BENCHMARK(BM_Memcpy);

// Modes: 0 copy, 2 half blend, 4 add. Depth stays level along a span; the mask is sampled one
// byte a pixel, as the masked drawing areas do.
constexpr int32_t kPasoMascara = 0x10000;
const char* const kModos[] = {"copia", "resta", "medio", "medio", "suma"};

void Registra() {
    for (int m : {0, 2, 4}) {
        std::string modo = kModos[m];
        size_t i = size_t(m);
        for (bool des : {false, true}) {
            std::string al = des ? "/impar" : "/par";
            benchmark::RegisterBenchmark(("Plano/" + modo + al).c_str(), Mide, TablaSpanPlano[i], Plano, 0, des, 0,
                                         false);
            benchmark::RegisterBenchmark(("PlanoZ16/" + modo + al).c_str(), Mide, TablaSpanPlano[i + 15], Plano, 0, des,
                                         0, false);
        }
        benchmark::RegisterBenchmark(("PlanoMascara/" + modo).c_str(), Mide, TablaSpanMascara[i + 5], Plano, 0, false,
                                     kPasoMascara, false);
        benchmark::RegisterBenchmark(("PlanoZ32/" + modo).c_str(), Mide, TablaSpanZ32Plano[i], Plano, 0, false, 0,
                                     false);
        for (int filtro : {0, 1})
            for (bool ancha : {false, true}) {
                std::string fl = std::string(filtro ? "/filtrada" : "/texel") + (ancha ? "/ancha" : "");
                size_t f = size_t(filtro) * 10;
                auto registra = [&](const char* nombre, FuncionRenderSpan r, Tipo t, int32_t dz) {
                    benchmark::RegisterBenchmark((nombre + modo + fl).c_str(), Mide, r, t, filtro, false, dz, ancha);
                };
                registra("TexturaFila/", TablaSpanTextura[i + f], Fila, 0);
                registra("TexturaFilaZ16/", TablaSpanTextura[i + 5 + f], Fila, 0);
                registra("TexturaBandas/", TablaSpanTexturaBandas[i + f], Bandas, 0);
                registra("TexturaBandasZ16/", TablaSpanTexturaBandas[i + 5 + f], Bandas, 0);
                registra("TexturaMascara/", TablaSpanMascaraTextura[i + f], Fila, kPasoMascara);
                registra("TexturaZ32/", TablaSpanZ32Textura[i + 5 + f], Fila, 0);
                // The same rows on each narrower instruction set, beside the widest one.
                for (int32_t c = 0; ancha && c < ConjuntoSpansMaximo(); c++)
                    for (auto [nombre, t] : {std::pair{"TexturaFila/", Fila}, std::pair{"TexturaBandas/", Bandas}}) {
                        const auto& tabla = t == Fila ? TablaSpanTextura : TablaSpanTexturaBandas;
                        benchmark::RegisterBenchmark((nombre + modo + fl + (c == 0 ? "/base" : "/avx2")).c_str(),
                                                     MideEn, tabla[i + f], t, filtro, false, 0, true, c);
                    }
            }
    }
}

const bool kRegistrado = (Registra(), true);

} // namespace
