// Parsing a generated mission-like structured text of a few megabytes, beside a plain line scan
// of the same bytes.
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Generates a mission text once, keeps it in a static string, and times two passes over it: a full
// parse and a newline count. Soldier entries are appended until the text reaches 4 MiB, and then
// the open list and block are closed. Entry 1000, for example, has x 3.5, y 9.25 and angle 280.
// Both benchmarks report bytes processed, so their throughputs compare directly.
const std::string& TextoMision() {
    static const std::string texto = [] {
        std::string t = "[ .MISION [ .NOMBRE \"Mision de prueba\" .ESCENARIOS ( EXTERIOR SOTANO ) ]\n  .BICHOS (\n";
        char linea[512];
        for (int i = 0; t.size() < 4u * 1024 * 1024; i++) {
            std::snprintf(
                linea, sizeof linea,
                "    [ .TOKEN SOLDADO_%05d .CLASE ALEMAN .POS [ .XYZ ( %d.5 %d.25 0 ) .ESC EXTERIOR ] "
                ".ANGULO %d  # guardia\n      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .AMPL_NORMAL 45.5 ] "
                ".RUTA ( ( 1 2 ) ( 3 4 ) ( 5 6 ) ) .ACTIVO 1 ]\n",
                i, i % 997, i % 991, (i * 37) % 360);
            t += linea;
        }
        t += "  ) ]\n";
        return t;
    }();
    return texto;
}

void BM_ParseMision(benchmark::State& state) {
    const std::string& texto = TextoMision();
    ParserMsb parser;
    parser.Init();
    // One parse before timing, so the allocator's first growth is not counted.
    parser.FreeDocumento(parser.ParseTexto(texto.c_str(), nullptr));
    // Each document is freed within its own pass, so the time covers releasing the tree as well as
    // building it, and memory does not pile up over the iterations.
    for (auto _ : state) {
        DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(d);
        parser.FreeDocumento(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(texto.size()));
}
BENCHMARK(BM_ParseMision)->Unit(benchmark::kMillisecond);

// Baseline: counting the lines of the same bytes.
void BM_EscaneoLineas(benchmark::State& state) {
    const std::string& texto = TextoMision();
    for (auto _ : state) {
        size_t lineas = 0;
        const char* p = texto.data();
        const char* fin = p + texto.size();
        // The text ends in a newline, so after the last match p equals fin; memchr then searches
        // zero bytes and returns null, which ends the loop.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(fin - p))))) {
            lineas++;
            p++;
        }
        benchmark::DoNotOptimize(lineas);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(texto.size()));
}
BENCHMARK(BM_EscaneoLineas)->Unit(benchmark::kMillisecond);

} // namespace
