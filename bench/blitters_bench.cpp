// Image draws through GEAreaDibujo::DrawBitmap, one per blitter kind, over a whole 1024x768
// frame and as a 64x64 sprite, each with its memcpy of the same bytes beside it (xMemcpy).
// Masked kinds run through a synthetic mask and through the engine's list of scenery delta masks.
#include "ConstructorDatos/EscritorFuentes.h"
#include "EngineGrafico/GEElementoGraficoBuffer.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "RazonMemcpy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int32_t kAncho = 1024, kAlto = 768;

uint32_t Azar(uint32_t& s) { return (s = s * 1664525u + 1013904223u) >> 8; }

// Runs of 4 to 40 pixels of one level each; niveles gives the odds of transparent, translucent
// and solid runs out of 8.
void CreaRLE(GEBitmapRLE& im, int32_t ancho, int32_t alto, int transparentes, int translucidos, uint32_t& s) {
    std::vector<std::vector<uint8_t>> filas;
    std::vector<uint8_t> niveles(static_cast<size_t>(ancho)), indices(static_cast<size_t>(ancho));
    size_t total = 0;
    for (int32_t y = 0; y < alto; y++) {
        for (int32_t x = 0; x < ancho;) {
            int n = 4 + int(Azar(s) % 37), r = int(Azar(s) % 8);
            uint8_t nivel = r < transparentes ? 0 : r < transparentes + translucidos ? 1 : 2;
            for (int i = 0; i < n && x < ancho; i++, x++) {
                niveles[size_t(x)] = nivel;
                indices[size_t(x)] = uint8_t(Azar(s));
            }
        }
        filas.push_back(CodificaFilaNiveles(niveles.data(), indices.data(), ancho));
        total += filas.back().size();
    }
    im.Crea(ancho, alto, int32_t(total));
    int32_t o = 0;
    for (int32_t y = 0; y < alto; y++) {
        std::memcpy(im.bloque + 4 * y, &o, 4);
        std::memcpy(im.datos + o, filas[size_t(y)].data(), filas[size_t(y)].size());
        o += int32_t(filas[size_t(y)].size());
    }
}

// A pre-drawn mask: runs of visible, half-visible and hidden samples, its rows 7 bytes apart and
// repeating every 512. enSitio: draws read its rows where they lie, else each row is copied out.
class ElementoMascara : public GEElementoGrafico {
public:
    explicit ElementoMascara(bool sitio) : enSitio(sitio) {
        uint32_t s = 99;
        for (size_t i = 0; i < patron.size();) {
            size_t n = 8 + Azar(s) % 120;
            uint8_t v = uint8_t(Azar(s) % 3);
            for (size_t k = 0; k < n && i < patron.size(); k++, i++) patron[i] = v;
        }
    }
    int Situa(const GEOrigenElemento&) override { return 0; }
    int LeeFila(int32_t fila, int32_t, int32_t n, uint8_t* b, int32_t) override {
        std::memcpy(b, patron.data() + size_t(fila % 512) * 7, size_t(n));
        return 0;
    }
    int LeeFilaEscalada(int32_t f, int32_t x, int32_t n, uint8_t* b, float) override { return LeeFila(f, x, n, b, 0); }
    bool FilasEnSitio(int32_t fila, int32_t, int32_t n, int32_t, GEFilasMascara& filas) override {
        if (!enSitio) return false;
        filas = GEFilasMascara{};
        filas.bytes[0] = patron.data() + size_t(fila % 512) * 7;
        filas.paso[0] = 7;
        filas.hasta[0] = n;
        filas.fuentes = 1;
        filas.filas = 512 - fila % 512;
        return true;
    }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}
    std::vector<uint8_t> patron = std::vector<uint8_t>(512 * 7 + 4096);
    bool enSitio;
};

