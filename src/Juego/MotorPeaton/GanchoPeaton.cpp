// The hook rope: taking hold at its foot, from the top or over a fence, climbing up and down,
// hanging still, getting off over the wall, the fence, into the window or at the foot, letting go,
// and leaving a window onto the rope hanging outside it.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs a walker on a hanging rope as a chain of numbered states, advanced by per-frame steps. A
// grab turns the walker in 66, goes through 67, 68 or 69, then climbs in 70 or hangs in 72; 75 to
// 79 leave the rope, and 73 and 74 come onto it from a window. Steps propose a place in pasoMov
// and then apply it, with puntoDestino[2] as the height climbed towards. The hook's record is
// shared state, holding the Quietos, Subiendo and Bajando counts. It has to be fetched before
// SueltaGancho clears gancho.
constexpr uint32_t kMedioGiroCuerda = 0x80000000u;
// Height between the anchor and the spot where a climb at a fence ends; the hop in state 69 drops
// by the same amount and state 77 rises by it.
constexpr float kCuerdaSobreValla = 67.82f;
constexpr float kPicoMonta = 35.99f;
constexpr float kCorteCuerda = 8.0f;
// Tolerance for reaching a height: a climb step rarely lands exactly on its target, so anything
// within 2 units counts and most arrivals then snap to the exact value.
constexpr float kMargenCuerda = 2.0f;
constexpr float kCuerdaJuntoPared = 12.0f;
constexpr float kCuerdaSobreBorde = 22.0f;
// From this length on, a rope at a window has its foot measured down from the window instead of
// read from the floor below.
constexpr float kCuerdaLarga = 314.0f;
constexpr float kHolguraVentana = 50.0f;
constexpr int32_t kEstadoEnCuerda = 41;
constexpr int32_t kSubirCuerda = 35, kBajarCuerda = 36, kQuietoCuerda = 12;

// Gives null for a null hook, another kind of Bicho or another behaviour, so callers need only one
// test. The pointer leads into the behaviour's own record: writes through it change the hook, and
// it stays usable after the walker's gancho is cleared.
RegistroGancho* RegistroDeGancho(Bicho* g) {
    if (!g || g->tipo != TPB_GANCHO) return nullptr;
    auto* c = dynamic_cast<ComporGancho*>(g->GetComportamiento());
    return c ? &c->registro : nullptr;
}

// Stops at zero, so an extra release cannot push a count negative; null is accepted and does
// nothing.
void RestaCuerda(int32_t* c) {
    if (c && *c > 0) --*c;
}

// Either side may be null: without de the walker is only added to a, without a it is only taken
// off de.
void MueveCuerda(int32_t* de, int32_t* a) {
    RestaCuerda(de);
    if (a) ++*a;
}

// Stays at 1 or more even for an empty animation: 31 frames give 15, while 1 or 0 give 1.
int32_t FrameMitadCuerda(int32_t frames) { return frames <= 1 ? 1 : frames / 2; }

} // namespace

RegistroGancho* MotorPeaton::RegistroCuerda() const { return RegistroDeGancho(gancho); }

// Gives the walker back its normal cut height as well, since grabbing sets it to kCorteCuerda. The
// counts on the hook are not touched here; the caller has to lower the right one through a record
// it fetched earlier.
void MotorPeaton::SueltaGancho() {
    gancho = nullptr;
    if (dueno) dueno->SetAlturaCorte(alturaCorteNormal);
}

// desde is the count the walker is leaving, chosen by the caller because only it knows whether the
// walker was climbing, descending or still. Null means no count is lowered. The hook must still be
// held on entry, or no count changes.
void MotorPeaton::EntraEstado72(int32_t* desde) {
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(kQuietoCuerda);
    FijaEstadoFisico(kEstadoEnCuerda);
    if (RegistroGancho* r = RegistroDeGancho(gancho)) MueveCuerda(desde, &r->Quietos());
    SetEstado(72);
    listo = 0;
}

// Works out the foot height for a descent from whichever source applies. A long window rope is
// measured from the window: with the window at 400 and a length of 320, the foot is 400 - 320 + 50
// = 130. A shorter one uses the floor below, or puntoBajo when there is no polygon. A rope on a
// wall or fence uses the floor under the walker, and without a record the current target is kept.
float MotorPeaton::PieCuerda() const {
    const RegistroGancho* r = RegistroDeGancho(gancho);
    if (!r) return puntoDestino[2];
    if (r->enVentana && r->ventana && r->longitudCuerda >= kCuerdaLarga)
        return r->ventana->pos[2] - r->longitudCuerda + kHolguraVentana;
    if (r->enVentana)
        return r->poligonoBajo ? r->poligonoBajo->GetAlturaEn(r->puntoBajo[0], r->puntoBajo[1]) : r->puntoBajo[2];
    const PoligonoSuelo* p = dueno ? dueno->poligono : nullptr;
    return p ? p->GetAlturaEn(puntoDestino[0], puntoDestino[1]) : puntoDestino[2];
}

