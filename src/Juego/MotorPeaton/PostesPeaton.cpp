// Poles: taking hold, climbing up and down, the pole's occluder position, letting go, stepping from
// the top onto the pole's cable, coming from a cable onto a pole, and climbing a cable access's
// post up to its cable.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPoste.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/AccesoCable.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"
#include "Juego/Volumenes/VolColision.h"

#include <algorithm>
#include <cmath>

namespace {

// Passed to FijaEstadoFisico, unlike the numbers given to SetEstado, which are the motor's own
// steps.
constexpr int32_t kEstadoEnPoste = 20;
// Used as velVertical: positive for a climb, negated in BajarPoste for the descent.
constexpr float kVelPoste = 2.0f;
// How far behind the character the way off the pole lies.
constexpr float kSalidaPoste = 18.0f;
// The climb ends this far below the pole's top less the body.
constexpr float kMargenTopePoste = 20.0f;
// The animator codes of the pole.
constexpr int32_t kQuietoPoste = 31;
// The climb and descent codes go to SetAvance, the two resting codes to SetQuieto.
constexpr int32_t kSubirPoste = 39;
constexpr int32_t kBajarPoste = 40;
constexpr int32_t kQuietoBarra = 14;

// Null for a null object, another type or a record of another class, so callers need a single test
// before they refuse the operation.
RegistroPoste* Poste(Bicho* p) {
    return p && p->tipo == TPB_POSTE ? dynamic_cast<RegistroPoste*>(p->datosTipo) : nullptr;
}

RegistroAccesoCable* Acceso(Bicho* a) {
    return a && a->tipo == TPB_ACCESO_CABLE ? dynamic_cast<RegistroAccesoCable*>(a->datosTipo) : nullptr;
}

} // namespace

// The position is cut to whole units for the animator. oclusorPuesto is set even when the owner
// has no animator.
void MotorPeaton::PonOclusorPoste() {
    RegistroPoste* r = Poste(poste());
    if (!r || !dueno) return;
    if (dueno->animador)
        dueno->animador->SetResaltado(int32_t(r->posOclusor[0]), int32_t(r->posOclusor[1]), int32_t(r->posOclusor[2]),
                                      r->radioPosteOclusor);
    oclusorPuesto = 1;
}

void MotorPeaton::QuitaOclusorPoste() {
    if (dueno) dueno->ClearSeleccionModelo();
    oclusorPuesto = 0;
}

// Works out where the climb ends. X and Y come from pasoMov, so callers fill that in first, along
// with poste() and haciaCable. Without a pole record or an owner the target stays at the current
// position.
void MotorPeaton::AlturaSubidaPoste() {
    for (int i = 0; i < 3; i++) puntoDestino[i] = pasoMov.pos[i];
    RegistroPoste* r = Poste(poste());
    if (!r || !dueno) return;
    // A cable needs two nodes to be climbed to; with fewer, the climb ends at the pole's top
    // instead. barra is set before AlturaCableEn, which is given a position but no cable.
    if (haciaCable && r->cable && r->cable->GetNumNodos() >= 2) {
        barra = r->cable;
        puntoDestino[2] = AlturaCableEn(puntoDestino) + AlturaSalPalo();
        return;
    }
    const float cuerpo = dueno->volumen ? dueno->volumen->GetAltura() : 0.0f;
    // With a pole based at 0, 200 high, and a body of 70, the climb ends at 200 - 70 - 20 = 110.
    puntoDestino[2] = poste()->pos[2] + r->altura - cuerpo - kMargenTopePoste;
}

// siguiente is 81 for a pole and 82 for a cable access's post. PasoEstado81 tells them apart by
// that number when the animation runs out.
void MotorPeaton::EmpiezaSubidaPoste(int32_t siguiente) {
    SetEstado(siguiente);
    FijaEstadoFisico(kEstadoEnPoste);
    peticionAnim.SetGiro(0, 0);
    PlayAnim(GetIdAnimPeaton(ANP_EMPIEZA_SUBIR_PALO), -1);
    AplicaMedidasCuerpo(alturaPropia, alturaPropia, false);
    listo = 0;
}

