// Falls: a dead body dropping to the floor, a person falling after a jump or a drop until it lands
// on the ground or in the water, and the fall after a headfirst jump.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kEventoCaida = 5;
constexpr int32_t kPlantillaCaidaSobreBicho = 10;

// Null counts as dry. Type 3 is left out here, although AterrizaSobreBicho takes types 2 to 4 as
// water, so the falling states treat type 3 as ground.
bool EsAguaCaida(const PoligonoSuelo* p) { return p && (p->tipoSuelo == 2 || p->tipoSuelo == 4); }

} // namespace

// Ends a fall that was blocked by another body. The owner is put on a free spot beside that body
// and the order closes as done; when no spot is found, nothing is moved and the matter goes out as
// an event.
void MotorPeaton::AterrizaSobreBicho(Bicho* otro) {
    if (!dueno || !otro) return;
    const PoligonoSuelo* bajo = dueno->poligono;
    const bool agua = bajo && bajo->tipoSuelo >= 2 && bajo->tipoSuelo <= 4;
    float p[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
    PoligonoSuelo* q = nullptr;
    // Points from the other body to the owner, so the search is given the side on which the owner
    // already is.
    const uint32_t rumbo = RumboDe(dueno->pos[0] - otro->pos[0], dueno->pos[1] - otro->pos[1]);
    if (FindPosicionLibreCerca(otro, dueno, p, &q, agua ? BUSQUEDA_VALIDO : BUSQUEDA_TERRESTRE_ORILLA, nullptr, false,
                               rumbo) &&
        q) {
        // The height is read again from the polygon found, so the owner ends on its surface
        // whatever z the search left in p.
        p[2] = q->GetAlturaEn(p[0], p[1]);
        SetPosicionBicho(p, q);
        StopAnim();
        Abortar();
        // Written after Abortar, so that the order ends as done whatever Abortar leaves in estado.
        estado = ESTADO_HECHO;
        actividad = 0;
        UpdateTerreno();
        PlayQuietoPostura();
        return;
    }
    // Nowhere to go: the behaviour resolves the landing on the other body.
    AvisaCaidaSobreBicho();
}

void MotorPeaton::AvisaCaidaSobreBicho() {
    if (!dueno) return;
    PlantillaOrden plantilla;
    plantilla.Set(kPlantillaCaidaSobreBicho);
    // The message and the template it points to both live in this stack frame. The address handed
    // over as an integer is therefore good only until NotifyEvento returns, and a receiver must
    // copy what it wants to keep.
    MensajeImpacto m;
    m.plantilla = &plantilla;
    for (int i = 0; i < 3; i++) m.pos[i] = dueno->pos[i];
    m.poligono = dueno->poligono;
    dueno->NotifyEvento(kEventoCaida, reinterpret_cast<intptr_t>(&m));
}

// Turns a fall into a landing at the given floor height. It only prepares pasoMov and the
// animation: the caller must still run AplicaPosicionDestino, as the three falling states do.
void MotorPeaton::AterrizaEnSuelo(float altura) {
    if (!dueno) return;
    // The drop is measured from where the fall began: with alturaCaida at 100 and the floor at 40
    // it is 60.
    const bool duro = CaidaConRuido(std::fabs(alturaCaida - altura), pasoMov);
    pasoMov.pos[2] = altura;
    // While a landing polygon is set, the last horizontal step is dropped and the body comes down
    // where the owner is. PasoEstado134 clears that polygon before calling, and so keeps the exact
    // landing point it has just written.
    if (poligonoAterrizaje) pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    const int32_t suave = GetIdAnimPeaton(ANP_SALTO_BARANDA_T4);
    if (duro) {
        const int32_t id = GetIdAnimPeaton(ANP_CAIDA_GRANDE);
        framesAnim = dueno->GetFramesAnimacion(id) - 1;
        if (!desactivado) peticionAnim.SetAnim(id);
    } else if (aterrizajeSuave) {
        // The soft landing animation was already started in the air by the falling state, so only
        // its frame count is set here; starting it again would make it jump back.
        framesAnim = dueno->GetFramesAnimacion(suave);
    } else {
        PlayAnim(suave, -1);
    }
    poligonoAterrizaje = nullptr;
    // Must follow the choice above, because it clears aterrizajeSuave, which that choice reads.
    IniciaEstado137();
    velVertical = 0;
}

void MotorPeaton::IniciaEstado137() {
    aterrizajeSuave = 0;
    SetEstado(137);
    FijaEstadoFisico(1);
    actividad = 0;
    peticionAnim.SetQuieto(CodigoQuietoDePie());
}

// One tick of a plain fall. PasoLento proposes the step, the polygon is chosen, a blocked step
// ends the fall, and otherwise the floor height decides between water, landing and falling on.
void MotorPeaton::PasoEstado133() {
    if (!dueno) return;
    PasoLento();
    // A landing polygon fixed beforehand wins over the one the step found; once the soft landing
    // has begun, the owner's own polygon is kept. The height h below is measured on the result.
    if (poligonoAterrizaje)
        pasoMov.poligono = poligonoAterrizaje;
    else if (aterrizajeSuave)
        pasoMov.poligono = dueno->poligono;
    if (!PasoAdmisible()) {
        // A body in the way is handled apart, since the owner has to be moved off it; any other
        // obstacle ends the fall in state 141 where the owner is.
        if (Bicho* otro = bichosMov[0]) return AterrizaSobreBicho(otro);
        poligonoAterrizaje = nullptr;
        actividad = 0;
        SetEstado(141);
        estado = ESTADO_HECHO;
        velVertical = 0;
        PlayAvancePostura();
        return;
    }
    PoligonoSuelo* p = pasoMov.poligono;
    const float h = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    if (EsAguaCaida(p)) {
        // The step is raised to the surface and applied before CaidaAlAgua, so that the entry into
        // the water starts from there. The return avoids applying the step a second time below.
        if (h > pasoMov.pos[2]) {
            pasoMov.pos[2] = h;
            AplicaPosicionDestino();
            poligonoAterrizaje = nullptr;
            CaidaAlAgua(IsMarcaSalto());
            return;
        }
    } else if (h > pasoMov.pos[2]) {
        AterrizaEnSuelo(h);
    } else if (h >= pasoMov.pos[2] + velVertical && !aterrizajeSuave &&
               !IsCaidaPeligrosa(std::fabs(alturaCaida - pasoMov.pos[2]))) {
        // Touching down next tick without harm: the soft landing starts now.
        PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T4), -1);
        // The mark stops the animation from restarting each tick. The test above looks one tick
        // ahead: with the floor at 10, the step at 14 and velVertical at -5, the next height would
        // be 9, so the landing starts now.
        aterrizajeSuave = 1;
    }
    AplicaPosicionDestino();
}