// Puts the walker's proposed place on the rope's line and sets both ends of the climb: alturaTope,
// and puntoDestino[2] as the end to head for. desdePie starts at the foot and heads for the top;
// otherwise the foot is the target and the walker starts high up.
void MotorPeaton::PreparaCuerda(bool desdePie) {
    RegistroGancho* r = RegistroDeGancho(gancho);
    if (!r || !dueno) return;
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = r->puntoBajo[i];
    const int32_t sal = GetIdAnimPeaton(ANP_SAL_GARFIO_POR_ARRIBA);
    if (r->enVentana) {
        // With a length of 320 and a foot at 80 the climb ends at 320 + 80 - 50 = 350, short of
        // the rope's full height, because the window animations carry the walker on from there.
        alturaTope = r->longitudCuerda + r->puntoBajo[2] - kHolguraVentana;
    } else if (r->porValla) {
        if (!desdePie) pasoMov.angulo += kMedioGiroCuerda;
        alturaTope = r->puntoAncla[2] - kCuerdaSobreValla;
        FijaEstadoFisico(kEstadoEnCuerda);
    } else {
        // The exit animation raises the walker by rel[2], so the climb stops that much lower and
        // the animation ends at the rope's full height. State 78 spreads the same rel[2] over its
        // frames.
        float rel[3] = {};
        dueno->GetPuntoAnimacion(sal, rel);
        alturaTope = r->longitudCuerda + r->puntoBajo[2] - rel[2];
        FijaEstadoFisico(kEstadoEnCuerda);
    }
    PoligonoSuelo* p = r->enVentana ? r->poligonoBajo : (r->aristaPared ? r->aristaPared->poligono : nullptr);
    if (desdePie) {
        puntoDestino[2] = alturaTope;
    } else if (r->enVentana) {
        puntoDestino[2] = r->ventana && r->longitudCuerda >= kCuerdaLarga
                              ? r->ventana->pos[2] - r->longitudCuerda + kHolguraVentana
                              : (p ? p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]) : r->puntoBajo[2]);
        pasoMov.pos[2] = alturaTope;
    } else {
        if (p) puntoDestino[2] = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        // On the hook's own escenario the walker keeps its present height; otherwise the anchor's
        // height stands in for it.
        pasoMov.pos[2] = gancho->escenario == dueno->escenario ? dueno->pos[2] : r->puntoAncla[2];
    }
    puntoDestino[0] = pasoMov.pos[0], puntoDestino[1] = pasoMov.pos[1];
    // Without a polygon for the foot, the one already in pasoMov is kept.
    if (p) pasoMov.poligono = p;
}

intptr_t MotorPeaton::CogerGancho(const ArgsMotor& a) {
    CogerGancho(reinterpret_cast<Bicho*>(a.v[0]), a.v[1] != 0);
    return estado;
}

// Checks the hook, picks the end to grab from, and starts the turn towards it. The grab itself is
// chosen in PasoEstado66 from encaramarse and porValla, so both must still describe this rope when
// the turn ends. A rope that is not hanging, or a walker whose actividad is not 0, aborts.
void MotorPeaton::CogerGancho(Bicho* g, bool seguir) {
    if (desactivado) return;
    abortoPendiente = 0;
    RegistroGancho* r = RegistroDeGancho(g);
    if (!dueno || !r || !r->colgado || actividad != 0) return Abortar();
    gancho = g;
    seguirSubiendo = seguir ? 1 : 0;
    uint32_t rumbo = g->angulo + kMedioGiroCuerda;
    float n[2] = {0, 0};
    // A window rope is taken from its foot here; coming onto it from the window goes through
    // VentanaAccionE instead.
    if (r->enVentana) {
        encaramarse = 1;
        aristaAccion = nullptr;
    } else {
        const float z = dueno->pos[2];
        const float bajo = r->poligonoBajo ? r->poligonoBajo->cz : r->puntoBajo[2];
        const float alto = r->poligonoAlto ? r->poligonoAlto->cz : r->puntoAncla[2];
        // The nearer end wins. At height 10 with the foot at 0 and the top at 200, 10 is less than
        // 190, so the walker climbs. An exact tie counts as the top.
        encaramarse = std::fabs(z - bajo) < std::fabs(z - alto) ? 1 : 0;
        aristaAccion = r->aristaPared;
        if (!aristaAccion || !r->aristaUtil || !andar::NormalInterior(aristaAccion, n)) {
            // Cleared before aborting because no rope state has begun and no count has been
            // raised.
            gancho = nullptr;
            return Abortar();
        }
        // Facing the wall from the edge's own side; from the top over a fence, facing away.
        rumbo = encaramarse || !r->porValla ? RumboDe(-n[0], -n[1]) : RumboDe(n[0], n[1]);
    }
    pasoMov.dx = pasoMov.dy = 0;
    velAngular = velAngularMax;
    if (!r->enVentana) {
        anguloSobreValla = RumboDe(n[0], n[1]) + kMedioGiroCuerda;
        // The landing point lies 12 units from the nearest point of the edge, along its inward
        // normal.
        Vertice2D q{dueno->pos[0], dueno->pos[1]}, e{};
        aristaAccion->PuntoMasCercano(q, e);
        float x = e.x + n[0] * kCuerdaJuntoPared, y = e.y + n[1] * kCuerdaJuntoPared;
        if (PoligonoSuelo* p = aristaAccion->poligono; p && !p->ContienePunto(x, y)) {
            const float t = p->FindAristaSalida(e.x, e.y, n[0] * kCuerdaJuntoPared, n[1] * kCuerdaJuntoPared, nullptr);
            // Where 12 units would leave the polygon, the point goes halfway to the exit instead,
            // which keeps it inside. With t = 0.5 the offset is 12 * 0.5 * 0.5 = 3 units.
            if (t != kSinCorte)
                x = e.x + n[0] * kCuerdaJuntoPared * t * 0.5f, y = e.y + n[1] * kCuerdaJuntoPared * t * 0.5f;
        }
        puntoDestino[0] = x, puntoDestino[1] = y, puntoDestino[2] = dueno->pos[2] - kCuerdaSobreValla;
        // The sideways move is shared out over the frames before the animation's marked point: 30
        // units over 15 frames is 2 per frame. A missing point counts as one frame, which avoids
        // dividing by zero.
        const int32_t c = dueno->FindPuntoAnimacion(GetIdAnimPeaton(ANP_INC_GARFIO_POR_VALLA), nullptr);
        const float div = float(c > 0 ? c : 1);
        desplazamientoMonta[0] = (x - dueno->pos[0]) / div, desplazamientoMonta[1] = (y - dueno->pos[1]) / div;
        // Over the fence along the hop curve: down to the rope point, up to its top on the way.
        alturaSalto() = dueno->pos[2];
        CalculaParabola(-kCuerdaSobreValla, kPicoMonta, curvaSaltoA(), curvaSaltoB());
    }
    anguloDestino = rumbo;
    SetEstado(66);
    PlayGiro(anguloDestino);
    corriendo = 0;
    estado = ESTADO_EN_CURSO;
}

