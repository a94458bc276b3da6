// The pedestrian's physical-state changes: the transitions between standing, crouching, lying,
// kneeling, window stances and carrying, their admission tests and the application of a state.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/TablaEstadosBicho.h"

namespace {

// A full turn spans 2^32 angle units, so half a degree is 2^32 / 720, or 5965232 once the fraction
// is dropped.
constexpr uint32_t kGiroBuceoFisico = 5965232; // half a degree
// A polygon carrying this bit fails SueloEstricto but can still pass SueloAlambrada, so codes 11
// and 17 may be taken on it while 1, 12 and 16 may not.
constexpr uint32_t kFisicoSoloAgachado = 0x20;
constexpr uint32_t kFisicoAlambrada = 0x800;

// Values 5 and 9 are left out; CambiaEstadoBicho sets them for codes 38 and 40, so a test that
// relies on PoseA refuses a change out of those two.
bool PoseA(int32_t p) { return p == 1 || p == 2 || p == 3 || p == 4 || p == 6 || p == 7 || p == 8; }

} // namespace

// A null polygon gives false, as in the two tests below, so an owner that stands on no polygon is
// refused.
bool MotorPeaton::SueloAgua(const PoligonoSuelo* p) const {
    return p && p->IsTransitable() && (p->tipoSuelo == 2 || p->tipoSuelo == 3 || p->tipoSuelo == 4) &&
           PuedeAtravesar(p);
}

bool MotorPeaton::SueloEstricto(const PoligonoSuelo* p) const {
    return p && p->IsTransitable() && !p->IsAguaProfunda() && !(p->flags & (kFisicoSoloAgachado | kFisicoAlambrada)) &&
           PuedeAtravesar(p);
}

// Unlike SueloEstricto, this ignores the 0x20 bit, and it lets the 0x800 bit through when the
// motor has kAtraviesaAlambradas.
bool MotorPeaton::SueloAlambrada(const PoligonoSuelo* p) const {
    return p && p->IsTransitable() && !p->IsAguaProfunda() &&
           ((flags & kAtraviesaAlambradas) || !(p->flags & kFisicoAlambrada)) && PuedeAtravesar(p);
}

void MotorPeaton::EnderezaCuerpo() {
    inclinacion = 0;
    velVertical = 0;
    if (dueno) dueno->SetArticulacion9(0);
}

// Starts a change toward estadoBicho, which the caller must have set already. Radius and offset of
// the new state apply from the first moment; the heights do so only if the entry has
// medidasAlEmpezar, otherwise CambiaEstadoBicho applies them at the end.
void MotorPeaton::EntraActividad11() {
    // Codes 11 and 17 get their polygon filter here, at the start, which is why the switch in
    // CambiaEstadoBicho passes -1 as filter for both.
    if (estadoBicho == 11 || estadoBicho == 17) SetFiltroPoligonos((flags & kAtraviesaAlambradas) ? 3 : 2);
    actividad = 11;
    const EntradaEstadoBicho& e = TablaEstadosBicho::Get().GetEntrada(estadoBicho);
    radioCuerpo = e.radio;
    desplazamientoCuerpo = e.desplazamiento;
    if (e.medidasAlEmpezar) AplicaMedidasCuerpo(e.altura, e.alturaCorte, e.zonaCharco != 0);
}