// One tick of a jump with a known landing point. Unlike state 133, a blocked step changes no state
// here: the owner stays where it is and the next tick tries again.
void MotorPeaton::PasoEstado134() {
    if (!dueno) return;
    PasoLento(true);
    if (!PasoAdmisible()) return;
    PoligonoSuelo* p = poligonoAterrizaje ? poligonoAterrizaje : pasoMov.poligono;
    const float h = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    if (h > pasoMov.pos[2]) {
        // Down exactly on the landing point.
        pasoMov.pos[0] = puntoDestino[0], pasoMov.pos[1] = puntoDestino[1];
        // Read again at the landing point, because h was measured at the step's place, and on a
        // sloping polygon the two heights differ.
        pasoMov.pos[2] = p->GetAlturaEn(puntoDestino[0], puntoDestino[1]);
        pasoMov.poligono = p;
        poligonoAterrizaje = nullptr;
        if (EsAguaCaida(p)) {
            pasoMov.dx = pasoMov.dy = 0;
            AplicaPosicionDestino();
            CaidaAlAgua(IsMarcaSalto());
            return;
        }
        AterrizaEnSuelo(pasoMov.pos[2]);
    } else if (!EsAguaCaida(p) && h >= pasoMov.pos[2] + velVertical && !aterrizajeSuave &&
               !IsCaidaPeligrosa(std::fabs(alturaCaida - pasoMov.pos[2]))) {
        PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T4), -1);
        aterrizajeSuave = 1;
    }
    AplicaPosicionDestino();
}