// Turns a little each frame until within one degree, then snaps to the exact angle and starts the
// grab that fits the rope and the end chosen.
void MotorPeaton::PasoEstado66() {
    if (!dueno) return;
    CalculaGiro();
    if (!PasoAdmisible()) return Abortar();
    if (DifAngulo(pasoMov.angulo, anguloDestino) > kUnGrado) return AplicaAnguloDestino();
    RegistroGancho* r = RegistroDeGancho(gancho);
    if (!r) return Abortar();
    // From the top over a fence only alturaTope is filled in, for a later climb. PreparaCuerda
    // would overwrite puntoDestino, where CogerGancho has stored the landing point of the hop.
    if (!encaramarse && r->porValla)
        alturaTope = r->puntoAncla[2] - kCuerdaSobreValla;
    else
        PreparaCuerda(encaramarse != 0);
    pasoMov.angulo = anguloDestino;
    SetPosicionBicho(pasoMov.pos, pasoMov.poligono);
    PlayQuietoPostura();
    if (encaramarse) {
        SetEstado(67);
        // On floor of type 2, the type that PasoEstado70 hands to EntrarEnAgua, the grab animation
        // is skipped and state 67 ends within this same step.
        if (dueno->poligono && dueno->poligono->tipoSuelo == 2) {
            peticionAnim.SetQuieto(kQuietoCuerda);
            TerminaEstado67(false);
            dueno->ClearPosGrafico();
            dueno->ClearPuntoMirada();
        } else {
            PlayAnim(GetIdAnimPeaton(ANP_INC_GARFIO_DESDE_ABAJO), -1);
        }
        ++(seguirSubiendo ? r->Subiendo() : r->Quietos());
        dueno->SetAlturaCorteValor(kCorteCuerda);
    } else if (r->porValla) {
        SetEstado(69);
        FijaEstadoFisico(kEstadoEnCuerda);
        const int32_t id = GetIdAnimPeaton(ANP_INC_GARFIO_POR_VALLA);
        PlayAnim(id, -1);
        framesPunto = dueno->FindPuntoAnimacion(id, nullptr);
        // framesAnim counts down, so the marked frame is turned into a remaining count: point 12
        // of 30 gives 18, and the hop moves while more than 18 frames are left.
        frameCambioPos = framesAnim - framesPunto;
        framesTranscurridos = 0;
        anguloDestino = anguloSobreValla;
        dueno->SetAlturaCorteValor(kCorteCuerda);
        ++r->Bajando();
        // Fixes the drawn position at the take-off point while the steps below move the walker
        // itself; TerminaEstado69 releases it.
        const float en[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
        dueno->SetPosGrafico(en);
    } else {
        SetEstado(68);
        FijaEstadoFisico(kEstadoEnCuerda);
        PlayAnim(GetIdAnimPeaton(ANP_INC_GARFIO_DESDE_ARRIBA), -1);
        dueno->SetAlturaCorteValor(kCorteCuerda);
        ++r->Bajando();
    }
    AplicaAnguloDestino();
}

void MotorPeaton::PasoEstado67() {
    if (!dueno || --framesAnim > 0) return;
    TerminaEstado67(false);
    MarcaTerminado();
}

// Ends the grab at the foot. With alInstante the walker goes straight to hanging, and if it was
// due to climb its place moves from Subiendo to Quietos. Otherwise seguirSubiendo decides between
// climbing in 70 and hanging in 72.
void MotorPeaton::TerminaEstado67(bool alInstante) {
    StopAnim();
    RegistroGancho* r = RegistroDeGancho(gancho);
    if (alInstante) {
        EntraEstado72(seguirSubiendo && r ? &r->Subiendo() : nullptr);
        actividad = 4;
        return;
    }
    if (seguirSubiendo) {
        peticionAnim.SetAvance(kSubirCuerda);
        FijaEstadoFisico(kEstadoEnCuerda);
        SetEstado(70);
        return;
    }
    EntraEstado72();
}

// Lowers or raises the walker gradually by the animation's own offset: a rel[2] of -60 over 30
// frames moves it -2 per frame. An obstacle only holds back that frame's move; the countdown goes
// on, so the state still ends.
void MotorPeaton::PasoEstado68() {
    if (!dueno) return;
    if (--framesAnim <= 0) {
        TerminaEstado68();
        return MarcaTerminado();
    }
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    if (gancho) {
        const int32_t id = GetIdAnimPeaton(ANP_INC_GARFIO_DESDE_ARRIBA);
        float rel[3] = {};
        dueno->GetPuntoAnimacion(id, rel);
        const int32_t n = dueno->GetFramesAnimacion(id);
        pasoMov.pos[2] += rel[2] / float(n > 0 ? n : 1);
    }
    if (!HayObstaculoEn(pasoMov)) AplicaPosicionYAngulo();
}

void MotorPeaton::TerminaEstado68() {
    if (dueno) dueno->ClearPosGrafico(), dueno->ClearPuntoMirada();
    StopAnim();
    RegistroGancho* r = RegistroDeGancho(gancho);
    EntraEstado72(r ? &r->Bajando() : nullptr);
}

// Follows the hop curve up to the marked frame, then lets the animation play out in place.
// Progress on the curve is the elapsed frames over framesPunto, held to at least 1 to avoid
// dividing by zero.
void MotorPeaton::PasoEstado69() {
    if (!dueno) return;
    framesTranscurridos++;
    --framesAnim;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = anguloDestino;
    if (framesAnim > frameCambioPos) {
        PasoSaltoPlano(desplazamientoMonta);
        AlturaCurvaSalto(float(framesTranscurridos) / float(std::max(framesPunto, 1)));
        pasoMov.angulo = anguloDestino;
        if (!PasoAdmisible()) return Abortar();
    }
    if (framesAnim <= 0) {
        TerminaEstado69(false);
        return MarcaTerminado();
    }
    AplicaPosicionYAngulo();
}

// Sets the walker exactly on the landing point, whatever part of the hop was played, and moves it
// to the lower polygon. It then either hangs or starts down the rope.
void MotorPeaton::TerminaEstado69(bool alInstante) {
    RegistroGancho* r = RegistroDeGancho(gancho);
    if (dueno && r) {
        // Copied first because puntoDestino[2] changes meaning below: until now it was the landing
        // height, afterwards it is the floor the descent heads for.
        const float en[3] = {puntoDestino[0], puntoDestino[1], puntoDestino[2]};
        dueno->SetPosicionPoligono(en, r->poligonoBajo ? r->poligonoBajo : dueno->poligono, anguloDestino);
        dueno->flagsEstado |= kMovidoPeaton;
        for (int i = 0; i < 3; i++) pasoMov.pos[i] = en[i];
        pasoMov.poligono = dueno->poligono;
        if (r->poligonoBajo) puntoDestino[2] = r->poligonoBajo->GetAlturaEn(en[0], en[1]);
    }
    if (dueno) dueno->SetAlturaCorte(alturaCorteNormal), dueno->ClearPosGrafico();
    StopAnim();
    if (alInstante) return EntraEstado72(r ? &r->Bajando() : nullptr);
    encaramarse = 0;
    peticionAnim.SetAvance(kBajarCuerda);
    FijaEstadoFisico(kEstadoEnCuerda);
    SetEstado(70);
}

// Proposes one frame of climbing, up or down according to encaramarse, and reports whether the
// place is allowed. Nothing is applied here. Callers must have checked dueno, and may still
// correct pasoMov before applying it.
bool MotorPeaton::PasoTrepar() {
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.pos[2] = dueno->pos[2] + (encaramarse ? velTrepar : -velTrepar);
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    velVertical = pasoMov.pos[2] - dueno->pos[2];
    return PasoAdmisible();
}

// Moves along the rope and decides how it ends: through the window, over the fence or over the
// wall at the top; into water, onto the floor or hanging at the bottom. At the top the Subiendo
// count is kept, and the state that finishes the exit lowers it.
void MotorPeaton::PasoEstado70() {
    if (!dueno) return;
    if (!PasoTrepar()) return Abortar();
    RegistroGancho* r = RegistroDeGancho(gancho);
    // With the target at 350, any height above 348 counts as the top.
    if (encaramarse && pasoMov.pos[2] > puntoDestino[2] - kMargenCuerda) {
        if (r && r->enVentana) {
            pasoMov.pos[2] = puntoDestino[2];
            peticionAnim.SetAvance(0);
            peticionAnim.SetQuieto(kQuietoCuerda);
            // States 75 and 76 find the window through objetoUso, so it has to be set before they
            // run.
            objetoUso = r->ventana;
            SetEstado(75);
            tipoSalto = 5;
            FijaEstadoFisico(andar::kEstadoPorVentana);
            PlayAnim(GetIdAnimPeaton(ANP_COLARSE_VENTANA_T1), -1);
        } else if (r && r->porValla) {
            dueno->SetAlturaCorteValor(kCorteCuerda);
            dueno->SetPosGrafico(r->puntoAncla);
            SetEstado(77);
            actividad = 0;
            postura = 2;
            FijaEstadoFisico(1);
            const int32_t id = GetIdAnimPeaton(ANP_SAL_GARFIO_POR_VALLA);
            PlayAnim(id, -1);
            const int32_t c = dueno->FindPuntoAnimacion(id, nullptr);
            frameCambioPos = framesAnim - c;
            // The climb stopped 67.82 below the anchor, and this speed makes up the difference
            // before the marked frame: with c = 20 it is about 3.39 per frame.
            velVertical = kCuerdaSobreValla / float(c > 0 ? c : 1);
        } else {
            const int32_t id = GetIdAnimPeaton(ANP_SAL_GARFIO_POR_ARRIBA);
            float rel[3] = {};
            if (r) dueno->GetPuntoAnimacion(id, rel);
            const float dibujo[3] = {pasoMov.pos[0], pasoMov.pos[1], puntoDestino[2] + rel[2]};
            dueno->SetPosGrafico(dibujo);
            SetEstado(78);
            actividad = 0;
            postura = 2;
            FijaEstadoFisico(1);
            PlayAnim(id, -1);
            frameCambioPos = FrameMitadCuerda(framesAnim);
            // Spreads the rise left out of alturaTope over the whole animation; without a record
            // rel stays zero and the walker does not rise.
            velVertical = rel[2] / float(framesAnim > 0 ? framesAnim : 1);
        }
        return AplicaPosicionYAngulo();
    }
    if (!encaramarse && pasoMov.pos[2] < puntoDestino[2] + kMargenCuerda) {
        PoligonoSuelo* p = pasoMov.poligono;
        // The foot target alone is not enough: the floor under the walker must be walkable and
        // within 2 units too. Otherwise the walker hangs where it is rather than stepping off into
        // the air.
        if (p && p->IsTransitable() &&
            std::fabs(pasoMov.pos[2] - p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1])) <= kMargenCuerda) {
            pasoMov.pos[2] = puntoDestino[2];
            if (p->tipoSuelo == 2) {
                RestaCuerda(r ? &r->Bajando() : nullptr);
                SueltaGancho();
                EntrarEnAgua(true);
                return MarcaTerminado();
            }
            SetEstado(79);
            FijaEstadoFisico(1);
            PlayAnim(GetIdAnimPeaton(ANP_SAL_GARFIO_POR_ABAJO), -1);
            frameCambioPos = FrameMitadCuerda(framesAnim);
            return AplicaPosicionYAngulo();
        }
        EntraEstado72(r ? &r->Bajando() : nullptr);
        return MarcaTerminado();
    }
    // The rope's end stops the descent only where it hangs clear of the foot target; a rope that
    // reaches the floor is left at the foot.
    const float fin = r ? r->puntoAncla[2] - r->longitudCuerda : 0;
    // With the anchor at 400 and a length of 200 the rope ends at 200. Over a foot target of 0 the
    // walker stops once at 202 or lower, and is set to 200.
    if (!encaramarse && r && fin > puntoDestino[2] + kMargenCuerda && pasoMov.pos[2] <= fin + kMargenCuerda) {
        pasoMov.pos[2] = fin;
        EntraEstado72(&r->Bajando());
        MarcaTerminado();
    }
    AplicaPosicionYAngulo();
}

