// The positions checksum of 2,000 characters and 50 patrols beside a plain XOR of the same bytes
// (over the records alone, and gathered from a world holding them), and one lockstep turn of 8
// players with 5 orders each beside a plain read of the same orders.
#include "MundoBench.h"

#include "Juego/Patrullas/EntePatrulla.h"
#include "Red/ColaMensajesRed.h"
#include "Red/EntornoTurnosAplicacion.h"
#include "Red/PartidaRed.h"
#include "utils/BufferMemoria.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Measures two costs of lockstep play: folding position records into a checksum, and taking one
// turn of orders through PartidaRed. The checksum is timed over a ready array and over records
// gathered from a world, each paired with a byte XOR of records obtained the same way. For the
// turn, EnlaceMudo stands in for the network and EntornoBench for the game, so the messages from
// OrdenesDe are dispatched, processed and drained inside the process. The last benchmark builds
// similar messages and just reads them.
constexpr int32_t kJugadores = 8;
constexpr int32_t kOrdenes = 5;

// One record for each of 2,000 characters and 50 patrols, filled by formula so that every call
// returns the same values: record 400 is {14800, 4400, 2000, 40}.
std::vector<PosicionCrc> Posiciones() {
    std::vector<PosicionCrc> v(2050);
    for (size_t i = 0; i < v.size(); ++i) v[i] = {int32_t(i * 37), int32_t(i * 11), int32_t(i * 5), int32_t(i % 360)};
    return v;
}

