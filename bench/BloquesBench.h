// Saving and loading many parts that save themselves through Serializa(grabar, stream), each pass
// beside a plain copy of the same bytes ("veces_copia": how many such copies one pass takes).
#pragma once

#include "RazonMemcpy.h"
#include "comun/FicheroMemoria.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

// Seconds a pass took, from t0 to now over the iterations.
inline double PorIteracion(const benchmark::State& state, std::chrono::steady_clock::time_point t0) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return state.iterations() ? s / double(state.iterations()) : 0;
}

// The bytes and how many copies of as many bytes one pass takes.
inline void RazonCopia(benchmark::State& state, size_t bytes, double segundos) {
    std::vector<uint8_t> origen(bytes, 1), destino(bytes);
    const double copia = SegundosMemcpy(destino.data(), 0, origen.data(), 0, 1, bytes);
    state.counters["bytes"] = double(bytes);
    state.counters["veces_copia"] = copia > 0 ? segundos / copia : 0;
}

// The parts saved one after another into one stream; false when one fails.
template <class Lista> bool GrabaPartes(const Lista& partes, StreamGrabacionEscritura& w) {
    for (auto& p : partes)
        if (p->Serializa(1, &w) != 0) return false;
    return true;
}

template <class Lista> void GrabaBloques(benchmark::State& state, const Lista& partes) {
    size_t bytes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        StreamGrabacionEscritura w(1 << 16, 1 << 16);
        if (!GrabaPartes(partes, w)) return state.SkipWithError("a save failed");
        bytes = size_t(w.GetTamano());
        benchmark::DoNotOptimize(w.GetDatos());
    }
    RazonCopia(state, bytes, PorIteracion(state, t0));
}

// Each iteration reads the block the written stream "w" holds, as a save file holds it, and hands
// the reading stream to carga (0 when it loaded).
template <class Carga> void CargaBloque(benchmark::State& state, StreamGrabacionEscritura& w, Carga carga) {
    const size_t bytes = size_t(w.GetTamano());
    FicheroMemoria f;
    w.SaveBloque(&f);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        f.Seek(0, Fichero::SEEK_INICIO);
        StreamGrabacionLectura r;
        if (r.LoadBloque(&f) != 0 || carga(r) != 0) return state.SkipWithError("the load failed");
    }
    RazonCopia(state, bytes, PorIteracion(state, t0));
}

// The parts saved once, then loaded back into themselves in the same order; or saved on every
// iteration when not "cargar".
template <class Lista> void PasaBloques(benchmark::State& state, const Lista& partes, bool cargar) {
    if (!cargar) return GrabaBloques(state, partes);
    StreamGrabacionEscritura w(1 << 16, 1 << 16);
    if (!GrabaPartes(partes, w)) return state.SkipWithError("a save failed");
    CargaBloque(state, w, [&partes](StreamGrabacionLectura& r) {
        for (auto& p : partes)
            if (p->Serializa(0, &r) != 0) return 1;
        return 0;
    });
}