// Sends a walker already on a window rope up to the window's height, where it hangs and waits.
// Returns false, with nothing changed, if the rope has no window or the walker is not in 70, 71 or
// 72.
bool MotorPeaton::IrAVentanaEnCuerda() {
    RegistroGancho* r = RegistroDeGancho(gancho);
    const int32_t e = estadoPeaton;
    if (!dueno || !r || !r->enVentana || !r->ventana || (e != 70 && e != 71 && e != 72)) return false;
    TerminaTransicion();
    // Where the climb would go on through the window.
    const float altura = r->longitudCuerda + r->puntoBajo[2] - kHolguraVentana;
    // Chosen from the state read on entry, before TerminaTransicion ran. State 71 counts as
    // climbing, since that is the only direction it is started with.
    int32_t* desde = e == 72 ? &r->Quietos() : e == 70 && !encaramarse ? &r->Bajando() : &r->Subiendo();
    // Already there or within 2 units: no climb is needed, so the walker just hangs. From state 72
    // this lowers and raises Quietos together.
    if (dueno->pos[2] >= altura - kMargenCuerda) {
        EntraEstado72(desde);
        MarcaTerminado();
        return true;
    }
    MueveCuerda(desde, &r->Subiendo());
    encaramarse = 1;
    peticionAnim.SetAvance(kSubirCuerda);
    FijaEstadoFisico(kEstadoEnCuerda);
    puntoDestino[2] = altura;
    SetEstado(71);
    estado = ESTADO_EN_CURSO;
    return true;
}

