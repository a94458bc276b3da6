// The pedestrian's turn animations by posture and the steps that end a move standing.
#include "Juego/Bichos/Bicho.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/TablaEstadosBicho.h"

namespace {

// Degrees as binary angles, truncated.
constexpr uint32_t Grados(double d) { return uint32_t(d * 2147483648.0 / 180.0); }
// A full circle is 2^32, so 45 degrees is 0x20000000 and 180 is 0x80000000; 6 degrees truncates to
// 71582788.
constexpr uint32_t k6 = Grados(6), k45 = Grados(45), k90 = Grados(90), k110 = Grados(110);
constexpr uint32_t kCapGiroDePie = 0x0020;
constexpr uint32_t kCapGiroQuieto = 0x0040;
constexpr uint32_t kCapGiroAgachado = 0x0400;

// The size of the turn from the owner's heading to the target, as an unsigned binary angle.
uint32_t Giro(const Bicho* b, uint32_t rumbo) {
    // The unsigned difference wraps, and read as signed it is the short way round: from 0xF0000000
    // to 0x10000000 it gives 0x20000000, 45 degrees, not 315.
    const int32_t d = int32_t(rumbo - (b ? b->angulo : 0u));
    // Negated as unsigned because a half turn, 0x80000000, has no positive int32_t; it comes out
    // as 0x80000000.
    return d < 0 ? uint32_t(0) - uint32_t(d) : uint32_t(d);
}

} // namespace

// animGiro stays 0 unless a turn is really requested. Exactly 45 degrees still plays the quiet
// posture, and exactly 110 picks the long turn in postures 2 and 3 but the short one in posture 5.
void MotorPeaton::PlayGiro(uint32_t rumbo) {
    animGiro = 0;
    const uint32_t giro = Giro(dueno, rumbo);
    // Giro drops the sign, so the signed angle is worked out again for SetGiro.
    const int32_t relativo = int32_t(rumbo - (dueno ? dueno->angulo : 0u));
    switch (postura) {
        case 1: return;
        case 2: {
            if (!(capacidades & kCapGiroDePie)) return PlayQuietoPostura();
            if (dueno) dueno->SetArticulacion6(1);
            if (giro <= k45) return PlayQuietoPostura();
            const int32_t codigo = MotorPeaton::CodigoVariacion(variacionAndar, giro >= k110 ? 4 : 3);
            animGiro = 1;
            // With code 0 there is no turn to request: the variation's advance code takes its
            // place, yet animGiro is still 1.
            if (codigo) {
                peticionAnim.SetAvance(0);
                peticionAnim.SetGiro(codigo, relativo);
            } else {
                peticionAnim.SetAvance(MotorPeaton::CodigoVariacion(variacionAndar, 0));
                peticionAnim.SetGiro(0, 0);
            }
            return;
        }
        case 3:
            if (!(capacidades & kCapGiroAgachado)) return PlayQuietoPostura();
            // Set before the angle test, so small turns get this rate too. It replaces the
            // velAngularMax that callers such as CruzarPuerta store just before the call.
            velAngular = Grados(4);
            if (dueno) dueno->SetArticulacion6(1);
            if (giro <= k45) return PlayQuietoPostura();
            animGiro = 1;
            peticionAnim.SetAvance(0);
            peticionAnim.SetGiro(giro >= k110 ? 4 : 3, relativo);
            return;
        case 5:
            if (!(capacidades & kCapGiroDePie) || giro <= k45) return PlayQuietoPostura();
            animGiro = 1;
            peticionAnim.SetAvance(0);
            if (dueno) dueno->SetArticulacion6(1);
            peticionAnim.SetGiro(giro > k110 ? TablaPosturaCarga::GetGiroLargo(varianteCarga)
                                             : TablaPosturaCarga::GetGiroCorto(varianteCarga),
                                 relativo);
            return;
        default: PlayQuietoPostura(); return;
    }
}

// Works only with actividad 0, though animGiro is cleared in any case. The steps here are finer
// than in PlayGiro: quiet up to 6 degrees, advance up to 45, short turn up to 90 and long turn
// beyond.
void MotorPeaton::PlayGiroQuieto(uint32_t rumbo) {
    animGiro = 0;
    if (actividad != 0) return;
    const uint32_t giro = Giro(dueno, rumbo);
    const int32_t relativo = int32_t(rumbo - (dueno ? dueno->angulo : 0u));
    if (postura == 2 && (capacidades & kCapGiroQuieto)) {
        if (dueno) dueno->SetArticulacion6(1);
        if (giro <= k45) return giro > k6 ? PlayAvancePostura() : PlayQuietoPostura();
        animGiro = 1;
        const int32_t codigo = MotorPeaton::CodigoVariacion(variacionAndar, giro > k90 ? 6 : 5);
        if (codigo) {
            peticionAnim.SetAvance(0);
            peticionAnim.SetGiro(codigo, relativo);
        } else {
            peticionAnim.SetAvance(MotorPeaton::CodigoVariacion(variacionAndar, 0));
            peticionAnim.SetGiro(0, 0);
        }
        return;
    }
    if (postura == 3 && (capacidades & kCapGiroAgachado)) {
        if (giro > k45) {
            animGiro = 1;
            peticionAnim.SetAvance(0);
            peticionAnim.SetGiro(giro > k90 ? 4 : 3, relativo);
        } else if (giro > k6) {
            PlayAvancePostura();
        } else {
            PlayQuietoPostura();
        }
        return;
    }
    // Other postures, and those without the needed capability, advance whatever the angle is.
    PlayAvancePostura();
}

// Only tipoPose 2 with the crouched turning capability and more than 45 degrees to go gets a turn;
// the other cases in actividad 12 fall through to the quiet pose.
void MotorPeaton::PlayGiroPose(uint32_t rumbo) {
    animGiro = 0;
    if (actividad != 12) return;
    const uint32_t giro = Giro(dueno, rumbo);
    if (tipoPose == 2 && (capacidades & kCapGiroAgachado)) {
        if (dueno) dueno->SetArticulacion6(1);
        if (giro > k45) {
            animGiro = 1;
            peticionAnim.SetAvance(0);
            peticionAnim.SetGiro(giro > k90 ? 4 : 3, int32_t(rumbo - (dueno ? dueno->angulo : 0u)));
            return;
        }
    }
    PlayQuietoPose();
}

void MotorPeaton::PasoEstado137() {
    // Decrements first, so a count of 3 ends on the third tick and a count of 1 or less ends at
    // once.
    if (--framesAnim > 0) return;
    TerminaTransicion();
}

void MotorPeaton::PasoEstado141() {
    SetEstadoReposo();
    const int32_t avance = peticionAnim.avanceAplicado;
    if ((avance == 41 || avance == 42) && tieneNadoQuieto && !desactivado)
        peticionAnim.SetAnim(GetIdAnimPeaton(ANP_NADAR_A_QUIETO_NADAR));
}