// The resting state on the pole, shared by the end of the mount, the end of a climb and the
// arrival from a cable. Avance 0 asks for the movement animation to be removed, so a caller that
// wants to keep moving must set its own avance afterwards.
void MotorPeaton::EntraEstado85() {
    SetEstado(85);
    FijaEstadoFisico(kEstadoEnPoste);
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(kQuietoPoste);
    listo = 0;
    framesAnim = 5;
}

void MotorPeaton::EncaraCableArriba(bool haciaLejos) {
    if (!barra || barra->GetNumNodos() < 2 || !dueno) return;
    // haciaLejos flips the direction already chosen; otherwise it is chosen afresh from
    // SentidoHaciaInicio. If that gives true, the access climb starts with 0 and flips to 1 at the
    // top, while the pole climb takes 0.
    sentidoBarra = haciaLejos ? (sentidoBarra ? 0 : 1) : (SentidoHaciaInicio(barra) ? 0 : 1);
    anguloDestino = RumboCable();
    // The new heading is written straight to the owner and the step record, with no gradual turn.
    dueno->angulo = pasoMov.angulo = anguloDestino;
    dueno->flagsEstado |= kMovidoPeaton;
}

// The object pointer travels as an integer in the first argument; the second is a flag. The result
// is estado as the operation left it, so a caller can tell a refusal from a start.
intptr_t MotorPeaton::CogerPoste(const ArgsMotor& a) {
    CogerPoste(reinterpret_cast<Bicho*>(a.v[0]), a.v[1] != 0);
    return estado;
}

// Takes hold of a pole from the ground, which needs actividad 0 and a mounting point from
// ComporPoste. The character is moved to that point at once, then either turns in state 80 or
// starts the mount in state 81.
void MotorPeaton::CogerPoste(Bicho* p, bool aCable) {
    if (!EmpiezaOperacion()) return;
    RegistroPoste* r = Poste(p);
    PosMundo subida;
    if (actividad != 0 || !r || !ComporPoste::GetPuntoSubida(p, subida)) return Abortar();
    // A request for the cable is dropped quietly when the pole has none, and the climb then ends
    // at the pole's top.
    haciaCable = aCable && r->cable ? 1 : 0;
    poste() = p;
    encaramarse = 1;
    velVertical = kVelPoste;
    // posInicioPoste and the heading are taken before SetPosicionBicho moves the owner. BajarPoste
    // later uses that starting point to find its way back to ground.
    for (int i = 0; i < 3; i++) posPoste[i] = p->pos[i], posInicioPoste[i] = dueno->pos[i];
    anguloDestino = RumboDe(p->pos[0] - dueno->pos[0], p->pos[1] - dueno->pos[1]);
    pasoMov.pos[0] = subida.x, pasoMov.pos[1] = subida.y, pasoMov.pos[2] = subida.z;
    pasoMov.poligono = subida.poligono;
    pasoMov.dx = pasoMov.dy = 0;
    SetPosicionBicho(pasoMov.pos, pasoMov.poligono);
    // Needs poste(), haciaCable and pasoMov, which are all set above.
    AlturaSubidaPoste();
    PonOclusorPoste();
    estado = ESTADO_EN_CURSO;
    // A difference this small is snapped away, so the turning state is skipped.
    if (DifAngulo(dueno->angulo, anguloDestino) <= kUnGrado) {
        pasoMov.angulo = anguloDestino;
        pasoMov.velocidadGiro = 0;
        AplicaAnguloDestino();
        return EmpiezaSubidaPoste(81);
    }
    velAngular = velAngularMax;
    SetEstado(80);
    PlayGiro(anguloDestino);
}

// Serves both turns: state 92, from a cable access, leads to 82, and state 80 leads to 81. The
// state is read before EmpiezaSubidaPoste replaces it.
void MotorPeaton::PasoEstado80() {
    if (!dueno) return;
    CalculaGiro();
    if (DifAngulo(pasoMov.angulo, anguloDestino) <= kUnGrado) EmpiezaSubidaPoste(estadoPeaton == 92 ? 82 : 81);
    AplicaAnguloDestino();
}