// Same climb as state 70, but reaching the target leads to hanging instead of an exit from the
// rope.
void MotorPeaton::PasoEstado71() {
    if (!dueno || !gancho || !PasoTrepar()) return Abortar();
    if (pasoMov.pos[2] > puntoDestino[2] - kMargenCuerda) {
        pasoMov.pos[2] = puntoDestino[2];
        RegistroGancho* r = RegistroDeGancho(gancho);
        EntraEstado72(r ? &r->Subiendo() : nullptr);
        MarcaTerminado();
    }
    AplicaPosicionYAngulo();
}

// Once the first half of the window animation is over, takes place, polygon and data from the
// window and starts the second half there. pasoMov is filled in too because PasoEstado76 works
// from it.
void MotorPeaton::PasoEstado75() {
    if (!dueno || --framesAnim > 0) return;
    ComporVentana* v = andar::VentanaDe(objetoUso);
    if (!v) return Abortar();
    const DatosVentana& d = v->GetDatos();
    pasoMov.angulo = objetoUso->angulo;
    SetEstado(76);
    tipoSalto = 5;
    PlayAnim(GetIdAnimPeaton(ANP_COLARSE_VENTANA_T2), -1);
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = d.pos[i];
    pasoMov.poligono = d.poligono;
    ColocaEnVentana(d.pos, d.poligono, pasoMov.angulo);
}