// One tick of the headfirst fall. There is no soft landing ahead of contact, and the drawn angle
// is cleared on reaching the surface, so that the body does not stay tilted.
void MotorPeaton::PasoEstado135() {
    if (!dueno) return;
    PasoLento();
    if (PasoAdmisible()) {
        PoligonoSuelo* p = pasoMov.poligono;
        const float h = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        // Still above the surface, or level with it: the step is applied and the fall goes on.
        if (!(h > pasoMov.pos[2])) return AplicaPosicionDestino();
        dueno->ClearAnguloGrafico();
        poligonoAterrizaje = nullptr;
        // A headfirst fall that meets dry ground lands on it rather than swimming there.
        if (!EsAguaCaida(p)) {
            AterrizaEnSuelo(h);
            AplicaPosicionDestino();
            return;
        }
        pasoMov.pos[2] = h;
        AplicaPosicionDestino();
        CaidaAlAgua(IsMarcaSalto());
        return;
    }
    if (Bicho* otro = bichosMov[0]) return AterrizaSobreBicho(otro);
    poligonoAterrizaje = nullptr;
    actividad = 0;
    // A dive cut short drops the jump mark, which would otherwise be passed to CaidaAlAgua by a
    // later fall.
    SetMarcaSalto(false);
    SetEstado(141);
    estado = ESTADO_HECHO;
    velVertical = 0;
    PlayAvancePostura();
    dueno->ClearAnguloGrafico();
}

void MotorPeaton::PasoEstado2() {
    if (!dueno) return;
    PasoLento();
    if (!PasoAdmisible()) return;
    const PoligonoSuelo* p = dueno->poligono;
    // Without a polygon the height equals the step's own, so the test below fails and the body
    // keeps dropping. It also means p is not null inside that branch.
    const float h = p ? p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]) : pasoMov.pos[2];
    if (h > pasoMov.pos[2]) {
        // The body lies on the floor.
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
        // The horizontal step has just been dropped, so the height is taken again at the owner's
        // own place.
        pasoMov.pos[2] = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        pasoMov.poligono = dueno->poligono;
        SetEstado(1);
        tendido = 1;
        estado = ESTADO_HECHO;
    }
    AplicaPosicionDestino();
}

// One tick of a dead body in water: it may pass to the diving scenario, then drifts, sinks if the
// water is deep, and comes to rest once its drift has died away on the bottom.
void MotorPeaton::PasoEstado8() {
    if (!dueno) return;
    // Changes the state only. The early returns leave the body where it is, while the later calls
    // fall through to AplicaPosicionDestino and keep the tick's step.
    auto reposa = [this] {
        SetEstado(1);
        listo = 0;
        tendido = 1;
        estado = ESTADO_HECHO;
    };
    PoligonoSuelo* p = dueno->poligono;
    if (!p || p->tipoSuelo == 3) return reposa();
    // A body that may sink goes down into the diving scenario below.
    if (p->tipoSuelo == 2 && !aguaProfunda && hundirCuerpo && g_Mundo && g_Mundo->gestorEscenarios && p->GetSector()) {
        const int32_t buceo = g_Mundo->GetDestinoBuceo(p);
        const Sector* s = buceo >= 0 ? g_Mundo->GetSector(uint32_t(buceo)) : nullptr;
        // If the destination, the sector or the polygon is lacking, the body simply stays in the
        // upper water and drifts there.
        if (PoligonoSuelo* q = s ? s->FindPoligonoZ(dueno->pos[0], dueno->pos[1], dueno->pos[2]) : nullptr) {
            const float en[3] = {dueno->pos[0], dueno->pos[1], q->GetAlturaEn(dueno->pos[0], dueno->pos[1])};
            SetPosicionBicho(en, q);
            dueno->SetModoModelo(0);
            aguaProfunda = 1;
            // The drift below must use the current and the sector of the new polygon. With
            // aguaProfunda now set, this passage is not tried again.
            p = q;
        }
    }
    // Drifting with the current.
    float cx = 0, cy = 0;
    p->GetCorriente(cx, cy);
    // corrienteAgua scales the current: a current of 2 at a factor of 0.5 moves the body by 1.
    pasoMov.dx = cx * corrienteAgua, pasoMov.dy = cy * corrienteAgua;
    pasoMov.pos[0] = dueno->pos[0] + pasoMov.dx, pasoMov.pos[1] = dueno->pos[1] + pasoMov.dy;
    pasoMov.pos[2] = dueno->pos[2] + velVertical;
    const Sector* s = p->GetSector();
    PoligonoSuelo* q =
        s ? s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], pasoMov.pos[0], pasoMov.pos[1], p) : nullptr;
    if (q && q->IsTransitable() && q->tipoSuelo >= 2 && q->tipoSuelo <= 4) {
        pasoMov.poligono = q;
    } else {
        // The drift may not carry the body out of walkable water of types 2 to 4. Only the
        // sideways part is cancelled; sinking goes on.
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
        pasoMov.dx = pasoMov.dy = 0;
        pasoMov.poligono = p;
    }
    // Sinking gains 0.05 a tick down to -1.5, about 30 ticks from rest. The new speed counts from
    // the next tick, as this step's height is already set.
    if (aguaProfunda && velVertical > -1.5f) velVertical = std::max(velVertical - 0.05f, -1.5f);
    if (!PasoAdmisible()) return reposa();
    const float suelo = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    if (suelo >= pasoMov.pos[2]) {
        pasoMov.pos[2] = suelo;
        // On the bottom the drift fades by 0.05 a tick, so a body arriving with factor 1 rests
        // after about twenty ticks. Off the bottom the factor climbs back towards 1.
        if (corrienteAgua > 0.05f)
            corrienteAgua -= 0.05f;
        else
            reposa();
    } else if (!aguaProfunda && pasoMov.pos[2] - suelo > 3) {
        reposa();
    } else {
        corrienteAgua = std::min(corrienteAgua + 0.05f, 1.0f);
    }
    AplicaPosicionDestino();
}

