// The advance code of a walk or a run: the posture's code, the stairs codes and a runner's lean
// into the bend ahead.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/VolColision.h"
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
// The owner's sneak flag, and the second flag word's bit that forbids the sneaking stance.
constexpr uint32_t kSigilo = 0x40;
constexpr uint32_t kSinSigilo = 0x20;
constexpr int32_t kCeldasCerca = 5;

// A body's eye: half its height above its feet.
void Ojo(const Bicho* b, float o[3]) {
    o[0] = b->pos[0], o[1] = b->pos[1];
    o[2] = b->pos[2] + (b->volumen ? 0.5f * b->volumen->altura : 0.0f);
}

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

bool MotorPeaton::MarcaCeldasCerca(const Bicho* b) {
    Sector* s = b && b->poligono ? b->poligono->GetSector() : nullptr;
    if (!s || !s->rejillasBichos[0].IsConstruida()) return false;
    const RejillaBichos& r = s->rejillasBichos[0];
    int32_t c = 0, f = 0;
    r.GetCeldaAcotada(b->pos[0], b->pos[1], c, f);
    float ojo[3];
    Ojo(b, ojo);
    bool hay = false;
    for (int32_t fila = f - kCeldasCerca; fila <= f + kCeldasCerca && !hay; fila++)
        for (int32_t col = c - kCeldasCerca; col <= c + kCeldasCerca && !hay; col++) {
            const CeldaBichos* celda = r.GetCeldaEn(col, fila);
            if (!celda) continue;
            r.RecorreBichos(*celda, [&](Bicho* e) {
                if (hay || !e || e == b || e->bando != BANDO_ALEMAN || (e->flagsEstado & Bicho::kFueraDeAccion)) return;
                float suyo[3];
                Ojo(e, suyo);
                hay = s->TestLineaVision(ojo, suyo, b->poligono);
            });
        }
    return hay;
}

bool MotorPeaton::IsSigiloso() const {
    return dueno && (dueno->flagsEstado & kSigilo) && tieneSigilo && !(dueno->flagsEstado2 & kSinSigilo) &&
           MarcaCeldasCerca(dueno);
}

int32_t MotorPeaton::CodigoQuietoDePie() const { return IsSigiloso() ? 7 : CodigoVariacion(variacionAndar, 2); }

void MotorPeaton::PlayAvanceAndarElegido() {
    peticionAnim.SetAvance(CodigoAndarPostura());
    if (!tomandoCurva && IsSigiloso()) peticionAnim.SetAvance(21);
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