void MotorPeaton::PasoEstado81() {
    // The count drops before the test: from 3, two calls wait and the third goes on.
    if (!dueno || --framesAnim > 0) return;
    // Read now because EntraEstado85 overwrites estadoPeaton.
    const bool aCable = estadoPeaton == 82;
    StopAnim();
    EntraEstado85();
    estado = ESTADO_HECHO;
    if (!aCable) return;
    // The climb goes on up the access's post at once.
    SetEstado(93);
    FijaEstadoFisico(kEstadoEnPoste);
    // Replaces the avance 0 that EntraEstado85 has just asked for and clears its removal flag, so
    // the animator receives the climb code.
    peticionAnim.SetAvance(kSubirPoste);
    velVertical = kVelPoste;
}

intptr_t MotorPeaton::SubirPoste(const ArgsMotor& a) {
    SubirPoste(a.v[0] != 0);
    return estado;
}

// Climbs on from a pole already held, which is actividad 9. PasoEstado84 does the moving and reads
// encaramarse to know the direction.
void MotorPeaton::SubirPoste(bool aCable) {
    if (!EmpiezaOperacion()) return;
    RegistroPoste* r = Poste(poste());
    if (actividad != 9 || !r) return Abortar();
    haciaCable = aCable && r->cable ? 1 : 0;
    // AlturaSubidaPoste takes the target's X and Y from pasoMov, so the record is brought up to
    // the owner's position first.
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = dueno->pos[i];
    pasoMov.poligono = dueno->poligono;
    AlturaSubidaPoste();
    encaramarse = 1;
    velVertical = kVelPoste;
    SetEstado(84);
    StopAnim();
    FijaEstadoFisico(kEstadoEnPoste);
    peticionAnim.SetAvance(kSubirPoste);
    listo = 0;
    estado = ESTADO_EN_CURSO;
}

intptr_t MotorPeaton::BajarPoste(const ArgsMotor&) {
    BajarPoste();
    return estado;
}

// Starts the descent towards the pole's base. The polygon under the character is checked first,
// because the climb down keeps the same X and Y to the end.
void MotorPeaton::BajarPoste() {
    if (!EmpiezaOperacion()) return;
    if (actividad != 9 || !poste()) return Abortar();
    const PoligonoSuelo* p = dueno->poligono;
    if (!p || !p->IsTransitable() || (p->flags & 0x800)) {
        // Back over where the pole was taken from.
        Sector* s = andar::SectorDueno(dueno);
        // The search uses the current height, and the move keeps it, so the character shifts
        // sideways without dropping. If no polygon is found, the owner keeps its present one.
        PoligonoSuelo* q = s ? s->FindPoligonoZ(posInicioPoste[0], posInicioPoste[1], dueno->pos[2]) : nullptr;
        const float en[3] = {posInicioPoste[0], posInicioPoste[1], dueno->pos[2]};
        dueno->angulo = RumboDe(posPoste[0] - posInicioPoste[0], posPoste[1] - posInicioPoste[1]);
        SetPosicionBicho(en, q ? q : dueno->poligono);
    }
    encaramarse = 0;
    // The negative speed and the zero encaramarse go together: one gives the movement, the other
    // picks the end test in PasoEstado84.
    velVertical = -kVelPoste;
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = dueno->pos[i];
    pasoMov.poligono = dueno->poligono;
    puntoDestino[0] = pasoMov.pos[0], puntoDestino[1] = pasoMov.pos[1], puntoDestino[2] = poste()->pos[2];
    SetEstado(84);
    StopAnim();
    FijaEstadoFisico(kEstadoEnPoste);
    peticionAnim.SetAvance(kBajarPoste);
    listo = 0;
    estado = ESTADO_EN_CURSO;
}

// One step along the pole, up or down. X and Y are held to the owner's own, so the height is what
// changes, and an inadmissible step aborts before anything is applied.
void MotorPeaton::PasoEstado84() {
    if (!dueno || !poste()) return;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.poligono = dueno->poligono;
    pasoMov.dx = pasoMov.dy = 0;
    SetAlturaDestino();
    if (!PasoAdmisible()) return Abortar();
    if (encaramarse) {
        // An overshoot is cut back to the target: with a target of 110, a step reaching 111 ends
        // at 110.
        if (pasoMov.pos[2] >= puntoDestino[2]) {
            pasoMov.pos[2] = puntoDestino[2];
            // barra was set by AlturaSubidaPoste if the cable was usable. The character then
            // swings onto it through state 94; otherwise it rests at the top and the operation is
            // done.
            if (haciaCable && barra) {
                EncaraCableArriba(false);
                SetEstado(94);
                FijaEstadoFisico(andar::kEstadoColgado);
                PlayAnim(GetIdAnimPeaton(ANP_SAL_PALO_POR_ARRIBA), -1);
            } else {
                EntraEstado85();
                estado = ESTADO_HECHO;
            }
        }
    } else if (pasoMov.pos[2] <= poste()->pos[2]) {
        // The descent is stopped exactly at the pole's base before the dismount animation of state
        // 83 begins.
        pasoMov.pos[2] = poste()->pos[2];
        SetEstado(83);
        FijaEstadoFisico(1);
        PlayAnim(GetIdAnimPeaton(ANP_TERMINA_BAJAR_PALO), -1);
    }
    // Shared by every branch above, so the corrected height reaches the owner in the same step as
    // the change of state.
    AplicaPosicionDestino();
}

