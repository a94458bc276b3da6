// Writing the profiles file: 100 profiles of 21 mission records each, saved whole through a
// temporary file, beside a plain write and rename of the same bytes.
#include "Menus/Perfiles.h"
#include "Plataforma/Rutas.h"
#include "utils/GestorFicheros.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times Perfiles::Save against bare stdio calls that write the same number of bytes. Both
// benchmarks share one Entorno, which makes a scratch directory, points the platform layer and the
// file manager at it, fills the profiles and saves them once. The bytes read back from that first
// save feed the plain write and set the throughput figure of both.
const char* const kMisiones[21] = {"TU01", "TU02", "SB_NOCTURNA", "TU01A", "SB",    "ECL", "HL",
                                   "TU04", "BU",   "ITK",         "KW",    "TU01J", "IS",  "TU05",
                                   "PT",   "SH",   "RY",          "CZ",    "TK",    "PA",  "TU03"};

struct Entorno {
    // The process id keeps two runs at the same time out of each other's directory.
    std::string dir = "/tmp/kstv_bench_perfiles_" + std::to_string(::getpid());
    Perfiles perfiles;
    std::vector<uint8_t> bytes;
    Entorno() {
        std::filesystem::create_directories(dir + "/OUTPUT");
        // The final 1 overwrites any value already in the environment, so the variable names the
        // scratch directory made just above.
        setenv("KSTV2_OUTPUT", (dir + "/OUTPUT").c_str(), 1);
        PlataformaOlvidaDirOutput();
        PlataformaSetDirInstalacion(dir);
        g_GestorFicheros = new GestorFicheros;
        g_GestorFicheros->SetDirectorio((dir + "/").c_str());
        for (int i = 0; i < 100; i++) {
            auto p = std::make_unique<Perfil>();
            p->Init(("Jugador " + std::to_string(i)).c_str(), i);
            for (const char* m : kMisiones) {
                auto r = std::make_unique<RegistroMision>();
                r->mis = m;
                r->dir = m;
                for (int d = 0; d < kNumDificultades; d++) {
                    // Scores cycle through 0 to 5: profile 7 gets 1 at difficulty 0 and 2 at
                    // difficulty 1, the same for each of its missions.
                    r->puntuacion[d] = (i + d) % 6;
                    r->estado[d] = kMisionAlcanzada;
                }
                p->misiones.push_back(std::move(r));
            }
            perfiles.perfiles.push_back(std::move(p));
        }
        // The profiles above took ids 0 to 99, so 100 is the first one free.
        perfiles.siguienteId = 100;
        perfiles.Save();
        g_GestorFicheros->LeeFicheroEntero(Perfiles::kFichero, bytes);
    }
    ~Entorno() {
        // The error_code overload reports a failed removal without throwing, as an exception
        // leaving a destructor would end the program.
        std::error_code e;
        std::filesystem::remove_all(dir, e);
    }
};

Entorno& GetEntorno() {
    static Entorno e;
    return e;
}

void BM_PerfilesSave(benchmark::State& estado) {
    Entorno& e = GetEntorno();
    for (auto _ : estado) benchmark::DoNotOptimize(e.perfiles.Save());
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(e.bytes.size()));
}

// The baseline: the same bytes written to a temporary file and renamed over the old one.
void BM_EscrituraPlana(benchmark::State& estado) {
    Entorno& e = GetEntorno();
    // Both names are in one directory, so the rename stays within a file system and replaces the
    // old file without copying it.
    const std::string temporal = e.dir + "/OUTPUT/PLANO.TMP", final = e.dir + "/OUTPUT/PLANO.DAT";
    for (auto _ : estado) {
        std::FILE* f = std::fopen(temporal.c_str(), "wb");
        if (!f) {
            estado.SkipWithError("the temporary file cannot be made");
            break;
        }
        std::fwrite(e.bytes.data(), 1, e.bytes.size(), f);
        // Flushing hands the bytes to the system but does not wait for the disk, so the baseline
        // does not time a physical write.
        std::fflush(f);
        std::fclose(f);
        std::rename(temporal.c_str(), final.c_str());
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(e.bytes.size()));
}

BENCHMARK(BM_PerfilesSave);
BENCHMARK(BM_EscrituraPlana);

} // namespace
