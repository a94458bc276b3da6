// The animator of objects that play one requested animation at a requested speed.
#include "Juego/Animacion/AnimadorSimple.h"

#include "utils/StreamGrabacion.h"

// Plays a requested animation and advances it by the requested speed on each Update, unless
// empezada is set. The request lives in three fields which both Init forms clear after releasing
// the old model, and which are saved after the base's block.
void AnimadorSimple::ResetCampos() {
    animacion = -1;
    frameInicio = -1.0f;
    velocidad = 0.0f;
}

int AnimadorSimple::Init(const char* token, NodoMsb* nodo, int32_t escena, uint8_t sombra) {
    Libera();
    ResetCampos();
    return Animador::Init(token, nodo, escena, sombra);
}

int AnimadorSimple::InitConPuntos(int32_t escena, const char* nombre, int32_t n, const float* vertices, float altura,
                                  uint8_t sombra) {
    Libera();
    ResetCampos();
    return Animador::InitConPuntos(escena, nombre, n, vertices, altura, sombra);
}

void AnimadorSimple::Libera() { Animador::Libera(); }

void AnimadorSimple::SetAnimacion(int32_t a, float inicio, float v) {
    animacion = a;
    frameInicio = inicio;
    velocidad = v;
    // A request of -1 is still recorded with its start and speed, but starts nothing: Update goes
    // on advancing the current animation at the new speed.
    if (a != -1) PlayAnimacion(a, false, true, 5, false, inicio, true);
}

// Forgets the request only. The speed is kept and nothing else is started, so Update still
// advances what was playing.
void AnimadorSimple::QuitaAnimacion() {
    animacion = -1;
    frameInicio = -1.0f;
}

void AnimadorSimple::Update() {
    if (empezada) return;
    AvanzaAnimacion(velocidad);
    PasoMezcla();
}

int AnimadorSimple::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Reset before the base loads, so that a failed load leaves no request from before.
    if (!grabar) ResetCampos();
    const int r = Animador::Serializa(grabar, s);
    if (r || !cargado) return r;
    s->SerializaInt32(grabar, animacion);
    s->SerializaFloat(grabar, frameInicio);
    s->SerializaFloat(grabar, velocidad);
    if (!s->HayError()) return 0;
    Libera();
    ResetCampos();
    return 1;
}