// When the dismount animation runs out, the pole is forgotten and actividad returns to 0, the
// value CogerPoste requires.
void MotorPeaton::PasoEstado83() {
    if (!dueno || --framesAnim > 0) return;
    QuitaOclusorPoste();
    StopAnim();
    SetEstadoQuieto();
    poste() = nullptr;
    actividad = 0;
    UpdateTerreno();
    PlayQuietoPostura();
    StopAnim();
}

// Closes the dismount without waiting for framesAnim.
void MotorPeaton::TerminaEstado83() {
    QuitaOclusorPoste();
    StopAnim();
    estado = ESTADO_HECHO;
    UpdateTerreno();
}

// The climb up a cable access's post. It does not ask for poste(), since SubirACableDesdeAcceso
// works from the access and sets barra itself.
void MotorPeaton::PasoEstado93() {
    if (!dueno) return;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.poligono = dueno->poligono;
    pasoMov.dx = pasoMov.dy = 0;
    SetAlturaDestino();
    if (!PasoAdmisible()) return Abortar();
    if (pasoMov.pos[2] > puntoDestino[2]) {
        // The target lies AlturaSalPalo above the cable, so taking that off leaves the cable's
        // height. With a cable at 300 and an offset of 40, passing 340 puts the character at 300.
        pasoMov.pos[2] = puntoDestino[2] - AlturaSalPalo();
        EncaraCableArriba(true);
        SetEstado(94);
        FijaEstadoFisico(andar::kEstadoColgado);
        PlayAnim(GetIdAnimPeaton(ANP_SAL_PALO_POR_ARRIBA), -1);
    }
    AplicaPosicionDestino();
}

void MotorPeaton::PasoEstado94() {
    if (!dueno || --framesAnim > 0) return;
    TerminaEstado94();
}

// Finishes the move onto the cable for both climbs, from PasoEstado94 or called directly. The
// owner joins the cable's list here; BarraAPoste is where it leaves with QuitaBicho.
void MotorPeaton::TerminaEstado94() {
    if (!dueno) return;
    ProyectaEnCable();
    // Both climbs end hanging at the cable's height, whatever the pull-up left.
    pasoMov.pos[2] = AlturaCableEn(pasoMov.pos);
    AplicaPosicionDestino();
    if (barra) barra->AddBicho(dueno);
    QuitaOclusorPoste();
    StopAnim();
    poste() = nullptr;
    encaramarse = 0;
    SetEstado(102);
    listo = 0;
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(kQuietoBarra);
    estado = ESTADO_HECHO;
}

intptr_t MotorPeaton::SoltarPoste(const ArgsMotor&) {
    SoltarPoste();
    return estado;
}

// Lets go and falls. The polygon below must exist, be walkable, lack flag 0x800 and pass
// PuedeAtravesar, or the character keeps its hold.
void MotorPeaton::SoltarPoste() {
    if (!EmpiezaOperacion()) return;
    const PoligonoSuelo* p = dueno->poligono;
    if (actividad != 9 || !p || !p->IsTransitable() || (p->flags & 0x800) || !PuedeAtravesar(p)) return Abortar();
    poste() = nullptr;
    // The occluder goes from the model; its byte stays as it was.
    dueno->ClearSeleccionModelo();
    // A small downward speed is in place before CaeDesdeAgarre takes over the fall.
    velVertical = -1;
    PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T3), 0);
    dueno->flagsEstado |= kMovidoPeaton;
    CaeDesdeAgarre();
}