// Commits the pending estadoBicho as the current estadoFisico. The clean-up of the old state reads
// estadoFisico, so it has to run before that field is overwritten; after that come the activity,
// the posture, the filter and the measures of the new state.
void MotorPeaton::CambiaEstadoBicho() {
    StopAnim();
    const TablaEstadosBicho& t = TablaEstadosBicho::Get();
    if (dueno) {
        dueno->ClearAnguloGrafico();
        dueno->ClearPosGrafico();
        dueno->ClearPuntoMirada();
    }
    if (estadoFisico == 6) EnderezaCuerpo();
    // Leaving a window stance frees the dummy it tied to the window.
    if (dueno && t.GetEntrada(estadoFisico).enganchaDummy) DetachDummy(dueno);
    estadoFisico = estadoBicho;
    if (dueno) dueno->tipoMotor = uint32_t(estadoFisico);
    const EntradaEstadoBicho& e = t.GetEntrada(estadoBicho);
    radioCuerpo = e.radio;
    desplazamientoCuerpo = e.desplazamiento;
    // A negative argument leaves its field as it was, so each case below names just what it
    // changes.
    auto pon = [this](int32_t act, int32_t post, int32_t pose, int32_t filtro, int32_t esListo) {
        if (act >= 0) actividad = act;
        if (post >= 0) postura = post;
        if (pose >= 0) tipoPose = pose;
        if (filtro >= 0) SetFiltroPoligonos(filtro);
        if (esListo >= 0) listo = uint8_t(esListo);
    };
    // Stays true for states that settle into rest. Code 6 clears it because it picks its own state
    // 30, which SetEstadoReposo would replace.
    bool reposo = true;
    switch (estadoBicho) {
        case 1: {
            // Filter 5 needs both the motor's flag and the top bit of the owner's flagsControl; if
            // either is absent, or there is no owner, the filter is 0.
            const bool alambradas = (flags & kAtraviesaAlambradas) && dueno && (dueno->flagsControl & 0x80000000u);
            pon(0, 2, -1, alambradas ? 5 : 0, 1);
            break;
        }
        case 5: pon(0, 1, -1, 1, 1); break;
        case 6:
            pon(10, -1, -1, 4, 0);
            giroBuceoPaso = kGiroBuceoFisico;
            peticionAnim.SetAvance(43);
            peticionAnim.SetQuieto(9);
            peticionAnim.Aplica();
            SetEstado(30);
            reposo = false;
            break;
        case 7:
        case 33:
        case 34: pon(17, -1, -1, -1, 0); break;
        case 39: pon(17, -1, -1, 0, 0); break;
        case 11: pon(0, 3, -1, -1, 1); break;
        case 12: pon(0, 4, -1, 0, 1); break;
        // The codes that enter activity 12 differ by tipoPose, and PuedeEstadoBichoEn later reads
        // that number to decide which changes are open: 16 gives 1, 38 gives 5, 40 gives 9.
        case 16: pon(12, -1, 1, 0, 0); break;
        case 17: pon(12, -1, 2, -1, 0); break;
        case 18: pon(12, -1, 3, 0, 0); break;
        case 19: pon(12, -1, 4, 0, 0); break;
        case 24: pon(1, -1, -1, 0, 1); break;
        case 25: pon(12, -1, 7, 0, 0); break;
        case 26: pon(12, -1, 6, 0, 0); break;
        case 27: pon(0, 5, -1, 0, 0); break;
        case 29: pon(12, -1, 8, 0, 0); break;
        case 38: pon(12, -1, 5, 0, 0); break;
        case 40: pon(12, -1, 9, 0, 0); break;
        default: reposo = false; break;
    }
    if (reposo) SetEstadoReposo();
    // A table height of exactly 50 is replaced by the pedestrian's own alturaPropia; another
    // height is used as it stands.
    if (!e.medidasAlEmpezar)
        AplicaMedidasCuerpo(e.altura == 50.0f ? alturaPropia : e.altura, e.alturaCorte, e.zonaCharco != 0);
}

// Returns true when an animation now runs and PasoEstado139 will commit the change later, and
// false when the change is already committed. Callers use the false result to mark the order as
// finished at once.
bool MotorPeaton::IniciaCambioEstadoBicho(int32_t codigo) {
    estadoBicho = codigo;
    // The transition is looked up from estadoFisico, so a change still running must be committed
    // before this call or the wrong starting state is used.
    const TransicionEstadoBicho& tr = TablaEstadosBicho::Get().GetTransicion(estadoFisico, codigo);
    EntraActividad11();
    if (tr.anim >= 0) {
        PlayAnim(tr.anim, -1);
        SetEstado(139);
        listo = 0;
        estado = ESTADO_EN_CURSO;
        EnderezaCuerpo();
        return true;
    }
    actividad = 11;
    CambiaEstadoBicho();
    EnderezaCuerpo();
    return false;
}

// Counts the frames down and commits on the call that reaches zero: with framesAnim at 3, two
// calls return and the third commits. A count of 1 or less commits on the first call.
void MotorPeaton::PasoEstado139() {
    if (--framesAnim > 0) return;
    CambiaEstadoBicho();
    estado = ESTADO_HECHO;
}

namespace {

// A 1/11 transition is running.
bool Transicion1y11(const MotorPeaton& m) {
    return m.actividad == 11 &&
           ((m.estadoFisico == 1 && m.estadoBicho == 11) || (m.estadoFisico == 11 && m.estadoBicho == 1));
}

bool Entre(const MotorPeaton& m, int32_t a, int32_t b) {
    return m.actividad == 11 &&
           ((m.estadoFisico == a && m.estadoBicho == b) || (m.estadoFisico == b && m.estadoBicho == a));
}

} // namespace

// Codes 7, 33, 34 and 39 pass whatever the activity or floor. Without an owner the polygon is
// null, and the other codes are refused.
bool MotorPeaton::PuedeEstadoBicho(int32_t codigo) const {
    return PuedeEstadoBichoEn(codigo, dueno ? dueno->poligono : nullptr) || codigo == 7 || codigo == 33 ||
           codigo == 34 || codigo == 39;
}