// A scenery piece's delta mask over r: each row open, edge, covered and edge runs, the open and
// covered ones 8 to 127 pixels long, their lengths drifting by up to two pixels from row to row
// as the scenery's outlines do.
void CreaMascaraDelta(GEMascaraDelta& m, const GERectangulo& r, uint32_t s) {
    std::vector<uint8_t> runs;
    std::vector<uint32_t> offsets;
    std::vector<int32_t> largos;
    for (int32_t y = 0; y < r.alto; y++) {
        offsets.push_back(uint32_t(runs.size()));
        size_t k = 0;
        for (int32_t x = 0, i = 0; x < r.ancho; i++) {
            int32_t l = 1;
            if (!(i & 1)) {
                if (k == largos.size()) largos.push_back(8 + int32_t(Azar(s) % 120));
                largos[k] = std::clamp(largos[k] + int32_t(Azar(s) % 5) - 2, 8, 127);
                l = largos[k++];
            }
            l = std::min(l, r.ancho - x);
            runs.push_back(uint8_t(l));
            x += l;
        }
    }
    m.Crea(r, uint32_t(runs.size()));
    std::memcpy(m.datos, offsets.data(), offsets.size() * 4);
    std::memcpy(m.datos + offsets.size() * 4, runs.data(), runs.size());
    m.ConstruyePlano();
}

// The engine's mask list over the frame: two scenery pieces in front, the second offset.
struct MascarasEscenario {
    GEMascaraDelta delante, detras;
    GEElementoGraficoBuffer lista;
    MascarasEscenario() {
        CreaMascaraDelta(delante, GERectangulo{0, 0, kAncho, kAlto}, 5);
        CreaMascaraDelta(detras, GERectangulo{37, 21, kAncho - 37, kAlto - 21}, 11);
        lista.InitLista(2);
        lista.AddMascara(&delante);
        lista.AddMascara(&detras);
    }
};

struct Imagenes {
    GEBitmapPlano p16, p8, p16s, p8s;
    GEBitmapRLE rle, rleSolido, rles, rleSolidoS;
    GEPaleta paleta;
    ElementoMascara mascara{true}, mascaraCopiada{false};
    Imagenes() {
        uint32_t s = 1;
        for (auto [im, w, h] : {std::tuple{&p16, kAncho, kAlto}, std::tuple{&p16s, 64, 64}}) {
            im->Crea(w, h, 16);
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    uint16_t v = uint16_t(Azar(s));
                    std::memcpy(im->GetFila(y) + 2 * x, &v, 2);
                }
        }
        for (auto [im, w, h] : {std::tuple{&p8, kAncho, kAlto}, std::tuple{&p8s, 64, 64}}) {
            im->Crea(w, h, 8);
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) im->GetFila(y)[x] = uint8_t(Azar(s));
        }
        // A sprite: a quarter of its runs transparent, an eighth translucent.
        CreaRLE(rle, kAncho, kAlto, 2, 1, s);
        CreaRLE(rles, 64, 64, 2, 1, s);
        CreaRLE(rleSolido, kAncho, kAlto, 0, 0, s);
        CreaRLE(rleSolidoS, 64, 64, 0, 0, s);
        paleta.Crea(256, 1);
        for (int i = 0; i < 256 * 3; i++) paleta.rgb[i] = uint8_t(Azar(s));
    }
};

Imagenes& Datos() {
    static Imagenes im;
    return im;
}

// Made on first use, apart from the images, so that the images lie as in runs without it.
MascarasEscenario& MascarasDelEscenario() {
    static MascarasEscenario m;
    return m;
}

struct Destino {
    GESuperficieMemoria sup;
    GEAreaDibujo area;
    Destino() {
        sup.CreaOffscreen(kAncho, kAlto, 16, 0xF800, 0x07E0, 0x001F);
        std::memset(const_cast<uint8_t*>(sup.GetMemoria()), 0x5A, size_t(kAncho) * kAlto * 2);
        area.Init(&sup);
    }
};

enum Clase { Plano16, Plano8, RLE, RLESolido };

// The mask a case draws through: none, the synthetic element (read in place or copied out) or
// the engine's scenery list.
enum Mascara { SinMascara, Sintetica, SinteticaCopiada, Escenario };

struct Caso {
    const char* nombre;
    Clase clase;
    ModoDibujo modo;
    Mascara mascara;
    float escala;
};

