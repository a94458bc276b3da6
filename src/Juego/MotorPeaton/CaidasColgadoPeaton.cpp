// Falls that start off the ground: the wounded fall from a pole or a cable, the let-go of a cable
// (a headfirst drop into water or a plain drop to a landing), tripping over a cable, and the dive
// off a springboard.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/AccesoCable.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <algorithm>
#include <cmath>

namespace {

// Headings are integers in which 2^32 makes a full turn, so this factor gives radians: 0x40000000
// becomes a quarter turn, about 1.571.
constexpr double kRadianes = 2 * 3.14159265358979323846 / 4294967296.0;
constexpr int32_t kEstadoDeCabeza = 23;
constexpr int32_t kEstadoTrampolin = 9;
// The headfirst drop off a cable without its animation point: angle, distance and height.
constexpr float kPuntoDeCabeza[3] = {0, 16.72f, -82.87f};
// Stands in when the animation reports fewer than 3 frames; it is not a lower bound, since an
// animation of 5 frames gives a drop of 3.
constexpr int32_t kFramesMinDeCabeza = 10;
// The springboard dive: its reach, its peak and where it ends below the take-off.
constexpr float kAlcanceTrampolin = 70.0f;
constexpr float kPicoTrampolin = 60.0f;
constexpr float kFinTrampolin = -20.0f;
constexpr float kMaxDesvioTrampolin = 5.0f;
constexpr float kVelTropiezo = 1.5f;

// A null polygon counts as dry ground.
bool EsAgua(const PoligonoSuelo* p) { return p && p->tipoSuelo >= 2 && p->tipoSuelo <= 4; }

// The pole chains 12-14 and 15-17 share the same three animations, and the cable chain 18-20 has
// its own. The step methods move along a chain by adding one to the state, so the numbers in each
// chain must stay consecutive. State 20 is served by the default.
NombreAnimPeaton AnimHerido(int32_t e) {
    switch (e) {
        case 12:
        case 15: return ANP_POSTE_CAERSE_HERIDO_T1;
        case 13:
        case 16: return ANP_POSTE_CAERSE_HERIDO_T2;
        case 14:
        case 17: return ANP_POSTE_CAERSE_HERIDO_T3;
        case 18: return ANP_CABLE_CAERSE_HERIDO_T1;
        case 19: return ANP_CABLE_CAERSE_HERIDO_T2;
        default: return ANP_CABLE_CAERSE_HERIDO_T3;
    }
}

} // namespace

void MotorPeaton::EntraCaidaHeridoColgado(int32_t e) {
    if (!dueno) return;
    // Only the first state of a chain lets go of the support and stops all motion. The later
    // states come through here just to change the state, the animation and its frame count, so the
    // speed gained in the fall is kept.
    if (e == 12 || e == 18 || e == 15) {
        // A body falling off no longer hangs on the cable nor loads it.
        if (barra) barra->QuitaBicho(dueno);
        barra = nullptr;
        // Nor is it drawn in front of the pole it held.
        if (oclusorPuesto) QuitaOclusorPoste();
        dueno->ResetAnimacion();
        peticionAnim.SetAvance(0);
        listo = 0;
        desactivado = 1;
        tendido = 1;
        flags |= kDesactivado;
        FijaEstadoFisico(andar::kEstadoCayendo);
        velVertical = 0;
        pasoMov.dx = pasoMov.dy = 0;
        velocidadMov[0] = velocidadMov[1] = 0;
    }
    SetEstado(e);
    const int32_t id = GetIdAnimPeaton(AnimHerido(e));
    peticionAnim.SetAnim(id);
    framesAnim = dueno->GetFramesAnimacion(id);
}

void MotorPeaton::PasoCaidaHeridoEspera() {
    // The count drops before the test: with 3 frames left, two calls wait and the third moves on,
    // while a count of zero moves on at once.
    if (!dueno || --framesAnim > 0) return;
    EntraCaidaHeridoColgado(estadoPeaton + 1);
}

void MotorPeaton::PasoCaidaHeridoBaja() {
    if (!dueno) return;
    const int32_t e = estadoPeaton;
    PasoLento();
    // Cleared before the obstacle test so that a body noted by an earlier step is not taken for
    // one met now.
    bichosMov[0] = nullptr;
    // A blocked fall ends where the body is, because the new position is not applied. From 16 it
    // goes to 14 instead of 17: the animation is the same, but PasoCaidaHeridoFin calls
    // EntraEstado1 after 14 and not after 17.
    if (!PasoValido(pasoMov) || HayObstaculoEn(pasoMov)) return EntraCaidaHeridoColgado(e == 16 ? 14 : e + 1);
    const float h = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    // Landing means having sunk below the floor: with the floor at 10, a body at 10 keeps falling
    // and one at 9.5 is lifted back to 10.
    const bool llega = h > pasoMov.pos[2];
    if (llega) {
        pasoMov.pos[2] = h;
        velVertical = 0;
    }
    // Applied before the water test, which reads the polygon of the owner and not that of the
    // pending move.
    AplicaPosicionDestino();
    if (!llega) return;
    if (e == 19 && dueno->poligono && dueno->poligono->tipoSuelo == 2) {
        // Into the water: the body floats off.
        PlaySplash(dueno->pos, dueno->poligono);
        const int32_t id = GetIdAnimPeaton(ANP_CABLE_CAERSE_HERIDO_T3);
        peticionAnim.SetAnim(id);
        framesAnim = dueno->GetFramesAnimacion(id);
        SetEstado(8);
        velAngular = 2 * kUnGrado;
        corrienteAgua = 1;
        aguaProfunda = 0;
        return;
    }
    EntraCaidaHeridoColgado(e + 1);
}

