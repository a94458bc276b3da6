// The "QUIETO" animation that runs with the distance travelled, and one-off animations on request.
#include "Juego/Animacion/AnimadorRecorrido.h"

#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// The static runs the name lookup on the first call only; later calls return the stored id.
int32_t IdQuieto() {
    static const int32_t id = FindIdAnimacion("QUIETO");
    return id;
}

// Frames of "QUIETO" per unit travelled: once through them every 50 units.
constexpr float kFactorDistancia = 0.02f;

} // namespace

// Any earlier model goes first. Clearing iniciado makes the next Update start "QUIETO", and the
// result follows cargado, not the base's return value.
int AnimadorRecorrido::Init(const char* token, NodoMsb* nodo, int32_t escena, uint8_t sombra) {
    Libera();
    iniciado = 0;
    Animador::Init(token, nodo, escena, sombra);
    return cargado ? 0 : 1;
}

void AnimadorRecorrido::Libera() {
    if (cargado) Animador::Libera();
}

void AnimadorRecorrido::SetAnimacion(int32_t anim, float desde, float paso) {
    // A request for -1 leaves the running animation and its fields as they were; QuitaAnimacion is
    // the way back to "QUIETO".
    if (anim == -1) return;
    inicio = desde;
    animacion = anim;
    velocidad = paso;
    PlayAnimacion(anim, false, false, 0, false, desde, true);
    estado = 0;
}

void AnimadorRecorrido::SetVelocidad(float paso) { velocidad = paso < 0.0f ? 0.0f : paso; }

void AnimadorRecorrido::QuitaAnimacion() {
    animacion = -1;
    inicio = -1.0f;
    PlayAnimacion(IdQuieto(), false, false, 0, false, -1.0f, true);
    estado = 1;
}

void AnimadorRecorrido::Update() {
    if (!iniciado) {
        PlayAnimacion(IdQuieto(), false, false, 0, false, -1.0f, true);
        estado = 1;
        iniciado = 1;
    }
    if (empezada) return;
    ControladorModelo* c = instancia ? instancia->GetControlador() : nullptr;
    if (estado == 0) {
        AvanzaAnimacion(velocidad);
        if (c) c->PasoMezcla();
        // Only an animation flagged ANIM_PONERYOLVIDAR returns to "QUIETO" by itself at its end;
        // others stay until QuitaAnimacion is called.
        if (animacionActual && (animacionActual->flags & ANIM_PONERYOLVIDAR) && IsSecuenciaAlFinal()) QuitaAnimacion();
        return;
    }
    const float dx = pos[0] - posAnterior[0], dy = pos[1] - posAnterior[1];
    // Height is left out of the distance. With 30 frames, a move of 3 in x and 4 in y is 5 units,
    // so 5 * 0.02 * 30 = 3 frames.
    AvanzaAnimacion(std::sqrt(dx * dx + dy * dy) * kFactorDistancia * numFrames);
    if (c) c->PasoMezcla();
}

int AnimadorRecorrido::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Cleared before the base loads, so that a load that stops early still makes the next Update
    // start "QUIETO".
    if (!grabar) iniciado = 0;
    const int r = Animador::Serializa(grabar, s);
    if (r || !cargado) return r;
    // This order is the saved layout, 4 + 4 + 4 + 4 + 1 = 17 bytes, and must stay in step with
    // kTamanoBloque.
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, animacion);
    s->SerializaFloat(grabar, inicio);
    s->SerializaFloat(grabar, velocidad);
    s->SerializaUint8(grabar, iniciado);
    if (!s->HayError()) return 0;
    Libera();
    return 1;
}