// The element a draw of rectangle r reads its mask from, as an engine object takes it: the
// scenery list's cut for the rectangle (released with SueltaMascara), or the synthetic one.
GEElementoGrafico* TomaMascara(Imagenes& im, Mascara m, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (m == Sintetica) return &im.mascara;
    if (m == SinteticaCopiada) return &im.mascaraCopiada;
    if (m == Escenario) return MascarasDelEscenario().lista.CreaRecorte(GERectElemento{x, y, x + w, y + h}, 0);
    return nullptr;
}

void SueltaMascara(Mascara m, GEElementoGrafico* e) {
    if (m == Escenario) MascarasDelEscenario().lista.LiberaRecorte(e);
}

void BM_Dibujo(benchmark::State& estado, Caso c, bool sprite) {
    Imagenes& im = Datos();
    Destino d;
    GEBitmap* b = nullptr;
    switch (c.clase) {
        case Plano16: b = sprite ? &im.p16s : &im.p16; break;
        case Plano8: b = sprite ? &im.p8s : &im.p8; break;
        case RLE: b = sprite ? &im.rles : &im.rle; break;
        case RLESolido: b = sprite ? &im.rleSolidoS : &im.rleSolido; break;
    }
    const int32_t x = sprite ? 100 : 0, y = sprite ? 100 : 0;
    GEElementoGrafico* e = TomaMascara(im, c.mascara, x, y, b->ancho, b->alto);
    // The baseline: the drawn rectangle's rows copied from a 16-bit image into the same surface.
    const int64_t pitch = kAncho * 2;
    uint8_t* base = const_cast<uint8_t*>(d.sup.GetMemoria()) + y * pitch + x * 2;
    const int32_t w = int32_t(float(b->ancho) * c.escala), h = int32_t(float(b->alto) * c.escala);
    const GEBitmapPlano& fuente = sprite ? im.p16s : im.p16;
    const double segundosBase = SegundosMemcpy(base, pitch, fuente.datos, int64_t(w) * 2, h, size_t(w) * 2);
    const auto inicio = RazonInicio();
    for (auto _ : estado) {
        if (c.escala == 1.0f)
            d.area.DrawBitmap(x, y, b, 0, &im.paleta, c.modo, 20, e);
        else
            d.area.DrawBitmapEscalado(float(x), float(y), c.escala, b, 0, &im.paleta, c.modo, 20, e);
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * w * h * 2);
    PonRazon(estado, segundosBase, inicio);
    SueltaMascara(c.mascara, e);
}

// Sprites as a frame draws them: 64 draws of the 64x64 image a timed iteration, each at its own
// place on the frame, so that a draw finds its destination rows as a real frame leaves them and
// not as the same draw left them just before. The baseline copies the same rectangles.
constexpr int kDispersos = 64;

void PosicionesDispersas(int32_t (&x)[kDispersos], int32_t (&y)[kDispersos]) {
    uint32_t s = 7;
    for (int i = 0; i < kDispersos; i++) {
        x[i] = int32_t(Azar(s) % uint32_t(kAncho - 64));
        y[i] = int32_t(Azar(s) % uint32_t(kAlto - 64));
    }
}

void BM_DibujoDisperso(benchmark::State& estado, Caso c) {
    Imagenes& im = Datos();
    Destino d;
    GEBitmap* b = nullptr;
    switch (c.clase) {
        case Plano16: b = &im.p16s; break;
        case Plano8: b = &im.p8s; break;
        case RLE: b = &im.rles; break;
        case RLESolido: b = &im.rleSolidoS; break;
    }
    int32_t x[kDispersos], y[kDispersos];
    PosicionesDispersas(x, y);
    const int64_t pitch = kAncho * 2;
    uint8_t* sup = const_cast<uint8_t*>(d.sup.GetMemoria());
    double segundosBase = 1e30;
    for (int lote = 0; lote < 7; lote++) {
        const auto t0 = RazonInicio();
        for (int v = 0; v < 100; v++) {
            for (int i = 0; i < kDispersos; i++)
                for (int32_t r = 0; r < 64; r++)
                    std::memcpy(sup + (y[i] + r) * pitch + x[i] * 2, im.p16s.datos + r * 128, 128);
            benchmark::ClobberMemory();
        }
        segundosBase = std::min(segundosBase, std::chrono::duration<double>(RazonInicio() - t0).count() / 100.0);
    }
    const auto inicio = RazonInicio();
    for (auto _ : estado) {
        for (int i = 0; i < kDispersos; i++) {
            GEElementoGrafico* e = TomaMascara(im, c.mascara, x[i], y[i], 64, 64);
            d.area.DrawBitmap(x[i], y[i], b, 0, &im.paleta, c.modo, 20, e);
            SueltaMascara(c.mascara, e);
        }
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kDispersos * 64 * 64 * 2);
    PonRazon(estado, segundosBase, inicio);
}

