// The mission's hot paths beside plain loops over the same data: one event fired to 100
// registered creatures (against calling the 100 creatures directly), and one mission tick whose end
// check watches 50 VIPs (against reading their 50 state words).
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/GestorEspeciales.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Measures event delivery and the mission's end check, each against a direct loop over the same
// objects. Each benchmark builds its own scene, which fills a world with named VIPs and then loads
// a mission from a short text. The event pair uses the receivers in the scene and the update pair
// uses the VIPs. Item counts are set per receiver or per VIP, so each pair reads as a cost per
// object.
constexpr int kReceptores = 100;
constexpr int kVips = 50;
constexpr int32_t kEvento = 0x45564E54; // "EVNT"

// Does almost nothing per call, so the figures show the cost of delivery; the sum gives each call
// an effect.
struct Receptor : Referenciable {
    void NotifyEvento(int32_t, intptr_t valor) override { suma += valor; }
    intptr_t suma = 0;
};

struct Escena {
    ParserMsb parser;
    Mundo mundo;
    Mision mision;
    std::vector<std::unique_ptr<Bicho>> vips;
    Receptor receptores[kReceptores];

    explicit Escena(const std::string& intendencia) {
        parser.Init();
        g_Mundo = &mundo;
        for (int i = 0; i < kVips; i++) {
            vips.push_back(std::make_unique<Bicho>(("VIP" + std::to_string(i)).c_str()));
            mundo.AddBicho(vips.back().get());
        }
        mundo.AplicaColas();
        DocumentoMsb* d = parser.ParseTexto(intendencia.c_str(), nullptr);
        // A text that fails to parse loads the mission from null. The document is freed straight
        // after Load, so it lives only for the loading.
        mision.Load(d ? d->GetRaiz() : nullptr);
        if (d) parser.FreeDocumento(d);
    }
    // The world's list is released here, before the member vips destroys the creatures it was
    // given.
    ~Escena() {
        mundo.bichos.Libera();
        g_Mundo = nullptr;
        parser.Free();
    }
};

std::string TextoVips() {
    // VIPs that must reach a zone nobody stands in: the check runs in full every tick.
    std::string t = "[ .ZONAS ( [ .NOMBRE LEJOS ] ) .FINMISION [ .ZONA_HUIDA LEJOS .BICHOSVIP (";
    // The names must match those Escena gives its creatures, VIP0 to VIP49.
    for (int i = 0; i < kVips; i++) t += " [ .BICHO VIP" + std::to_string(i) + " .TIENEQUEHUIR 1 ]";
    return t + " ) ] ]";
}

void BM_LanzaEvento100Receptores(benchmark::State& estado) {
    Escena e("[ ]");
    for (Receptor& r : e.receptores) e.mision.AddReceptorEvento(kEvento, &r);
    for (auto _ : estado) benchmark::DoNotOptimize(e.mision.LanzaEvento(kEvento));
    estado.SetItemsProcessed(estado.iterations() * kReceptores);
}
BENCHMARK(BM_LanzaEvento100Receptores);

void BM_Llamada100Receptores(benchmark::State& estado) {
    Escena e("[ ]");
    // Held as base pointers, so the calls go through the same virtual method that a registered
    // receiver overrides.
    Referenciable* lista[kReceptores];
    for (int i = 0; i < kReceptores; i++) lista[i] = &e.receptores[i];
    for (auto _ : estado) {
        for (Referenciable* r : lista) r->NotifyEvento(GestorEspeciales::kNotificacionEvento, kEvento);
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(estado.iterations() * kReceptores);
}
BENCHMARK(BM_Llamada100Receptores);

void BM_UpdateMision50Vips(benchmark::State& estado) {
    Escena e(TextoVips());
    // One update outside the timing, so work done only on the first tick is not counted.
    e.mision.Update();
    for (auto _ : estado) benchmark::DoNotOptimize(e.mision.Update());
    estado.SetItemsProcessed(estado.iterations() * kVips);
}
BENCHMARK(BM_UpdateMision50Vips);

void BM_Estados50Vips(benchmark::State& estado) {
    Escena e("[ ]");
    for (auto _ : estado) {
        uint32_t vivos = 0;
        // Counts a VIP only when bit 0 and bit 23 are both clear: a state of 0x2 adds 1, while 0x1
        // or 0x800000 adds 0.
        for (const auto& b : e.vips) vivos += (b->flagsEstado & 0x800001) == 0;
        benchmark::DoNotOptimize(vivos);
    }
    estado.SetItemsProcessed(estado.iterations() * kVips);
}
BENCHMARK(BM_Estados50Vips);

} // namespace