void MotorPeaton::PasoCaidaHeridoFin() {
    if (!dueno || --framesAnim > 0) return;
    // State 17 finishes without EntraEstado1; the other endings go through it before the action is
    // reported as done.
    if (estadoPeaton != 17) EntraEstado1();
    estado = ESTADO_HECHO;
}

void MotorPeaton::EntraCaidaDeCabezaBarra() {
    if (!dueno) return;
    const int32_t id = GetIdAnimPeaton(ANP_CAER_BARRA_DE_CABEZA);
    float rel[3] = {kPuntoDeCabeza[0], kPuntoDeCabeza[1], kPuntoDeCabeza[2]};
    if (dueno->HasAnimacion(id)) dueno->GetPuntoAnimacion(id, rel);
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(14);
    SetEstado(104);
    tipoSalto = 4;
    FijaEstadoFisico(kEstadoDeCabeza);
    const int32_t frames = dueno->GetFramesAnimacion(id);
    // The drop lasts two frames less than its animation: 30 frames give 28. The result is at least
    // 1, so the divisions below never meet a zero.
    const int32_t n = frames < 3 ? kFramesMinDeCabeza : frames - 2;
    framesAnim = framesSalto = n;
    PlayAnim(id, 0);
    // The animation point gives its angle in degrees relative to the heading, hence the second
    // factor.
    const double a = double(dueno->angulo) * kRadianes + double(rel[0]) * (3.14159265358979323846 / 180.0);
    // The distance is shared evenly among the frames: 16.72 over 10 frames advances 1.672 each.
    desplazamientoSalto[0] = float(double(rel[1]) / n * std::cos(a));
    desplazamientoSalto[1] = float(double(rel[1]) / n * std::sin(a));
    alturaSalto() = dueno->pos[2];
    CalculaParabola(rel[2], 10.0f, curvaSaltoA(), curvaSaltoB());
    estado = ESTADO_EN_CURSO;
}

void MotorPeaton::PasoEstado103() {
    if (!dueno || --framesAnim > 0) return;
    EntraCaidaDeCabezaBarra();
}

void MotorPeaton::PasoEstado104() {
    if (!dueno) return;
    PasoSaltoCurva(framesSalto);
    bichosMov[0] = nullptr;
    if (PasoValido(pasoMov) && !HayObstaculoEn(pasoMov)) {
        // Only over water does the drop move on; elsewhere it falls in place.
        if (!EsAgua(pasoMov.poligono)) {
            // The height from the curve is kept. The polygon goes back together with x and y, so
            // that the two still match.
            pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
            pasoMov.dx = pasoMov.dy = 0;
            pasoMov.poligono = dueno->poligono;
        }
        AplicaPosicionDestino();
    }
    // Runs even when the move was blocked, so an obstacle cannot hold the body in this state. The
    // test looks at the count before lowering it and acts only on exactly 1.
    if (framesAnim-- != 1) return;
    PlayAnim(GetIdAnimPeaton(ANP_CAIDA_DE_CABEZA), 0);
    SetMarcaSalto(true);
    SetEstado(135);
}

void MotorPeaton::PasoEstado136() {
    if (!dueno) return;
    PasoCaida();
    bichosMov[0] = nullptr;
    if (HayObstaculoEn(pasoMov)) {
        // Onto another body: beside it, or its behaviour is told.
        if (Bicho* otro = bichosMov[0]) AterrizaSobreBicho(otro);
        // Returns before the position is applied, so the body does not enter what blocks it.
        return;
    }
    const float l = puntoAterrizaje.z;
    // A loaded game keeps the landing point without its polygon: found again under it.
    if (!puntoAterrizaje.poligono)
        if (Sector* s = andar::SectorDueno(dueno))
            puntoAterrizaje.poligono = s->FindPoligonoZ(puntoAterrizaje.x, puntoAterrizaje.y, l + 1);
    // Once below the landing height the body is put exactly on the landing point. Without a
    // polygon it is held there, but AterrizaEnSuelo is not called.
    if (l > pasoMov.pos[2]) {
        pasoMov.pos[0] = puntoAterrizaje.x, pasoMov.pos[1] = puntoAterrizaje.y, pasoMov.pos[2] = l;
        if (puntoAterrizaje.poligono) {
            pasoMov.poligono = puntoAterrizaje.poligono;
            AterrizaEnSuelo(l);
        }
    } else if (pasoMov.pos[2] + velVertical <= l && !aterrizajeSuave && !IsCaidaPeligrosa(std::fabs(alturaCaida - l))) {
        PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T4), -1);
        aterrizajeSuave = 1;
    }
    AplicaPosicionDestino();
}