// Finishes the way in through the window: lets go of the rope, then either stands the walker on
// the floor or starts a fall if the floor is too far below.
void MotorPeaton::PasoEstado76() {
    if (!dueno || --framesAnim > 0) return;
    if (!PasoAdmisible()) return Abortar();
    nuevoPunto = 0;
    velocidadMov[0] = velocidadMov[1] = 0;
    pasoMov.dx = pasoMov.dy = 0;
    // Fetched ahead of SueltaGancho, which clears gancho; both branches still need it to lower
    // Subiendo.
    RegistroGancho* r = RegistroDeGancho(gancho);
    const float h = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    SueltaGancho();
    // A gap of up to 3 units is treated as standing. At height 100 a floor at 98 is stepped onto,
    // while a floor at 95 starts a fall.
    if (h + 3.0f >= pasoMov.pos[2]) {
        actividad = 0;
        StopAnim();
        FijaEstadoFisico(1);
        pasoMov.pos[2] = h;
        SetEstadoQuieto();
        PlayQuietoPostura();
        RestaCuerda(r ? &r->Subiendo() : nullptr);
    } else {
        // A drop on the inside.
        RestaCuerda(r ? &r->Subiendo() : nullptr);
        velVertical = -1;
        PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T3), 0);
        SetMarcaSalto(true);
        FijaEstadoFisico(andar::kEstadoCayendo);
        SetEstado(133);
        alturaCaida = pasoMov.pos[2];
        estado = ESTADO_EN_CURSO;
    }
    listo = 1;
    AplicaPosicionYAngulo();
}

// Rises until the marked frame, then moves to the anchor point on the upper polygon in a single
// step and stays there while the animation ends.
void MotorPeaton::PasoEstado77() {
    if (!dueno) return;
    RegistroGancho* r = RegistroDeGancho(gancho);
    --framesAnim;
    if (framesAnim > frameCambioPos) {
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
        pasoMov.pos[2] = dueno->pos[2] + velVertical;
        pasoMov.poligono = dueno->poligono;
        pasoMov.angulo = dueno->angulo;
        AplicaPosicionYAngulo();
    } else if (framesAnim == frameCambioPos && r && r->poligonoAlto) {
        pasoMov.pos[0] = r->puntoAncla[0], pasoMov.pos[1] = r->puntoAncla[1];
        pasoMov.poligono = r->poligonoAlto;
        pasoMov.pos[2] = r->poligonoAlto->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        AplicaPosicionYAngulo();
    }
    if (framesAnim > 0) return;
    TerminaEstado77();
    MarcaTerminado();
}

// Repeats the placement on the upper polygon, so the walker ends on the same spot even if the
// marked frame was not played.
void MotorPeaton::TerminaEstado77() {
    if (!dueno) return;
    RegistroGancho* r = RegistroDeGancho(gancho);
    if (r && r->poligonoAlto) {
        pasoMov.pos[0] = r->puntoAncla[0], pasoMov.pos[1] = r->puntoAncla[1];
        pasoMov.poligono = r->poligonoAlto;
        pasoMov.pos[2] = r->poligonoAlto->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        AplicaPosicionYAngulo();
    }
    RestaCuerda(r ? &r->Subiendo() : nullptr);
    StopAnim();
    actividad = 0;
    UpdateTerreno();
    PlayQuietoPostura();
    SetEstadoQuieto();
    SueltaGancho();
    dueno->ClearPosGrafico();
    listo = 1;
}

void MotorPeaton::PasoEstado78() {
    if (!dueno) return;
    if (--framesAnim > 0) {
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
        pasoMov.pos[2] = dueno->pos[2] + velVertical;
        pasoMov.poligono = dueno->poligono;
        pasoMov.angulo = dueno->angulo;
        return AplicaPosicionYAngulo();
    }
    TerminaEstado78();
    MarcaTerminado();
}

