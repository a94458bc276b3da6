// The pedestrian's animation requests: one tick's wishes, pushed to the animator on change.
#include "Juego/MotorPeaton/PeticionAnim.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

namespace {

// The owner's animator, then its dummy's when the dummy is active.
template <class F> void ParaAnimadores(Bicho* b, F f) {
    // Each pointer is checked on its own, so an owner without an animator can still pass the call
    // on to its active dummy.
    if (!b) return;
    if (b->animador) f(*b->animador);
    if (b->dummy && (b->dummy->flags & Dummy::FL_DUMMY_ACTIVO) && b->dummy->animador) f(*b->dummy->animador);
}

} // namespace

// cargado is not cleared here, so a null b after an earlier owner keeps that owner and still
// returns 0. The applied codes stay too, and Aplica goes on comparing against them.
int PeticionAnim::Init(Bicho* b) {
    quieto = avance = giro = 0;
    anim = -1;
    playAnim = stopAnim = quitarGiro = quitarAvance = quitarQuieto = 0;
    if (b) {
        bicho = b;
        cargado = 1;
    }
    return cargado ? 0 : 1;
}

void PeticionAnim::Aplica() {
    if (quitarGiro) {
        ParaAnimadores(bicho, [](Animador& a) { a.SetAnimGiro(0, 0); });
        giroAplicado = 0;
    }
    bool animJugada = false;
    // anim stays set until Limpia, so clearing playAnim is what keeps a second Aplica from
    // starting the animation again.
    if (anim != -1 && playAnim) {
        const int32_t id = anim;
        ParaAnimadores(bicho, [id](Animador& a) { a.SetAnimacion(id, -1.0f, 1.0f); });
        animAplicada = anim;
        playAnim = 0;
        animJugada = true;
    }
    // A turn is sent on each call while giro is non-zero, without comparing it to giroAplicado, so
    // a new cantidadGiro under the same code still gets through.
    if (giro != 0) {
        const int32_t g = giro, c = cantidadGiro;
        ParaAnimadores(bicho, [g, c](Animador& a) { a.SetAnimGiro(g, c); });
        giroAplicado = giro;
    }
    bool avanceEmpujado = false;
    if (avance != 0 && avance != avanceAplicado) {
        const int32_t v = avance;
        ParaAnimadores(bicho, [v](Animador& a) { a.SetAnimAvance(v); });
        avanceAplicado = avance;
        avanceEmpujado = true;
    }
    // A repeated code is not sent again: quieto 31 with quietoAplicado 31 skips the call, while 14
    // is sent and becomes the applied code.
    if (quieto != 0 && quieto != quietoAplicado) {
        const int32_t q = quieto;
        ParaAnimadores(bicho, [q](Animador& a) { a.SetAnimQuieto(q); });
        quietoAplicado = quieto;
    } else if (quitarQuieto) {
        ParaAnimadores(bicho, [](Animador& a) { a.SetAnimQuieto(0); });
        quietoAplicado = 0;
    }
    if (!avanceEmpujado && quitarAvance) {
        ParaAnimadores(bicho, [](Animador& a) { a.SetAnimAvance(0); });
        avanceAplicado = 0;
    }
    // SetAnim and StopAnim clear each other's flag, so the later of the two calls in a tick
    // decides.
    if (!animJugada && stopAnim) {
        ParaAnimadores(bicho, [](Animador& a) { a.QuitaAnimacion(); });
        animAplicada = -1;
    }
    stopAnim = quitarGiro = quitarAvance = quitarQuieto = 0;
}

// The applied codes survive because the next Aplica compares with them. A leftover playAnim has no
// effect while anim is -1.
void PeticionAnim::Limpia() {
    anim = -1;
    quieto = giro = avance = 0;
    stopAnim = quitarGiro = quitarAvance = quitarQuieto = 0;
}

int PeticionAnim::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    // When saving, the zero byte is already in the stream at this point; loading that byte marks
    // the stream as failed.
    if (!cargado) {
        if (!grabar) s->MarcaError("the motor's animation requests were saved unloaded");
        return 1;
    }
    // These two lists fix the record's layout for both directions: nine 32-bit values, then five
    // bytes, 9 * 4 + 5 = 41. Reordering them breaks existing records.
    for (int32_t* v : {&quieto, &avance, &giro, &cantidadGiro, &anim, &quietoAplicado, &avanceAplicado, &giroAplicado,
                       &animAplicada})
        s->SerializaInt32(grabar, *v);
    for (uint8_t* v : {&playAnim, &stopAnim, &quitarGiro, &quitarAvance, &quitarQuieto}) s->SerializaUint8(grabar, *v);
    if (s->HayError()) return 1;
    return SerializaRefBicho(grabar, bicho, s);
}