bool MotorPeaton::PuedeEstadoBichoEn(int32_t codigo, const PoligonoSuelo* p) const {
    const int32_t a = actividad;
    switch (codigo) {
        // Activity 12 is accepted with any tipoPose, so poses 5 and 9 can leave through code 1
        // although PoseA rejects them. A running 5 to 1 change is accepted too, but not a running
        // 1 to 5.
        case 1:
            return (a == 0 || a == 14 || a == 16 || a == 17 || a == 12 || (a == 10 && modoNado == 1) ||
                    Transicion1y11(*this) || (a == 11 && estadoFisico == 5 && estadoBicho == 1)) &&
                   SueloEstricto(p);
        case 5:
            return ((a == 0 && postura >= 1 && postura <= 3) || a == 17 || (a == 10 && modoNado == 1)) && SueloAgua(p);
        case 11:
            return ((a == 0 && postura >= 1 && postura <= 4) || a == 16 || a == 17 || Transicion1y11(*this) ||
                    Entre(*this, 5, 11) || Entre(*this, 12, 11) || (a == 12 && PoseA(tipoPose))) &&
                   SueloAlambrada(p);
        case 12:
            return ((a == 0 && (postura == 2 || postura == 3)) || Transicion1y11(*this) ||
                    (a == 12 && PoseA(tipoPose))) &&
                   SueloEstricto(p);
        // The range 1 to 8 takes in pose 5, which PoseA would refuse.
        case 16:
            return ((a == 0 && postura >= 2 && postura <= 4) || Transicion1y11(*this) ||
                    (a == 12 && tipoPose >= 1 && tipoPose <= 8)) &&
                   SueloEstricto(p);
        case 17:
            return ((a == 0 && postura >= 2 && postura <= 4) || Transicion1y11(*this) ||
                    (a == 12 && PoseA(tipoPose))) &&
                   SueloAlambrada(p);
        case 18:
        case 19: return (a == 0 || (a == 12 && PoseA(tipoPose))) && SueloEstricto(p);
        case 25:
        case 27:
        case 38:
        case 40: return a == 0 && postura == 2 && SueloEstricto(p);
        case 26: return a == 0 && (postura == 2 || postura == 3) && SueloEstricto(p);
        // Poses 3 and 4, set by codes 18 and 19, are missing here, so 29 cannot be reached from
        // them directly.
        case 29:
            return ((a == 0 && postura >= 2 && postura <= 4) ||
                    (a == 12 && (tipoPose == 1 || tipoPose == 2 || tipoPose == 6 || tipoPose == 7 || tipoPose == 8))) &&
                   SueloEstricto(p);
        default: return false;
    }
}

intptr_t MotorPeaton::CambiaEstadoBicho1(const ArgsMotor&) {
    if (desactivado) return 0;
    abortoPendiente = 0;
    // The test must see the activity of the running change, so it comes before the commit below
    // replaces it.
    if (!PuedeEstadoBicho(1)) {
        Abortar();
        return 0;
    }
    if (dueno) dueno->ClearPuntoMirada();
    // A change in progress is finished on the spot so the next starts from its target. With
    // estadoFisico 1 and estadoBicho 11, this commits 11 and the following call then looks up the
    // transition from 11 to 1.
    if (actividad == 11) CambiaEstadoBicho();
    if (!IniciaCambioEstadoBicho(1)) MarcaTerminado();
    peticionAnim.Aplica();
    return 0;
}

intptr_t MotorPeaton::CambiaEstadoBicho11(const ArgsMotor&) {
    if (desactivado) return 0;
    abortoPendiente = 0;
    if (!PuedeEstadoBicho(11)) {
        Abortar();
        return 0;
    }
    if (dueno) dueno->ClearPuntoMirada();
    if (actividad == 11) CambiaEstadoBicho();
    if (!IniciaCambioEstadoBicho(11)) MarcaTerminado();
    peticionAnim.Aplica();
    return 0;
}

void MotorPeaton::CambiaEstadoBicho27(int32_t carga) {
    if (desactivado) return;
    abortoPendiente = 0;
    // Repeats the condition of case 27 in PuedeEstadoBichoEn, so a running transition is refused
    // here rather than committed.
    if (actividad != 0 || postura != 2 || !SueloEstricto(dueno ? dueno->poligono : nullptr)) return Abortar();
    varianteCarga = carga;
    if (!IniciaCambioEstadoBicho(27)) MarcaTerminado();
    peticionAnim.Aplica();
}

// A row outside the table is ignored without aborting. While tipoMotor is 6 the row is just stored
// and no state change starts.
void MotorPeaton::IniciaTransporte(Bicho*, int32_t modo) {
    if (modo < 0 || modo >= TablaPosturaCarga::kNumFilas) return;
    if (dueno && dueno->tipoMotor == 6) {
        varianteCarga = modo;
        return;
    }
    CambiaEstadoBicho27(modo);
}