intptr_t MotorPeaton::SaltarDeTrampolin(const ArgsMotor& a) {
    SaltarDeTrampolin(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

void MotorPeaton::SaltarDeTrampolin(Bicho* trampolin) {
    // A disabled walker leaves the action state untouched; the refusals further down go through
    // Abortar.
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    auto* r = trampolin && trampolin->tipo == TPB_TRAMPOLIN ? dynamic_cast<RegistroTrampolin*>(trampolin->datosTipo)
                                                            : nullptr;
    if (actividad != 0 || !r) return Abortar();
    // The signed difference wrapped to half a turn, so headings either side of the back agree.
    const double desvio = double(int32_t(r->angulo - dueno->angulo)) * 8.381903e-8;
    // The difference is in degrees and must be under 5 either way. Headings 0x01000000 and
    // 0xFF000000 differ by 0x02000000, which is 2.8125 degrees, and pass.
    if (!(std::fabs(desvio) < kMaxDesvioTrampolin)) return Abortar();
    SetEstado(91);
    tipoSalto = 3;
    FijaEstadoFisico(kEstadoTrampolin);
    PlayAnim(GetIdAnimPeaton(ANP_SAL_MURO_POR_VALLA), -1);
    // Read after PlayAnim, as the dive lasts as long as the animation just started; the minimum of
    // 1 avoids dividing by zero.
    const int32_t n = std::max(framesAnim, 1);
    framesAnim = framesSalto = n;
    const double a = double(dueno->angulo) * kRadianes;
    desplazamientoSalto[0] = float(double(kAlcanceTrampolin) / n * std::cos(a));
    desplazamientoSalto[1] = float(double(kAlcanceTrampolin) / n * std::sin(a));
    alturaSalto() = dueno->pos[2];
    CalculaParabola(kFinTrampolin, kPicoTrampolin, curvaSaltoA(), curvaSaltoB());
    estado = ESTADO_EN_CURSO;
}

// Follows the curve without testing for obstacles, then hands over to the same headfirst fall,
// state 135, that ends the drop off a cable.
void MotorPeaton::PasoEstado91() {
    if (!dueno) return;
    PasoSaltoCurva(framesSalto);
    AplicaPosicionDestino();
    if (--framesAnim > 0) return;
    PlayAnim(GetIdAnimPeaton(ANP_CAIDA_DE_CABEZA), 0);
    SetEstado(135);
    FijaEstadoFisico(andar::kEstadoCayendo);
    // Taken after the last move, so the fall is measured from the end of the curve and not from
    // the board.
    alturaCaida = dueno->pos[2];
}

intptr_t MotorPeaton::TropezarCable(const ArgsMotor&) {
    TropezarCable();
    return estado;
}

void MotorPeaton::TropezarCable() {
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    SetEstado(180);
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(0);
    PlayAnim(GetIdAnimPeaton(ANP_CAER_TROPEZADO_CABLE), -1);
    estado = ESTADO_EN_CURSO;
}

void MotorPeaton::PasoEstado180() {
    if (!dueno) return;
    // The last frame only stops the body: a count of 5 gives four steps of 1.5 and then the return
    // to rest. A count already at zero ends at once.
    if (framesAnim <= 0 || --framesAnim == 0) {
        velocidadMov[0] = velocidadMov[1] = 0;
        SetEstadoReposo();
        estado = ESTADO_HECHO;
        return;
    }
    pasoMov.angulo = dueno->angulo;
    const double a = double(dueno->angulo) * kRadianes;
    const float vx = float(kVelTropiezo * std::cos(a)), vy = float(kVelTropiezo * std::sin(a));
    velocidadMov[0] = vx, velocidadMov[1] = vy;
    const float hasta[3] = {dueno->pos[0] + vx, dueno->pos[1] + vy, dueno->pos[2]};
    Sector* s = andar::SectorDueno(dueno);
    ResultadoSegmento r;
    // Without a sector the body stays put this frame, but the count has already dropped, so the
    // stumble still ends.
    if (!s) return;
    s->TestSegmento(dueno->pos, hasta, dueno->poligono, 10, 10, &r);
    // If the segment test gives no polygon, the current one is used.
    PoligonoSuelo* q = r.poligono ? r.poligono : dueno->poligono;
    if (!q) return;
    // The height is taken from the polygon at the point reached, so the stumbling body follows the
    // slope of the floor.
    const float en[3] = {r.punto[0], r.punto[1], q->GetAlturaEn(r.punto[0], r.punto[1])};
    SetPosicionBicho(en, q);
}
