// Reading an archive entry block by block and line by line, against a memcpy and a line scan of the
// same bytes in memory.
#include "ConstructorDatos/EscritorPck.h"
#include "utils/ArchivoPck.h"
#include "utils/Fichero.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Times reading one archive entry in blocks and in lines, each against the same work on bytes
// already in memory. Archivo generates the text, packs it into a temporary archive on disk and
// looks up its entry, keeping the bytes for the baselines. The four benchmarks share one Archivo
// through GetArchivo, and each handles the full megabyte per iteration.
constexpr size_t kTamano = 1 << 20;

struct Archivo {
    // The process id keeps two runs at the same time from writing to one file.
    std::string ruta = "/tmp/kstv_bench_ficheros_" + std::to_string(::getpid()) + ".pck";
    std::vector<uint8_t> datos;
    ArchivoPck pck;
    const EntradaPck* entrada = nullptr;
    Archivo() {
        datos.resize(kTamano);
        // Each line is 60 letters and a newline. As 61 does not divide 1,048,576, the text ends
        // with 47 letters and no newline.
        for (size_t i = 0; i < kTamano; i++) datos[i] = (i % 61 == 60) ? '\n' : uint8_t('a' + i % 26);
        NodoPck raiz{"DATA", true, {}, {NodoPck{"TEXTO.TXT", false, datos, {}}}};
        std::vector<uint8_t> bytes;
        ConstruyePck(raiz, bytes);
        std::FILE* f = std::fopen(ruta.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        pck.Open(ruta.c_str());
        entrada = pck.Find("DATA\\TEXTO.TXT");
    }
    ~Archivo() {
        pck.Close();
        std::remove(ruta.c_str());
    }
};

Archivo& GetArchivo() {
    // Built on the first call and destroyed at program exit, which is when the temporary file is
    // removed.
    static Archivo a;
    return a;
}

void BM_EntradaPorBloques(benchmark::State& estado) {
    Archivo& a = GetArchivo();
    std::vector<char> bloque(4096);
    for (auto _ : estado) {
        // A new reader is opened in each iteration, so the read starts at the entry's beginning
        // and the cost of opening is included.
        FicheroPck f;
        f.Open(&a.pck, a.entrada->offset, a.entrada->tamano, 0);
        while (f.Read(bloque.data(), int32_t(bloque.size())) > 0) benchmark::DoNotOptimize(bloque.data());
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(kTamano));
}

void BM_MemcpyPorBloques(benchmark::State& estado) {
    Archivo& a = GetArchivo();
    std::vector<char> bloque(4096);
    for (auto _ : estado) {
        // The size is exactly 256 blocks of 4096, so no short tail is handled; a size that is not
        // a multiple would read past the end.
        for (size_t p = 0; p < kTamano; p += bloque.size()) {
            std::memcpy(bloque.data(), a.datos.data() + p, bloque.size());
            benchmark::DoNotOptimize(bloque.data());
        }
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(kTamano));
}

void BM_EntradaPorLineas(benchmark::State& estado) {
    Archivo& a = GetArchivo();
    char linea[256];
    for (auto _ : estado) {
        FicheroPck f;
        f.Open(&a.pck, a.entrada->offset, a.entrada->tamano, 0);
        while (!f.IsEOF()) {
            f.ReadLine(linea, sizeof linea);
            benchmark::DoNotOptimize(linea);
        }
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(kTamano));
}

void BM_LineasEnMemoria(benchmark::State& estado) {
    Archivo& a = GetArchivo();
    char linea[256];
    for (auto _ : estado) {
        size_t p = 0;
        while (p < kTamano) {
            size_t n = 0;
            while (p < kTamano && a.datos[p] != '\n' && n < sizeof linea - 1) linea[n++] = char(a.datos[p++]);
            // The loop above stops at 255 characters, which leaves room for this terminator. A
            // longer line would continue in the next pass.
            linea[n] = 0;
            // Steps over the newline if there is one; the last line stops at the end of the data
            // instead.
            if (p < kTamano && a.datos[p] == '\n') p++;
            benchmark::DoNotOptimize(linea);
        }
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(kTamano));
}

} // namespace

BENCHMARK(BM_EntradaPorBloques);
BENCHMARK(BM_MemcpyPorBloques);
BENCHMARK(BM_EntradaPorLineas);
BENCHMARK(BM_LineasEnMemoria);