void MotorPeaton::CambiaEstadoFisico(int32_t codigo, Bicho* objeto) {
    if (desactivado) return;
    abortoPendiente = 0;
    TerminaTransicion();
    if (!PuedeEstadoBicho(codigo)) return Abortar();
    if (dueno) dueno->ClearPuntoMirada();
    switch (codigo) {
        case 1:
            if (actividad == 11) CambiaEstadoBicho();
            if (!IniciaCambioEstadoBicho(1)) MarcaTerminado();
            break;
        // Code 5 does not go through IniciaCambioEstadoBicho; the action is handed to
        // AccionEnPoligono at the owner's own position.
        case 5:
            if (dueno && dueno->poligono && (dueno->poligono->tipoSuelo == 2 || dueno->poligono->tipoSuelo == 3))
                AccionEnPoligono(dueno->pos, dueno->poligono);
            break;
        case 7:
        case 33:
        case 34:
        case 39:
            estadoFisico = codigo;
            SetEstadoReposo();
            MarcaTerminado();
            break;
        default:
            // The running change is committed before the attach below, because that commit may
            // detach the dummy of the state it leaves.
            if (actividad == 11) CambiaEstadoBicho();
            if (objeto && dueno && TablaEstadosBicho::Get().GetEntrada(codigo).enganchaDummy)
                AttachDummy(dueno, objeto);
            if (!IniciaCambioEstadoBicho(codigo)) MarcaTerminado();
            break;
    }
    peticionAnim.Aplica();
}

// Keeps estadoFisico, estadoBicho and tipoMotor in agreement, without touching activity, filter or
// measures. The facade code uses it for states it sets up itself.
void MotorPeaton::FijaEstadoFisico(int32_t codigo) {
    estadoFisico = estadoBicho = codigo;
    if (dueno) dueno->tipoMotor = uint32_t(codigo);
}

// Takes the state without its transition animation: the start and the commit of the change run
// back to back.
void MotorPeaton::PonEstadoFisico(int32_t codigo) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!PuedeEstadoBicho(codigo)) return Abortar();
    estadoBicho = codigo;
    EntraActividad11();
    CambiaEstadoBicho();
    peticionAnim.Aplica();
}

intptr_t MotorPeaton::SetPostura(const ArgsMotor& a) {
    // Values outside 0 to 6, or a call before cargado is set, change nothing.
    if (cargado && a.v[0] >= 0 && a.v[0] < 7) variacionAndar = uint8_t(a.v[0]);
    return 0;
}

namespace {

PoligonoSuelo* PoligonoEn(const Bicho* b, const float* punto, int32_t sector) {
    (void)sector;
    // The search covers the sector of the owner's current polygon, so an owner without a polygon
    // finds nothing.
    const Sector* s = b && b->poligono ? b->poligono->GetSector() : nullptr;
    return s && punto ? s->FindPoligonoZ(punto[0], punto[1], punto[2]) : nullptr;
}

} // namespace

// Moves the owner to the point and puts it in state 1 in one call. Only the floor is tested, not
// the current activity, so this works from activities that PuedeEstadoBicho would refuse.
void MotorPeaton::PonerEstadoBicho1En(const float* punto, int32_t sector) {
    if (desactivado) return;
    abortoPendiente = 0;
    PoligonoSuelo* p = PoligonoEn(dueno, punto, sector);
    if (!p || !SueloEstricto(p)) return Abortar();
    pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = punto[2];
    pasoMov.poligono = p;
    // The owner needs no null test here, since PoligonoEn finds no polygon without one.
    pasoMov.angulo = dueno->angulo;
    pasoMov.velocidadGiro = 0;
    AplicaPosicionYAngulo();
    estadoBicho = 1;
    EntraActividad11();
    CambiaEstadoBicho();
    peticionAnim.Aplica();
    MarcaTerminado();
}

// Counterpart for state 11: the floor test is the looser SueloAlambrada, and the step's dx and dy
// are zeroed while its angle is left alone.
void MotorPeaton::PonerEstadoBicho11En(const float* punto, int32_t sector) {
    if (desactivado) return;
    abortoPendiente = 0;
    PoligonoSuelo* p = PoligonoEn(dueno, punto, sector);
    if (!p || !SueloAlambrada(p)) return Abortar();
    pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = punto[2];
    pasoMov.poligono = p;
    pasoMov.dx = pasoMov.dy = 0;
    AplicaPosicionDestino();
    estadoBicho = 11;
    EntraActividad11();
    CambiaEstadoBicho();
    peticionAnim.Aplica();
    MarcaTerminado();
}