// Steps the walker from the rope onto the ground beyond the exit edge. Without a usable edge it
// keeps the last place in pasoMov. The count is lowered through r, fetched while the hook was
// still held.
void MotorPeaton::TerminaEstado78() {
    if (!dueno) return;
    StopAnim();
    RegistroGancho* r = RegistroDeGancho(gancho);
    AristaPoligono* a = r ? r->aristaSalida : aristaAccion;
    if (a && a->poligono && a->v0) {
        PoligonoSuelo* p = a->poligono;
        // Along the edge's normal into its polygon, whichever way its vertices run.
        float n[2] = {0, 0};
        andar::NormalInterior(a, n);
        const float nx = n[0], ny = n[1];
        const float ox = dueno->pos[0], oy = dueno->pos[1];
        float x = ox + nx * kCuerdaSobreBorde, y = oy + ny * kCuerdaSobreBorde;
        // If 22 units would go past the far side, the step is cut at the exit, so t = 0.5 gives 11
        // units. The point is then drawn towards the centre, because the exit itself lies right on
        // the border.
        if (!p->ContienePunto(x, y)) {
            const float t = p->FindAristaSalida(ox, oy, nx * kCuerdaSobreBorde, ny * kCuerdaSobreBorde, nullptr);
            if (t != kSinCorte) x = ox + nx * kCuerdaSobreBorde * t, y = oy + ny * kCuerdaSobreBorde * t;
            p->AcercaPuntoAlCentro(x, y);
        }
        pasoMov.pos[0] = x, pasoMov.pos[1] = y, pasoMov.pos[2] = p->GetAlturaEn(x, y);
        pasoMov.poligono = p;
    }
    pasoMov.angulo = dueno->angulo;
    dueno->ClearPosGrafico();
    dueno->ClearPuntoMirada();
    AplicaPosicionYAngulo();
    actividad = 0;
    UpdateTerreno();
    PlayQuietoPostura();
    SetEstadoQuieto();
    RestaCuerda(r ? &r->Subiendo() : nullptr);
    SueltaGancho();
}

void MotorPeaton::PasoEstado79() {
    if (!dueno || --framesAnim > 0) return;
    TerminaEstado79();
    MarcaTerminado();
}

// r is fetched before the hook is released, which is what lets the last line still lower Bajando.
void MotorPeaton::TerminaEstado79() {
    RegistroGancho* r = RegistroDeGancho(gancho);
    SetEstadoQuieto();
    SueltaGancho();
    actividad = 0;
    UpdateTerreno();
    PlayQuietoPostura();
    StopAnim();
    RestaCuerda(r ? &r->Bajando() : nullptr);
}

intptr_t MotorPeaton::SubirGancho(const ArgsMotor&) {
    SubirGancho();
    return estado;
}

intptr_t MotorPeaton::BajarGancho(const ArgsMotor&) {
    BajarGancho();
    return estado;
}

intptr_t MotorPeaton::SalirGancho(const ArgsMotor&) {
    SalirGancho();
    return estado;
}

// Needs a walker with actividad 4. A descent in 70 is reversed without restarting the state,
// hanging in 72 starts a climb, and a walker already climbing is left alone. The target is the
// alturaTope stored when the rope was taken.
void MotorPeaton::SubirGancho() {
    if (!EmpiezaOperacion() || actividad != 4) return;
    RegistroGancho* r = RegistroDeGancho(gancho);
    if (estadoPeaton == 70 && !encaramarse) {
        MueveCuerda(r ? &r->Bajando() : nullptr, r ? &r->Subiendo() : nullptr);
    } else if (estadoPeaton == 72) {
        MueveCuerda(r ? &r->Quietos() : nullptr, r ? &r->Subiendo() : nullptr);
        SetEstado(70);
        estado = ESTADO_EN_CURSO;
    } else {
        return;
    }
    encaramarse = 1;
    peticionAnim.SetAvance(kSubirCuerda);
    puntoDestino[2] = alturaTope;
}

// Climbs to the top and hangs there, because state 71 takes no exit. A climb already under way in
// 70 keeps its count and only changes state, while a descent moves from Bajando to Subiendo.
void MotorPeaton::EncaramarseCuerda() {
    RegistroGancho* r = RegistroDeGancho(gancho);
    if (estadoPeaton == 70) {
        if (!encaramarse) MueveCuerda(r ? &r->Bajando() : nullptr, r ? &r->Subiendo() : nullptr);
    } else if (estadoPeaton == 72) {
        MueveCuerda(r ? &r->Quietos() : nullptr, r ? &r->Subiendo() : nullptr);
    } else {
        return;
    }
    encaramarse = 1;
    peticionAnim.SetAvance(kSubirCuerda);
    puntoDestino[2] = alturaTope;
    SetEstado(71);
    estado = ESTADO_EN_CURSO;
}

// Mirror of SubirGancho, except that the target is worked out again by PieCuerda, since
// puntoDestino[2] may still hold the top of the last climb.
void MotorPeaton::BajarGancho() {
    if (!EmpiezaOperacion() || actividad != 4) return;
    RegistroGancho* r = RegistroDeGancho(gancho);
    if (estadoPeaton == 70 && encaramarse) {
        MueveCuerda(r ? &r->Subiendo() : nullptr, r ? &r->Bajando() : nullptr);
    } else if (estadoPeaton == 72) {
        MueveCuerda(r ? &r->Quietos() : nullptr, r ? &r->Bajando() : nullptr);
        SetEstado(70);
        estado = ESTADO_EN_CURSO;
    } else {
        return;
    }
    encaramarse = 0;
    peticionAnim.SetAvance(kBajarCuerda);
    puntoDestino[2] = PieCuerda();
}