void BM_CrcPosiciones2050(benchmark::State& st) {
    std::vector<PosicionCrc> v = Posiciones();
    for (auto _ : st) {
        int32_t a = 0, b = 0;
        CrcPosiciones(v, a, b);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_CrcPosiciones2050);

void BM_XorPlano2050(benchmark::State& st) {
    std::vector<PosicionCrc> v = Posiciones();
    for (auto _ : st) {
        uint8_t x = 0;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(v.data());
        for (size_t i = 0; i < v.size() * sizeof(PosicionCrc); ++i) x ^= p[i];
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_XorPlano2050);

// A world of 2,000 characters and 50 patrols (without soldiers: their records are zeros).
struct MundoCrcRed {
    MundoDemo demo{2000, "kstv_bench_crc_red"};
    std::vector<std::unique_ptr<EntePatrulla>> patrullas;
    bool listo = false;

    MundoCrcRed() {
        if (!demo.listo) return;
        for (int i = 0; i < 50; ++i) {
            patrullas.push_back(std::make_unique<EntePatrulla>());
            if (demo.mundo.AddEnte(patrullas.back().get()) != 0) return;
        }
        listo = true;
    }
    // The world was given bare pointers to the patrols, and patrullas, declared after demo, is
    // destroyed before it. Emptying the list first keeps the world from pointing at freed patrols.
    ~MundoCrcRed() { demo.mundo.entes.Vacia(); }
};

// The runner's checksum: the records gathered from the world, then folded.
void BM_CalculaCrcPosicionesMundo(benchmark::State& st) {
    MundoCrcRed m;
    if (!m.listo) return st.SkipWithError("the world could not be made");
    EntornoTurnosAplicacion entorno;
    PartidaRed partida;
    partida.Entorno = &entorno;
    for (auto _ : st) {
        partida.CalculaCrcPosiciones();
        benchmark::DoNotOptimize(partida.CrcPosiciones1);
        benchmark::DoNotOptimize(partida.CrcPosiciones2);
    }
    st.counters["registros"] = double(partida.RegistrosCrc.size());
}
BENCHMARK(BM_CalculaCrcPosicionesMundo);

// The same world's records gathered, then a plain XOR of their bytes.
void BM_XorPlanoMundo(benchmark::State& st) {
    MundoCrcRed m;
    if (!m.listo) return st.SkipWithError("the world could not be made");
    EntornoTurnosAplicacion entorno;
    std::vector<PosicionCrc> v;
    for (auto _ : st) {
        entorno.GetPosicionesCrc(v);
        uint8_t x = 0;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(v.data());
        for (size_t i = 0; i < v.size() * sizeof(PosicionCrc); ++i) x ^= p[i];
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_XorPlanoMundo);

// A session link with no network: it claims to be the server, as player 1, lists players 1 to 8
// with the server flag on the first only, reports nothing received and accepts every send without
// keeping it.
class EnlaceMudo : public EnlaceSesionRed {
public:
    bool IsServidor() const override { return true; }
    int32_t GetIdJugadorLocal() const override { return 1; }
    int32_t EnumeraJugadores(JugadorSesion* lista) const override {
        for (int32_t i = 0; i < kJugadores; ++i) {
            lista[i] = JugadorSesion{};
            lista[i].Id = uint32_t(i + 1);
            lista[i].Flags = i == 0 ? uint32_t{JugadorSesion::kServidor} : 0u;
        }
        return kJugadores;
    }
    int Recibe() override { return 0; }
    bool EnviaTodos(const MensajeRed&) override { return true; }
    bool EnviaServidor(const MensajeRed&) override { return true; }
    void CierraSesion() override {}
    void CierraSesionANuevos() override {}
};

// Says yes to the mission and tick questions on every call and offers no orders of its own, so the
// game's side of a turn comes down to adding up the orders that reach RecibeOrden.
class EntornoBench : public EntornoTurnosRed {
public:
    bool HayMision() override { return true; }
    bool ConsumeTick() override { return true; }
    void UpdateMundo(bool) override {}
    int32_t GetTotalOrdenes() override { return 0; }
    int32_t GetNumOrdenes() override { return 0; }
    int32_t VuelcaOrdenes(BufferMemoria&) override { return 0; }
    int RecibeOrden(BufferMemoria& mensaje, int32_t jugador) override {
        const void* p = mensaje.Read(4);
        if (!p) return 1;
        int32_t v;
        std::memcpy(&v, p, 4);
        suma += v + jugador;
        return 0;
    }
    int64_t suma = 0;
};

// The bare kOrdenes is the count, 5, and sizes 20 bytes of orders; CamposMensajeRed::kOrdenes is
// the offset where they start, so order 3 is written 12 bytes past it. Each order's value is its
// index.
MensajeRed OrdenesDe(int32_t turno, int32_t jugador) {
    MensajeRed m;
    m.Init(ORDENES_USUARIO, 0, 0, kOrdenes * 4);
    m.EscribeEntero(CamposMensajeRed::kTurno, turno);
    m.EscribeEntero(CamposMensajeRed::kJugadorOrdenes, jugador);
    m.EscribeEntero(CamposMensajeRed::kNumOrdenes, kOrdenes);
    for (int32_t k = 0; k < kOrdenes; ++k) m.EscribeEntero(CamposMensajeRed::kOrdenes + size_t(k) * 4, k);
    m.SetConfirmado(true);
    return m;
}

void BM_TurnoOchoJugadores(benchmark::State& st) {
    EnlaceMudo enlace;
    ColaMensajesRed cola;
    cola.Init(&enlace);
    EntornoBench entorno;
    PartidaRed partida;
    partida.Cola = &cola;
    partida.Entorno = &entorno;
    partida.IniciaMision();
    // Whatever starting the mission left in the queue is thrown away, and the turns are emptied,
    // so that the timed loop does not begin with it.
    while (auto m = cola.SacaMensaje()) {
    }
    partida.VaciaTurnos();
    for (auto _ : st) {
        // The turn number is read from partida for each message, so the orders follow it as turns
        // advance. ProcesaTurno comes after the orders of all eight players are in.
        for (int32_t j = 1; j <= kJugadores; ++j)
            partida.DespachaMensaje(std::make_unique<MensajeRed>(OrdenesDe(partida.NumeroTurno, j)));
        partida.ProcesaTurno();
        while (auto m = cola.SacaMensaje()) benchmark::DoNotOptimize(m.get());
    }
    benchmark::DoNotOptimize(entorno.suma);
    partida.Cola = nullptr;
}
BENCHMARK(BM_TurnoOchoJugadores);

void BM_LecturaPlanaOchoJugadores(benchmark::State& st) {
    int64_t suma = 0;
    for (auto _ : st) {
        // The messages are built inside the timing, as in the turn benchmark. Each player adds
        // 0+1+2+3+4 plus five times its number, so a pass adds 80 + 180 = 260.
        for (int32_t j = 1; j <= kJugadores; ++j) {
            MensajeRed m = OrdenesDe(0, j);
            for (int32_t k = 0; k < kOrdenes; ++k) suma += m.LeeEntero(CamposMensajeRed::kOrdenes + size_t(k) * 4) + j;
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_LecturaPlanaOchoJugadores);

} // namespace