void BM_Memcpy(benchmark::State& estado, bool sprite) {
    Imagenes& im = Datos();
    Destino d;
    const GEBitmapPlano& f = sprite ? im.p16s : im.p16;
    const int64_t pitch = kAncho * 2;
    uint8_t* base = const_cast<uint8_t*>(d.sup.GetMemoria()) + (sprite ? 100 * pitch + 200 : 0);
    for (auto _ : estado) {
        for (int32_t r = 0; r < f.alto; r++)
            std::memcpy(base + r * pitch, f.datos + r * f.ancho * 2, size_t(f.ancho) * 2);
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * f.ancho * f.alto * 2);
}

const bool g_registrados = [] {
    const Caso casos[] = {
        {"Opaco16", Plano16, DIBUJO_NORMAL, SinMascara, 1.0f},
        {"RLESolido", RLESolido, DIBUJO_NORMAL, SinMascara, 1.0f},
        {"RLE", RLE, DIBUJO_NORMAL, SinMascara, 1.0f},
        {"EspejoRLE", RLE, ModoDibujo(DIBUJO_NORMAL | DIBUJO_ESPEJO), SinMascara, 1.0f},
        {"Paleta8", Plano8, DIBUJO_NORMAL, SinMascara, 1.0f},
        {"Mascara16", Plano16, DIBUJO_NORMAL, Sintetica, 1.0f},
        {"MascaraRLE", RLE, DIBUJO_NORMAL, Sintetica, 1.0f},
        {"MascaraCopiada16", Plano16, DIBUJO_NORMAL, SinteticaCopiada, 1.0f},
        {"MascaraCopiadaRLE", RLE, DIBUJO_NORMAL, SinteticaCopiada, 1.0f},
        {"Escenario16", Plano16, DIBUJO_NORMAL, Escenario, 1.0f},
        {"EscenarioRLE", RLE, DIBUJO_NORMAL, Escenario, 1.0f},
        {"Medio16", Plano16, DIBUJO_MEDIO, SinMascara, 1.0f},
        {"MedioRLE", RLE, DIBUJO_MEDIO, SinMascara, 1.0f},
        {"Alfa16", Plano16, DIBUJO_ALFA, SinMascara, 1.0f},
        {"AlfaRLE", RLE, DIBUJO_ALFA, SinMascara, 1.0f},
        {"Resta16", Plano16, DIBUJO_RESTA, SinMascara, 1.0f},
        {"RestaRLE", RLE, DIBUJO_RESTA, SinMascara, 1.0f},
        {"Suma16", Plano16, DIBUJO_SUMA, SinMascara, 1.0f},
        {"Escalado16", Plano16, DIBUJO_NORMAL, SinMascara, 0.75f},
        {"EscaladoRLE", RLE, DIBUJO_NORMAL, SinMascara, 0.75f},
    };
    for (bool sprite : {false, true}) {
        const std::string tam = sprite ? "/64x64" : "/1024x768";
        benchmark::RegisterBenchmark(("Memcpy" + tam).c_str(), BM_Memcpy, sprite);
        for (const Caso& c : casos) benchmark::RegisterBenchmark((c.nombre + tam).c_str(), BM_Dibujo, c, sprite);
    }
    for (const Caso& c : casos)
        if (c.escala == 1.0f)
            benchmark::RegisterBenchmark((c.nombre + std::string("/64x64x64")).c_str(), BM_DibujoDisperso, c);
    return true;
}();

} // namespace