intptr_t MotorPeaton::PosteAccion(const ArgsMotor&) {
    PosteAccion();
    return estado;
}

// Moves the character to the occluder's X and Y at its present height and enters state 86. It is
// done at once, with no step to wait for; SalirPoste goes back to state 85 and clears giroEnPoste.
void MotorPeaton::PosteAccion() {
    if (!EmpiezaOperacion()) return;
    RegistroPoste* r = Poste(poste());
    if (actividad != 9 || !r) return Abortar();
    const float en[3] = {r->posOclusor[0], r->posOclusor[1], dueno->pos[2]};
    Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* q = s ? s->FindPoligonoDesde(dueno->pos, en, dueno->poligono) : nullptr;
    SetPosicionBicho(en, q ? q : dueno->poligono);
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = en[i];
    pasoMov.poligono = dueno->poligono;
    estado = ESTADO_HECHO;
    giroEnPoste = 1;
    SetEstado(86);
}

intptr_t MotorPeaton::SalirPoste(const ArgsMotor&) {
    SalirPoste();
    return estado;
}

// Steps back off the pole, opposite to the facing. The destination polygon is tested before
// anything moves, so a refusal leaves the character where it was.
void MotorPeaton::SalirPoste() {
    if (desactivado || !dueno) return;
    abortoPendiente = 0;
    if (actividad != 9) return Abortar();
    // A full turn is 2^32 units. An angulo of 0x40000000 is a quarter turn, pi/2, so the step is
    // about 0 in X and -18 in Y.
    const double a = double(dueno->angulo) * (2 * 3.14159265358979323846 / 4294967296.0);
    const float en[3] = {dueno->pos[0] - kSalidaPoste * float(std::cos(a)),
                         dueno->pos[1] - kSalidaPoste * float(std::sin(a)), dueno->pos[2]};
    Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* q = s ? s->FindPoligonoDesde(dueno->pos, en, dueno->poligono) : nullptr;
    if (!q || !q->IsTransitable()) return Abortar();
    estado = ESTADO_HECHO;
    SetPosicionBicho(en, q);
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = en[i];
    pasoMov.poligono = q;
    EntraEstado85();
    giroEnPoste = 0;
}