// Share of the push left, as a cube so that it dies away fast: 10 frames left out of 20 gives
// 0.125. A framesEmpuje of zero gives no push instead of a division by zero.
float MotorPeaton::FraccionEmpuje() const {
    if (framesEmpuje <= 0) return 0.0f;
    const float f = float(framesAnim) / float(framesEmpuje);
    return f * f * f;
}

bool MotorPeaton::PasoEmpujeLibre() {
    if (!PasoValido(pasoMov)) return false;
    // Cleared so that a body left from an earlier step is not taken for this step's obstacle.
    // Being blocked by bichosMov[1], the body whose speed TerminaEstado5 takes over, does not stop
    // the push.
    bichosMov[0] = nullptr;
    return !HayObstaculoEn(pasoMov) || (bichosMov[0] && bichosMov[0] == bichosMov[1]);
}

// Leaves for state 4 on its first tick. Only an owner that is not golpeado and has frames left
// gets a fresh push from TerminaEstado5; otherwise the earlier push values stay.
void MotorPeaton::PasoEstado5() {
    if (!dueno) return;
    if (framesAnim != 0) {
        framesAnim--;
        if (!golpeado) return TerminaEstado5();
    }
    SetEstado(4);
    desactivado = 1;
    listo = 0;
    flags |= kDesactivado;
}

void MotorPeaton::TerminaEstado5() {
    if (!dueno) return;
    Motor* m = bichosMov[1] ? bichosMov[1]->motor : nullptr;
    const float* v = m ? m->GetVectorVelocidad() : velocidadMov;
    if (v) empuje[0] = v[0], empuje[1] = v[1];
    // One more than the frames left, so the divisor is never zero for a count from zero up, and
    // the push starts just under full: 19 frames give 19/20, cubed about 0.86.
    framesEmpuje = framesAnim + 1;
    const float f = FraccionEmpuje();
    pasoMov.dx = empuje[0] * f, pasoMov.dy = empuje[1] * f;
    PasoDesplazamiento(false);
    if (PasoEmpujeLibre()) AplicaPosicionDestino();
    SetEstado(4);
    desactivado = 1;
    listo = 0;
    flags |= kDesactivado;
}

void MotorPeaton::PasoEstado4() { PasoDerribo(false); }

void MotorPeaton::PasoEstado7() { PasoDerribo(true); }

void MotorPeaton::PasoEstado6() {
    if (!dueno) return;
    if (framesAnim != 0) framesAnim--;
    // Waits for the start of the animation to play. With 30 frames in all, the throw comes once
    // framesAnim is down to 24, since 24 + 5 is below 30.
    if (golpeado || framesAnim + 5 >= dueno->GetFramesAnimacion(GetIdAnimPeaton(ANP_EXPLOSION_0))) return;
    LanzaPorExplosion();
}

