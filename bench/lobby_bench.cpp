// The lobby's traffic between a host and a joined player on 127.0.0.1: the session list found,
// and a chat line sent to the host and answered, beside the same line through the queue alone.
#include "Red/ColaMensajesRed.h"
#include "Red/MensajeRed.h"
#include "Red/SesionRed.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Serves both ends until cond holds or ten seconds pass.
bool Sirve(SesionRed& host, SesionRed& jugador, const std::function<bool()>& cond) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < fin) {
        host.Recibe();
        jugador.Recibe();
        if (cond()) return true;
        std::this_thread::yield();
    }
    return false;
}

// A host's session and a player who found it.
struct Sala {
    SesionRed host, jugador;
    bool lista = false;
    bool unido = false;
    Sala() {
        host.Init();
        host.Puerto = 0;
        if (host.CreaSesion("(ANA)", "ANA", 0, 7, 11)) return;
        jugador.Init();
        jugador.Puerto = host.GetPuertoAbierto();
        if (jugador.InicializaConexionTipo(ConexionRed::kDireccion, "127.0.0.1")) return;
        lista = true;
    }
    bool Encuentra() {
        jugador.EnumeraSesiones();
        return Sirve(host, jugador, [this] { return jugador.GetNumSesiones() == 1; });
    }
    bool Une() {
        if (!lista || !Encuentra()) return false;
        jugador.MientrasUne = [this] { host.Recibe(); };
        unido = jugador.UneSesion(0, "BEA") == 0;
        return unido;
    }
    ~Sala() {
        jugador.Free();
        host.Free();
    }
};

// Serves until a chat line reaches the queue, dropping what the join sent before it.
bool Llega(Sala& s, ColaMensajesRed* cola) {
    return Sirve(s.host, s.jugador, [cola] {
        while (std::unique_ptr<MensajeRed> m = cola->SacaMensaje())
            if (m->GetTipo() == CHAT) return true;
        return false;
    });
}

void BM_ListaSesiones(benchmark::State& st) {
    Sala s;
    if (!s.lista) return st.SkipWithError("no session");
    for (auto _ : st)
        if (!s.Encuentra()) return st.SkipWithError("session not found");
}
BENCHMARK(BM_ListaSesiones)->Unit(benchmark::kMicrosecond);

void BM_ChatIdaYVuelta(benchmark::State& st) {
    Sala s;
    if (!s.Une()) return st.SkipWithError("not joined");
    ColaMensajesRed* colaHost = s.host.GetCola();
    ColaMensajesRed* colaJugador = s.jugador.GetCola();
    const MensajeRed pregunta = MensajeRed::Chat("BEA: listos?");
    const MensajeRed respuesta = MensajeRed::Chat("ANA: listos");
    for (auto _ : st) {
        colaJugador->EnviaServidor(pregunta);
        if (!Llega(s, colaHost)) return st.SkipWithError("the host got no line");
        colaHost->EnviaOtros(respuesta);
        if (!Llega(s, colaJugador)) return st.SkipWithError("the player got no line");
    }
}
BENCHMARK(BM_ChatIdaYVuelta)->Unit(benchmark::kMicrosecond);

// The baseline: the two lines through a queue with no network under it.
void BM_ChatSoloCola(benchmark::State& st) {
    ColaMensajesRed cola;
    cola.Init(nullptr);
    cola.Jugadores[0].Id = 2;
    cola.Jugadores[0].Flags = JugadorSesion::kServidor;
    cola.NumJugadores = 1;
    const MensajeRed pregunta = MensajeRed::Chat("BEA: listos?");
    const MensajeRed respuesta = MensajeRed::Chat("ANA: listos");
    for (auto _ : st) {
        cola.Encola(2, 0, pregunta.Datos.data(), pregunta.GetTam());
        benchmark::DoNotOptimize(cola.SacaMensaje());
        cola.Encola(2, 0, respuesta.Datos.data(), respuesta.GetTam());
        benchmark::DoNotOptimize(cola.SacaMensaje());
    }
}
BENCHMARK(BM_ChatSoloCola)->Unit(benchmark::kMicrosecond);

} // namespace