// Lets go in mid-rope and hands the walker to the fall in state 133, keeping the present height as
// the start of the drop. Accepted from 67, 69, 70 and 72; any other state aborts.
void MotorPeaton::SalirGancho() {
    if (desactivado) return;
    abortoPendiente = 0;
    const int32_t e = estadoPeaton;
    if (!dueno || actividad != 4 || (e != 67 && e != 69 && e != 70 && e != 72)) return Abortar();
    // PasoTrepar leaves the climbing speed here, and the fall must not start with it.
    velVertical = 0;
    if (RegistroGancho* r = RegistroDeGancho(gancho)) {
        if (e == 70)
            RestaCuerda(encaramarse ? &r->Subiendo() : &r->Bajando());
        else if (e == 72)
            RestaCuerda(&r->Quietos());
    }
    SetMarcaSalto(true);
    SueltaGancho();
    StopAnim();
    FijaEstadoFisico(andar::kEstadoCayendo);
    SetEstado(133);
    alturaCaida = dueno->pos[2];
    estado = ESTADO_EN_CURSO;
}

intptr_t MotorPeaton::VentanaAccionE(const ArgsMotor& a) {
    VentanaAccionE(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

// Starts the way out of a window onto the rope outside. The hook is not given but found through
// the paired window, whose bicho2 has to be a hook.
void MotorPeaton::VentanaAccionE(Bicho* ventana) {
    if (desactivado) return;
    abortoPendiente = 0;
    ComporVentana* v = andar::VentanaDe(ventana);
    ComporVentana* otra = v ? andar::VentanaDe(v->GetBichoPareja()) : nullptr;
    Bicho* g = otra ? otra->GetDatos().bicho2 : nullptr;
    RegistroGancho* r = RegistroDeGancho(g);
    // v can be used without its own test: a record in r is only found by way of v, and the checks
    // run from left to right.
    if (!dueno || actividad != 0 || !r || !v->GetDatos().tieneInicioSalto) return Abortar();
    objetoUso = ventana;
    ventanaAlLado = 1;
    gancho = g;
    float en[3];
    PoligonoSuelo* p = nullptr;
    uint32_t rumbo = 0;
    v->GetPosicionC(en, &p, &rumbo);
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = en[i];
    pasoMov.poligono = p ? p : dueno->poligono;
    pasoMov.angulo = rumbo;
    AplicaPosicionYAngulo();
    estado = ESTADO_EN_CURSO;
    salidaVentana = 1;
    listo = 0;
    SetEstado(73);
    FijaEstadoFisico(andar::kEstadoPorVentana);
    PlayAnim(GetIdAnimPeaton(ANP_SALIR_VENTANA_A_ESCALA_T1), -1);
    ++(seguirSubiendo ? r->Bajando() : r->Quietos());
}

// Carries the walker across at the middle of the exit: with salidaVentana set it is placed by the
// paired window's data, otherwise by its own window's. The flag is cleared at the end so that it
// applies to this exit alone.
void MotorPeaton::PasoEstado73() {
    if (!dueno || --framesAnim > 0) return;
    ComporVentana* v = andar::VentanaDe(objetoUso);
    ComporVentana* destino = v && salidaVentana ? andar::VentanaDe(v->GetBichoPareja()) : v;
    if (destino) {
        const DatosVentana& d = destino->GetDatos();
        for (int i = 0; i < 3; i++) pasoMov.pos[i] = d.pos[i];
        pasoMov.poligono = d.poligono ? d.poligono : dueno->poligono;
        pasoMov.angulo = d.angulo;
        ColocaEnVentana(d.pos, pasoMov.poligono, d.angulo);
    }
    SetEstado(74);
    peticionAnim.SetQuieto(kQuietoCuerda);
    FijaEstadoFisico(kEstadoEnCuerda);
    const int32_t id = GetIdAnimPeaton(ANP_SALIR_VENTANA_A_ESCALA_T2);
    PlayAnim(id, -1);
    float rel[3] = {};
    dueno->GetPuntoAnimacion(id, rel);
    // Built from dueno->pos after ColocaEnVentana, so the drawn offset starts from the new place
    // and not from inside the room.
    const float dibujo[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2] + rel[2]};
    dueno->SetPosGrafico(dibujo);
    salidaVentana = 0;
}

// Aborts as soon as the hook's record is gone, even in mid-animation. At the end the walker hangs,
// facing a descent.
void MotorPeaton::PasoEstado74() {
    if (!dueno) return;
    if (!RegistroDeGancho(gancho)) return Abortar();
    if (--framesAnim > 0) return;
    StopAnim();
    EntraEstado72();
    MarcaTerminado();
    encaramarse = 0;
    // Fills pasoMov with the top of the rope, so it must come before the position is applied. It
    // also sets alturaTope and the foot target, which later climbs and descents depend on.
    PreparaCuerda(false);
    AplicaPosicionYAngulo();
    dueno->SetAlturaCorteValor(kCorteCuerda);
    dueno->ClearPosGrafico();
}
