// The animation-sequence player.
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/StreamGrabacion.h"

// Plays one animation at a time on a Bicho and counts its frames down. Init and Reset drop the
// owner, so SetBicho has to come after them and before Start. Start hands the animation to the
// owner and loads the frame counter; Update then spends one frame per call, and the queries derive
// the current frame from that same counter. A pending sound sits in sonido, where zero means
// nothing is left to play.
int ReproductorAnim::Init(NodoMsb*) {
    Reset();
    cargado = 1;
    return 0;
}

void ReproductorAnim::Reset() {
    animacion = -1;
    sonido = 0;
    valorSonido = kSinValorSonido;
    framesRestantes = -1;
    bicho = nullptr;
    estado = TERMINADA;
}

int ReproductorAnim::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Resetting before reading leaves a block whose loaded byte is 0 as a cleared player.
    if (!grabar) Reset();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    if (!cargado) return 0;
    // A failed load leaves the player cleared and unloaded, never half filled; a failed save
    // leaves its fields alone.
    auto falla = [&](const char* motivo) {
        if (motivo && !s->HayError()) s->MarcaError(motivo);
        if (!grabar) Reset(), cargado = 0;
        return 1;
    };
    if (SerializaRefBicho(grabar, bicho, s)) return falla(nullptr);
    s->SerializaInt32(grabar, animacion);
    s->SerializaInt32(grabar, sonido);
    s->SerializaFloat(grabar, valorSonido);
    s->SerializaInt32(grabar, framesRestantes);
    s->SerializaInt32(grabar, estado);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && (estado < REPRODUCIENDO || estado > PARADA)) return falla("animation player: state out of range");
    return 0;
}

int32_t ReproductorAnim::Start(int32_t a) {
    animacion = a;
    if (bicho && bicho->HasAnimacion(a)) {
        bicho->SetAnimacion(a, -1.0f, 1.0f);
        framesRestantes = bicho->GetFramesAnimacion(a);
        estado = REPRODUCIENDO;
    } else {
        // framesRestantes keeps its old value here, which Update ignores because the state is not
        // playing.
        estado = TERMINADA;
    }
    return estado;
}

int32_t ReproductorAnim::StartConSonido(int32_t a, int32_t codigo, float valor) {
    // Start comes first because the event test below needs no sound, while Update needs both sound
    // fields set. With no event point, even for a missing animation, the sound plays at once.
    Start(a);
    sonido = codigo;
    valorSonido = valor;
    if (!HasPuntoEvento(a)) {
        PlaySonido();
        sonido = 0;
    }
    return estado;
}

void ReproductorAnim::Update() {
    if (estado != REPRODUCIENDO) return;
    // Compared before the countdown: after Start with 20 frames the first update sees frame 0, and
    // frame 5 is seen on the sixth. Clearing sonido makes it play once.
    if (sonido && bicho && GetFramesJugados() == bicho->FindPuntoAnimacion(animacion, nullptr)) {
        PlaySonido();
        sonido = 0;
    }
    // The test uses the value before the decrement, so the counter ends at -1.
    if (framesRestantes-- == 0) estado = TERMINADA;
}

void ReproductorAnim::Stop() {
    if (bicho) bicho->ResetAnimacion();
    estado = PARADA;
}

int32_t ReproductorAnim::GetNumFrames(int32_t a) const { return bicho ? bicho->GetFramesAnimacion(a) : 1; }

int32_t ReproductorAnim::GetFramesJugados() const {
    return bicho ? bicho->GetFramesAnimacion(animacion) - framesRestantes : 0;
}

int32_t ReproductorAnim::GetFrameEvento(int32_t a, const char* evento) const {
    if (!HasPuntoEvento(a)) return -1;
    // A missing point comes back one past the last frame.
    const int32_t f = bicho->FindPuntoAnimacion(a, evento);
    // With 20 frames, a result of 21 means the point is missing and becomes -1.
    return f == bicho->GetFramesAnimacion(a) + 1 ? -1 : f;
}

bool ReproductorAnim::IsEnEvento(int32_t a, const char* evento) const {
    const int32_t f = GetFrameEvento(a, evento);
    return f >= 0 && GetFramesJugados() == f;
}

bool ReproductorAnim::IsEnFrame(int32_t, int32_t frame) const { return bicho && GetFramesJugados() == frame; }

bool ReproductorAnim::HasPuntoEvento(int32_t a) const { return bicho && bicho->HasAnimacionParam(a); }

bool ReproductorAnim::HasEvento(int32_t a, const char* evento) const { return GetFrameEvento(a, evento) >= 0; }

void ReproductorAnim::GetVectorAnim(int32_t a, float (&punto)[3]) const {
    punto[0] = punto[1] = punto[2] = 0.0f;
    if (bicho) bicho->GetPuntoAnimacion(a, punto);
}

uint32_t ReproductorAnim::GetValorAnim(int32_t a) const { return bicho ? bicho->GetDuracionAnimacion(a) : 0; }

void ReproductorAnim::SetAnimacionBase(int32_t a) {
    if (bicho) bicho->SetAnimacionBase(a);
}

void ReproductorAnim::SetBichoAnimador(Bicho* otro) {
    if (bicho) bicho->SetAnimadorEnlace(otro);
}

void ReproductorAnim::PlaySonido() {
    if (sonido && bicho) AddRuidoYSonido(sonido, bicho->pos, bicho->poligono, bicho, valorSonido);
}
