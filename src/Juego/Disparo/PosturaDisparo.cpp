// The aiming posture's animations and its saved block.
#include "Juego/Disparo/PosturaDisparo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

namespace {

// The class the vertical aim is started with.
constexpr int32_t kClaseApuntado = 0;

} // namespace

// Clears the fields only and never reaches the owner, so an animation or vertical aim in progress
// carries on. Stop is what ends those, and it needs dueno, so it has to run before a Reset.
void PosturaDisparo::Reset() {
    valido = 0;
    dueno = nullptr;
    postura = POSTURA_NINGUNA;
    datosArma = DatosArma{};
    contador = numFrames = 0;
    animCuerpo = animDummy = -1;
    punto[0] = punto[1] = punto[2] = 0.0f;
}

// Fills in the owner and weapon data but leaves the posture, frame counts and aim point as they
// were. The result is 0 whatever the name lookup gives.
int PosturaDisparo::SetBicho(Bicho* b, const char* nombreArma) {
    valido = 1;
    dueno = b;
    DatosArma::FindPorNombre(datosArma, nombreArma);
    return 0;
}

// Starts the body animation whose length times the posture. An id of -1 leaves both counts at 0,
// which IsAnimacionAcabada reads as already finished. With ultimo, a 12-frame animation starts at
// frame 11, yet contador still starts at 0, so Update goes on counting while the last frame is
// held.
void PosturaDisparo::PlayCuerpo(int32_t anim, bool ultimo) {
    contador = 0;
    numFrames = 0;
    animCuerpo = anim;
    if (anim == -1) return;
    numFrames = dueno ? dueno->GetFramesAnimacion(anim) : 1;
    if (dueno) dueno->SetAnimacion(anim, ultimo ? float(numFrames - 1) : -1.0f, 1.0f);
}

// The id is recorded even when there is no figure to play it on. The figure's frame count only
// picks its last frame; contador follows the body alone.
void PosturaDisparo::PlayDummy(int32_t anim, bool ultimo) {
    animDummy = anim;
    if (anim == -1 || !dueno || !dueno->dummy) return;
    int32_t n = dueno->dummy->GetFramesAnimacion(anim);
    dueno->dummy->SetAnimacion(anim, ultimo ? float(n - 1) : -1.0f);
}

void PosturaDisparo::SetAlturas(float altura) {
    if (!dueno) return;
    if (dueno->volumen) dueno->volumen->altura = altura;
    dueno->SetAlturaCorte(altura);
}

// Touches the owner only when a body animation was started here. The figure's animation and the
// heights stay as they are, and postura drops to none, so callers must set their new posture after
// this call.
void PosturaDisparo::Stop() {
    contador = numFrames = 0;
    if (animCuerpo != -1 && dueno) {
        if (dueno->estadoLogico && dueno->estadoLogico->actual == 0) dueno->EndApuntadoVertical();
        dueno->ResetAnimacion();
    }
    animCuerpo = -1;
    postura = POSTURA_NINGUNA;
}

// The hold posture: the raise animation kept at its last frame, or the direct vertical aim.
void PosturaDisparo::Mantener() {
    const EstadoLogico* e = dueno ? dueno->estadoLogico : nullptr;
    if (!e) return;
    if (e->actual == 0)
        dueno->SetApuntadoVerticalDirecto(punto, kClaseApuntado);
    else
        PlayCuerpo(e->GetDato(), true);
    PlayDummy(e->IsEnVentana() ? e->GetAnimacion() : -1, true);
    SetAlturas(e->GetAltura());
}

// The early return lets a caller ask for the same posture every tick without restarting its
// animation; the aim point passed in such a call is ignored too.
void PosturaDisparo::SetPostura(int32_t p, const float* puntoApuntar) {
    if (p == postura) return;
    Stop();
    // Stored before the switch because the fire and hold cases aim at punto.
    if (puntoApuntar) punto[0] = puntoApuntar[0], punto[1] = puntoApuntar[1], punto[2] = puntoApuntar[2];
    const EstadoLogico* e = dueno ? dueno->estadoLogico : nullptr;
    if (e) {
        const bool ventana = e->IsEnVentana();
        switch (p) {
            case POSTURA_SUBIR:
                PlayCuerpo(e->GetDato(), false);
                PlayDummy(ventana ? e->GetAnimacion() : -1, false);
                break;
            case POSTURA_BAJAR:
                PlayCuerpo(e->GetDato2(), false);
                PlayDummy(ventana ? e->GetAnimacion2() : -1, false);
                // Lowering ends at a height of its own. Raise and fire share the one set after the
                // switch, and Mantener sets it for hold.
                SetAlturas(e->GetAltura2());
                break;
            case POSTURA_FUEGO:
                if (e->actual != 0)
                    PlayCuerpo(e->GetDato3(), false);
                else
                    dueno->StartApuntadoVertical(punto, kClaseApuntado);
                PlayDummy(ventana ? e->GetAnimacion3() : -1, false);
                break;
            case POSTURA_MANTENER: Mantener(); break;
            default: break;
        }
        if (p == POSTURA_SUBIR || p == POSTURA_FUEGO) SetAlturas(e->GetAltura());
    }
    // Assigned last, since Stop has cleared it. It is set even without an owner or logical
    // posture, when nothing was played.
    postura = p;
}

// Counts the body animation and turns a finished raise or fire into hold. With 3 frames, three
// calls take contador from 0 to 3, and the third also makes the change. A finished lowering stays
// as it is until SetPostura is called.
void PosturaDisparo::Update(const float puntoApuntar[3]) {
    punto[0] = puntoApuntar[0], punto[1] = puntoApuntar[1], punto[2] = puntoApuntar[2];
    if (postura == POSTURA_NINGUNA) return;
    if (contador < numFrames) {
        contador++;
        if ((postura == POSTURA_FUEGO || postura == POSTURA_MANTENER) && dueno) dueno->SetPuntoApuntadoVertical(punto);
    }
    if (contador >= numFrames && (postura == POSTURA_SUBIR || postura == POSTURA_FUEGO)) {
        Stop();
        // Must follow Stop, which would otherwise reset the held frame and the counts that
        // Mantener sets up.
        Mantener();
        postura = POSTURA_MANTENER;
    }
}

int PosturaDisparo::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Reset();
    if (SerializaActivoYDueno(grabar, valido, dueno, s)) {
        Reset();
        return 1;
    }
    if (!valido) return 0;
    s->SerializaInt32(grabar, postura);
    s->SerializaInt32(grabar, contador);
    s->SerializaInt32(grabar, numFrames);
    s->SerializaInt32(grabar, animCuerpo);
    s->SerializaInt32(grabar, animDummy);
    datosArma.Serializa(grabar, s);
    for (float& f : punto) s->SerializaFloat(grabar, f);
    if (s->HayError()) {
        Reset();
        return 1;
    }
    // Checked on load only, as the values then come from the stream. A contador above numFrames is
    // accepted, because Update treats it as finished.
    if (!grabar && (postura < POSTURA_NINGUNA || postura > POSTURA_MANTENER || contador < 0 || numFrames < 0)) {
        s->MarcaError("aiming posture: posture or frame count out of range");
        Reset();
        return 1;
    }
    return 0;
}
