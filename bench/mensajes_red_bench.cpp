// Encoding and checking the 32 message types, and queueing 10,000 messages, each beside a plain
// copy of the same bytes.
#include "Red/ColaMensajesRed.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Builds one message of each type, from 0 up to kNumTiposMensajeRed, and measures two pairs of
// benchmarks. The first pair sets building and checking the whole set against copying its bytes.
// The second sets a queue that is filled and then drained against copies into one flat buffer.
// Chat and quicksave messages come from their own factories because they carry text; the rest are
// filled by Init.
std::vector<MensajeRed> TodosLosTipos() {
    std::vector<MensajeRed> v;
    for (int32_t t = 0; t < kNumTiposMensajeRed; ++t) {
        MensajeRed m;
        if (t == CHAT) {
            m = MensajeRed::Chat("hola a todos");
        } else if (t == SEND_ID_QUICKSAVE) {
            m = MensajeRed::IdGuardado("ANA2026", "PUERTO");
        } else {
            m.Init(t, 0, 0, 0);
            if (m.GetTam() >= 5) m.EscribeEntero(1, 1);
        }
        v.push_back(m);
    }
    return v;
}

void BM_CodificaYCompruebaTipos(benchmark::State& st) {
    for (auto _ : st) {
        // Built inside the loop, so the encoding is timed with the check; the copy baseline builds
        // its set beforehand.
        std::vector<MensajeRed> v = TodosLosTipos();
        int32_t validos = 0;
        for (const MensajeRed& m : v) validos += MensajeRed::EsValido(m.Datos.data(), m.GetTam());
        benchmark::DoNotOptimize(validos);
    }
}
BENCHMARK(BM_CodificaYCompruebaTipos);

void BM_CopiaPlanaTipos(benchmark::State& st) {
    std::vector<MensajeRed> v = TodosLosTipos();
    for (auto _ : st) {
        std::vector<std::vector<uint8_t>> copias;
        for (const MensajeRed& m : v) copias.emplace_back(m.Datos);
        benchmark::DoNotOptimize(copias.data());
    }
}
BENCHMARK(BM_CopiaPlanaTipos);

void BM_EncolaYSaca10000(benchmark::State& st) {
    ColaMensajesRed cola;
    cola.Init(nullptr);
    cola.Jugadores[0].Id = 2;
    cola.Jugadores[0].Flags = JugadorSesion::kServidor;
    cola.NumJugadores = 1;
    MensajeRed m;
    m.Init(SALVAR_PARTIDA, 0, 0);
    for (auto _ : st) {
        // The whole batch goes in before the first message comes out, and draining to null leaves
        // the queue empty for the next pass.
        for (int i = 0; i < 10000; ++i) cola.Encola(2, 0, m.Datos.data(), m.GetTam());
        while (auto r = cola.SacaMensaje()) benchmark::DoNotOptimize(r.get());
    }
}
BENCHMARK(BM_EncolaYSaca10000);

void BM_CopiaPlana10000(benchmark::State& st) {
    MensajeRed m;
    m.Init(SALVAR_PARTIDA, 0, 0);
    // Allocated once outside the timing, so the baseline pays for the copies alone.
    std::vector<uint8_t> destino(m.GetTam() * 10000);
    for (auto _ : st) {
        for (int i = 0; i < 10000; ++i) std::memcpy(destino.data() + i * m.GetTam(), m.Datos.data(), m.GetTam());
        benchmark::DoNotOptimize(destino.data());
    }
}
BENCHMARK(BM_CopiaPlana10000);

} // namespace