intptr_t MotorPeaton::BarraAPoste(const ArgsMotor& a) {
    BarraAPoste(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

// Passes from a hanging cable, actividad 5, to a pole. The place beside the pole comes from the
// pole's alternative position if it has one, otherwise from the cable's own calculation; either
// failing aborts before the character moves.
void MotorPeaton::BarraAPoste(Bicho* p) {
    if (!EmpiezaOperacion()) return;
    RegistroPoste* r = Poste(p);
    if (actividad != 5 || !barra || !r) return Abortar();
    PosMundo paso;
    if (r->tieneAlternativa) {
        Sector* s = andar::SectorDueno(p);
        paso = PosMundo{r->posAlternativa[0], r->posAlternativa[1], r->posAlternativa[2], nullptr};
        paso.poligono = s ? s->FindPoligonoDesde2D(p->pos[0], p->pos[1], paso.x, paso.y, p->poligono) : nullptr;
        if (!paso.poligono || !paso.poligono->IsTransitable() || (paso.poligono->flags & 0x800)) return Abortar();
    } else if (!barra->CalculaPosicionBicho(p, paso, dueno->pos)) {
        return Abortar();
    }
    StopAnim();
    // A turn on the cable still in progress in state 99 is closed before the character leaves it.
    if (estadoPeaton == 99) TerminaGiroEnBarra();
    // Beside the pole at the height the character hangs.
    pasoMov.pos[0] = paso.x, pasoMov.pos[1] = paso.y, pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = paso.poligono;
    pasoMov.dx = pasoMov.dy = 0;
    SetPosicionBicho(pasoMov.pos, pasoMov.poligono);
    poste() = p;
    PonOclusorPoste();
    // Taken after the move, so the heading is from the new place towards the pole.
    anguloDestino = RumboDe(p->pos[0] - dueno->pos[0], p->pos[1] - dueno->pos[1]);
    const int32_t id = GetIdAnimPeaton(ANP_SAL_DE_BARRA_A_POSTE);
    // At least one frame, because the count divides the turn below: a quarter turn, 0x40000000,
    // over 16 frames gives 0x4000000 per frame.
    const int32_t frames = std::max(dueno->GetFramesAnimacion(id), 1);
    // The turn spread evenly over the animation.
    velAngular = DifAngulo(dueno->angulo, anguloDestino) / uint32_t(frames);
    // The cable must drop the owner while barra still points to it.
    barra->QuitaBicho(dueno);
    barra = nullptr;
    SetEstado(105);
    peticionAnim.SetGiro(0, 0);
    PlayAnim(id, -1);
    FijaEstadoFisico(kEstadoEnPoste);
    listo = 0;
    estado = ESTADO_EN_CURSO;
}

// Turns on each call while the animation runs, then lifts the character by AlturaSalPalo and
// leaves it resting on the pole.
void MotorPeaton::PasoEstado105() {
    if (!dueno) return;
    CalculaGiro();
    AplicaAnguloDestino();
    if (--framesAnim > 0) return;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.pos[2] = dueno->pos[2] + AlturaSalPalo();
    pasoMov.poligono = dueno->poligono;
    AplicaPosicionDestino();
    // The division in BarraAPoste loses its remainder, so the heading is set exactly at the end.
    pasoMov.angulo = anguloDestino;
    pasoMov.velocidadGiro = 0;
    AplicaAnguloDestino();
    StopAnim();
    EntraEstado85();
    estado = ESTADO_HECHO;
}

// Makes the same lift and final facing as PasoEstado105 without waiting for framesAnim, then asks
// for the descent code instead of entering state 85.
void MotorPeaton::TerminaEstado105() {
    if (!dueno) return;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.pos[2] = dueno->pos[2] + AlturaSalPalo();
    pasoMov.poligono = dueno->poligono;
    AplicaPosicionDestino();
    pasoMov.angulo = anguloDestino;
    pasoMov.velocidadGiro = 0;
    AplicaAnguloDestino();
    StopAnim();
    FijaEstadoFisico(kEstadoEnPoste);
    peticionAnim.SetAvance(kBajarPoste);
    estado = ESTADO_HECHO;
}

intptr_t MotorPeaton::SubirACableDesdeAcceso(const ArgsMotor& a) {
    SubirACableDesdeAcceso(reinterpret_cast<Bicho*>(a.v[0]));
    return estado;
}

// Climbs an access's post to its cable. The states run 92 when a turn is needed, 82 for the mount,
// 93 for the climb, 94 for the pull-up and 102 hanging.
void MotorPeaton::SubirACableDesdeAcceso(Bicho* acceso) {
    if (!EmpiezaOperacion()) return;
    RegistroAccesoCable* r = Acceso(acceso);
    if (actividad != 0 || !r || !r->cable || r->cable->GetNumNodos() < 2 || !dueno->volumen ||
        dueno->volumen->GetTipo() != 1)
        return Abortar();
    barra = r->cable;
    sentidoBarra = SentidoHaciaInicio(barra) ? 0 : 1;
    if (dueno->animador) dueno->animador->SetResaltado(r->oclusor[0], r->oclusor[1], r->oclusor[2], r->oclusor[3]);
    oclusorPuesto = 1;
    // From where the last move left the step record.
    PoligonoSuelo* p = pasoMov.poligono ? pasoMov.poligono : dueno->poligono;
    if (!p) return Abortar();
    pasoMov.poligono = p;
    // The height comes from the polygon, so the climb starts on the ground whatever Z the record
    // held.
    pasoMov.pos[2] = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    SetPosicionBicho(pasoMov.pos, p);
    puntoDestino[0] = pasoMov.pos[0], puntoDestino[1] = pasoMov.pos[1];
    // Set above the cable by AlturaSalPalo; PasoEstado93 takes the same amount off on arrival.
    puntoDestino[2] = AlturaCableEn(pasoMov.pos) + AlturaSalPalo();
    estado = ESTADO_EN_CURSO;
    const uint32_t h = RumboDe(r->punto[0] - dueno->pos[0], r->punto[1] - dueno->pos[1]);
    anguloDestino = h;
    if (DifAngulo(dueno->angulo, h) > kUnGrado) {
        velAngular = velAngularMax;
        SetEstado(92);
        PlayGiro(h);
        return;
    }
    EmpiezaSubidaPoste(82);
}
