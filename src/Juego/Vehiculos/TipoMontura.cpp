// The mount manager: its kind, the motion it records and its saved form.
#include "Juego/Vehiculos/TipoMontura.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Vehiculos/AnimadorMontura.h"
#include "utils/NodoMsb.h"
#include "utils/ClaveCuatro.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Ties a mount to one owning Bicho and mirrors its motion. Init picks the kind and preloads the
// sounds. SetBicho must follow it, since Init on a loaded mount drops the owner. Update then
// copies position, heading and motor readings into the fields before the riders are placed, and
// Serializa moves those same fields through the stream.
constexpr char kTagMontura[4] = {'G', 'E', 'S', 'T'};

// One buffer serves both directions: saving writes the tag and compares it with itself, while
// loading overwrites it, so a misaligned stream fails here.
bool TagMontura(int grabar, StreamGrabacion* s) {
    char t[4];
    std::memcpy(t, kTagMontura, 4);
    s->Serializa(grabar, t, 4);
    return !s->HayError() && std::memcmp(t, kTagMontura, 4) == 0;
}

} // namespace

// A null node leaves the text empty, which matches neither kind, so it returns 1 like an unknown
// TIPO.
int TipoMontura::Init(const NodoMsb* nodo) {
    Release();
    char texto[32] = {};
    if (nodo) nodo->GetCadenaTag("TIPO", texto, sizeof texto, "");
    if (std::strcmp(texto, "ELEFANTE") == 0)
        tipo = ELEFANTE;
    else if (std::strcmp(texto, "CABALLO") == 0)
        tipo = CABALLO;
    else
        return 1;
    // Either kind's three sounds, in order; the first that cannot be preloaded fails the load.
    for (const int32_t clave : {ClaveCuatro("ELF1"), ClaveCuatro("ELF2"), ClaveCuatro("ELF3")})
        if (PrecargaSonido(clave) != 0) return 1;
    // Set last, so a failed load leaves the mount unloaded even though the kind may already have
    // changed.
    cargado = 1;
    return 0;
}

void TipoMontura::Release() {
    if (!cargado) return;
    cargado = 0;
    dueno = nullptr;
}

int TipoMontura::SetBicho(Bicho* b) {
    if (dueno || !b || !b->animador) return 1;
    dueno = b;
    return 0;
}

void TipoMontura::Update() {
    if (!dueno) return;
    std::memcpy(pos, dueno->pos, sizeof pos);
    angulo = dueno->angulo;
    // Without a motor the speed and turn fields keep their last values.
    if (Motor* m = dueno->motor) {
        const float* v = m->GetVectorVelocidad();
        if (v) velocidad[0] = v[0], velocidad[1] = v[1];
        rapidez = m->GetVelocidad();
        velocidadConSigno = m->GetVelocidadMax();
        m->GetAnguloA(&giro);
    }
    ColocaOcupantesMontura(dueno);
}

int TipoMontura::Serializa(int grabar, StreamGrabacion* s) {
    // Release does nothing on an unloaded mount, so the owner is cleared here as well.
    if (!grabar) Release(), dueno = nullptr;
    s->SerializaUint8(grabar, cargado);
    bool ok = !s->HayError() && cargado <= 1;
    if (ok && cargado) {
        ok = TagMontura(grabar, s) && SerializaRefBicho(grabar, dueno, s) == 0;
        int32_t cero = 0;
        uint8_t ceros[24] = {};
        if (ok) {
            s->SerializaInt32(grabar, tipo);
            for (float* f : {&pos[0], &pos[1], &pos[2]}) s->SerializaFloat(grabar, *f);
            s->SerializaUint32(grabar, angulo);
            s->SerializaFloat(grabar, velocidad[0]);
            s->SerializaFloat(grabar, velocidad[1]);
            // This zero word and the 24 zero bytes below hold the layout: 4 + 12 + 4 + 8 + 4 + 4 +
            // 4 + 4 + 24 = 68. Loading reads and drops them.
            s->SerializaInt32(grabar, cero);
            s->SerializaFloat(grabar, rapidez);
            s->SerializaFloat(grabar, velocidadConSigno);
            s->SerializaUint32(grabar, giro);
            s->Serializa(grabar, ceros, sizeof ceros);
            ok = !s->HayError() && (tipo == ELEFANTE || tipo == CABALLO) && TagMontura(grabar, s);
        }
    }
    if (!ok) {
        if (!grabar) cargado = 0, dueno = nullptr;
        return 1;
    }
    return 0;
}
