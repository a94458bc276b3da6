// The advance code of a walk or a run: the posture's code, the stairs codes and a runner's lean
// into the bend ahead.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/TablaEstadosBicho.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <cmath>

namespace {

constexpr uint32_t kPoligonoConEscaleras = 0x200;
constexpr uint32_t kCapAndarSube = 0x1;
constexpr uint32_t kCapAndarBaja = 0x2;
constexpr uint32_t kCapCorrerSube = 0x4;
constexpr uint32_t kCapCorrerBaja = 0x8;
constexpr uint32_t kCapCorrerGiro = 0x80;
// A bend this many ticks ahead or nearer starts the lean.
constexpr float kTicksCurva = 7.0f;

} // namespace

int32_t MotorPeaton::CodigoAndarPostura() const {
    switch (postura) {
        case 2: return CodigoVariacion(variacionAndar, 0);
        case 4: return 46;
        case 5: return TablaPosturaCarga::GetAvance(varianteCarga);
        default: return 1;
    }
}

bool MotorPeaton::EnEscaleras() const {
    return dueno && dueno->poligono && (dueno->poligono->flags & kPoligonoConEscaleras);
}

void MotorPeaton::PlayAvanceAndarElegido() {
    peticionAnim.SetAvance(CodigoAndarPostura());
    // Sneaking (code 21) waits for the nearby-enemy test of the entity.
    if (!EnEscaleras()) return;
    const bool sube = dueno->pos[2] > alturaPrevia;
    if (!sube && (capacidades & kCapAndarBaja))
        peticionAnim.SetAvance(12);
    else if (sube && (capacidades & kCapAndarSube))
        peticionAnim.SetAvance(13);
}

void MotorPeaton::PlayAvanceCorrerElegido() {
    if (!tomandoCurva) {
        // The first stride after a start turn is a walk.
        if (giroIniciado && animGiro) {
            giroIniciado = 0;
            peticionAnim.SetAvance(CodigoAndarPostura());
        } else {
            peticionAnim.SetAvance(postura == 2 ? CodigoVariacion(variacionAndar, 1) : postura == 4 ? 47 : 22);
        }
    }
    if (EnEscaleras()) {
        const bool sube = dueno->pos[2] > alturaPrevia;
        if (!sube && (capacidades & kCapCorrerBaja))
            peticionAnim.SetAvance(14);
        else if (sube && (capacidades & kCapCorrerSube))
            peticionAnim.SetAvance(15);
        return;
    }
    if (variacionAndar != 0) return;
    const bool recto = estadoPeaton == 38 || estadoPeaton == 44 || estadoPeaton == 45;
    if (recto && (capacidades & kCapCorrerGiro) && !tomandoCurva && ladoCamino != 0 && dueno) {
        // Compared without dividing, so a zero speed leans only on the point itself.
        const float d2 = andar::Dist2(dueno->pos, puntoDestino);
        if (d2 <= kTicksCurva * kTicksCurva * velocidad * velocidad) {
            tomandoCurva = 1;
            inclinacionCurvaObjetivo = ladoCamino == 1 ? -1.0f : 1.0f;
        }
    }
    if (!recto && estadoPeaton != 37) return;
    if (!inclinaEnCurvas) return;
    if (ladoCamino == 0 || !tomandoCurva) inclinacionCurvaObjetivo = 0;
    if (inclinacionCurva > 0)
        peticionAnim.SetAvance(27);
    else if (inclinacionCurva < 0)
        peticionAnim.SetAvance(26);
    if (dueno && dueno->animador) dueno->animador->SetValorSecuencia(1.0f - std::fabs(inclinacionCurva));
}

void MotorPeaton::AcercaInclinacionCurva() {
    const float d = inclinacionCurvaObjetivo - inclinacionCurva;
    // A remainder within rounding of a whole step lands on the target instead of circling it.
    inclinacionCurva = std::fabs(d) <= 0.2001f ? inclinacionCurvaObjetivo : inclinacionCurva + (d > 0 ? 0.2f : -0.2f);
    if (inclinacionCurva > 1) inclinacionCurva = 1;
    if (inclinacionCurva < -1) inclinacionCurva = -1;
}