void MotorPeaton::LanzaPorExplosion() {
    if (!dueno) return;
    framesEmpuje = framesAnim + 1;
    // Thrown from the explosion's place away from it; without one, backwards from where it stands.
    uint32_t rumbo = dueno->angulo + 0x80000000u;
    if (Bicho* e = explosionRecibida; e && e->poligono) {
        const float en[3] = {e->pos[0], e->pos[1], e->pos[2]};
        rumbo = e->angulo;
        // The owner is moved to the explosion's place and faces against the throw, so it flies
        // backwards: a throw along 0x40000000 leaves it facing 0xC0000000.
        dueno->SetPosicionPoligono(en, e->poligono, rumbo + 0x80000000u);
        dueno->SetReferencia1(e);
    }
    const double a = double(rumbo) * (2 * 3.14159265358979323846 / 4294967296.0);
    empuje[0] = float(10 * std::cos(a)), empuje[1] = float(10 * std::sin(a));
    SetEstado(7);
    desactivado = 1;
    listo = 0;
    flags |= kDesactivado;
    // PasoVuelo takes 3 off after each step, so the first steps fall by 1, 4 and 7.
    velVertical = -1;
}

void MotorPeaton::PasoVuelo() {
    const float* o = dueno->pos;
    pasoMov.pos[0] = o[0] + pasoMov.dx, pasoMov.pos[1] = o[1] + pasoMov.dy;
    const Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    pasoMov.poligono =
        s ? s->FindPoligonoDesde2D(o[0], o[1], pasoMov.pos[0], pasoMov.pos[1], dueno->poligono) : nullptr;
    // With no polygon at the new place the owner's height serves as the floor, so a falling body
    // stays level instead of sinking.
    const float suelo = pasoMov.poligono ? pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]) : o[2];
    pasoMov.pos[2] = std::max(suelo, o[2] + velVertical);
    velVertical -= 3.0f;
}

// Shared tick of both knock-downs: a weakening push, sliding or flying, until the frames run out,
// and then a body lying on the ground or floating in state 8.
void MotorPeaton::PasoDerribo(bool vuela) {
    if (!dueno) return;
    const float f = FraccionEmpuje();
    pasoMov.dx = empuje[0] * f, pasoMov.dy = empuje[1] * f;
    if (vuela)
        PasoVuelo();
    else
        PasoDesplazamiento(false);
    // Forgotten after the first step, so a later throw does not start from an old explosion.
    explosionRecibida = nullptr;
    const PoligonoSuelo* seco = pasoMov.poligono;
    const bool enSeco = seco && seco->IsTransitable() && seco->tipoSuelo != 2 && seco->tipoSuelo != 4 &&
                        !(seco->flags & (0x20 | 0x800));
    // A sliding body must also stay on dry walkable ground without the two excluded flags; a
    // flying one may pass over anything that PasoEmpujeLibre allows. A refused step leaves it in
    // place while the frames still run down.
    if ((vuela || enSeco) && PasoEmpujeLibre()) AplicaPosicionDestino();
    const bool agua = EsAguaCaida(dueno->poligono);
    // Over water the knock-down ends early, as soon as fewer than 20 frames are left.
    if (framesAnim == 0 || (framesAnim < 20 && agua)) {
        if (agua) {
            PlaySplash(dueno->pos, dueno->poligono);
            dueno->SetModoModelo(7);
            const int32_t muerto = GetIdAnimPeaton(ANP_MUERTO);
            framesAnim = dueno->GetFramesAnimacion(muerto);
            if (!desactivado) peticionAnim.SetAnim(muerto);
            SetEstado(8);
            dueno->ClearPuntoMirada();
            velAngular = 2 * kUnGrado;
            corrienteAgua = 1;
            listo = 0;
            desactivado = 1;
            velVertical = 0;
            flags |= kDesactivado;
            aguaProfunda = dueno->poligono->tipoSuelo == 4;
        } else {
            SetEstado(1);
            listo = 0;
            tendido = 1;
            empuje[0] = empuje[1] = 0;
        }
    }
    // Counted after the step, so the push above used the frames left before this tick.
    if (framesAnim != 0) framesAnim--;
}
