// The hearing: what the owner hears each tick, its switch and its saved block.
#include "Juego/Sentidos/Oido.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>

namespace {

// Every live hearing, in the order they were made.
std::vector<Oido*>& Oidos() {
    // A function-local static is built on the first call, so a hearing constructed during static
    // initialisation still finds a valid list.
    static std::vector<Oido*> v;
    return v;
}

// Both kinds of noise must be in the listener's scenario, and a negative scenario hears nothing. A
// continuous noise then ignores distance; the others compare squared distances, border included:
// with radio2 400, an offset of (12, 16, 0) gives 144 + 256 = 400 and is heard.
bool Oye(const Ruido* r, const float p[3], int32_t escenario) {
    if (escenario < 0 || EscenarioDePoligono(r->poligono) != escenario) return false;
    if (r->IsContinuo()) return true;
    const float dx = r->x - p[0], dy = r->y - p[1], dz = r->z - p[2];
    return dx * dx + dy * dy + dz * dz <= r->radio2;
}

} // namespace

// The heard lists hold raw pointers, so a noise freed without this call would leave them dangling.
void OlvidaRuido(const Ruido* r) {
    for (Oido* o : Oidos()) o->Olvida(r);
}

Oido::Oido() { Oidos().push_back(this); }

// Leaving the registry keeps OlvidaRuido from reaching a destroyed hearing.
Oido::~Oido() {
    std::vector<Oido*>& v = Oidos();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Oido::Olvida(const Ruido* r) { oidos.erase(std::remove(oidos.begin(), oidos.end(), r), oidos.end()); }

void Oido::Release() {
    oidos.clear();
    cargado = 0;
}

int Oido::SetBicho(Bicho* b) {
    Release();
    bicho = nullptr;
    estado &= ~1;
    apagar = 0;
    bicho = b;
    cargado = 1;
    return 0;
}

// Switching off only raises a request: IsActivo and the heard list stay as they are until Update
// serves it. Switching on before then cancels the request.
void Oido::SetActivo(bool activo) {
    if (activo) {
        estado |= 1;
        apagar = 0;
    } else {
        apagar = 1;
    }
}

void Oido::Anota(Ruido* r) {
    if (bloqueo || std::find(oidos.begin(), oidos.end(), r) != oidos.end()) return;
    oidos.push_back(r);
}

void Oido::Update() {
    // The freeze is tested before the switch-off request, so a request made meanwhile stays
    // pending until perception runs again.
    if (GetEstadoPartida().percepcionCongelada) {
        oidos.clear();
        return;
    }
    if (apagar) {
        oidos.clear();
        apagar = 0;
        estado &= ~1;
        return;
    }
    if (!IsActivo()) return;
    // The list is rebuilt from nothing on each active tick, so the early returns below leave it
    // empty.
    oidos.clear();
    if (!bicho || !g_Mundo || (GetEstadoPartida().invisible && bicho->bando == BANDO_ALEMAN)) return;
    const Bicho* oyente = nullptr;
    if (!TablaEscenarios::TestEscenarioBicho(bicho, &oyente) || !oyente) return;
    const GestorRuidos* ruidos = g_Mundo->GetGestorRuidos();
    if (!ruidos) return;
    const int32_t escenario = EscenarioDePoligono(oyente->poligono);
    PosGuardada ventana;
    // Stays -1 when the owner uses no window, a scenario that Oye refuses.
    int32_t escVentana = -1;
    if (bicho->ventana) {
        ventana = bicho->GetPosVentana();
        escVentana = EscenarioDePoligono(ventana.poligono);
    }
    for (Ruido* r : ruidos->GetActivos()) {
        if (!r || !r->poligono || r->fuente == bicho) continue;
        if (Oye(r, oyente->pos, escenario) || (bicho->ventana && Oye(r, ventana.pos, escVentana))) Anota(r);
    }
}

int Oido::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Release();
        bicho = nullptr;
        estado &= ~1;
        apagar = 0;
    }
    s->SerializaUint8(grabar, cargado);
    if (!cargado || s->HayError()) return s->HayError() ? 1 : 0;
    auto cuerpo = [&]() -> int {
        if (SerializaRefBicho(grabar, bicho, s)) return 1;
        s->SerializaInt32(grabar, estado);
        s->SerializaUint8(grabar, apagar);
        int32_t n = int32_t(oidos.size());
        if (!SerializaCuenta(grabar, s, n, 4, 1 << 20)) return 1;
        // Empty slots are made first so that the same loop writes the references when saving and
        // fills them when loading.
        if (!grabar) oidos.assign(size_t(n), nullptr);
        for (Ruido*& r : oidos)
            if (SerializaIndiceMundo(grabar, r, s)) return 1;
        // Loaded slots that came back null are dropped, so the list can end shorter than the saved
        // count.
        if (!grabar) oidos.erase(std::remove(oidos.begin(), oidos.end(), nullptr), oidos.end());
        return s->HayError() ? 1 : 0;
    };
    if (cuerpo()) {
        oidos.clear();
        cargado = 0;
        return 1;
    }
    return 0;
}
