// The rail motor: placing on an edge, switching edges at a junction, running to a parameter, the
// slide of a disabled vehicle and the saved form.
#include "Juego/Motores/MotorRailes.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/CurvaManiobra.h"
#include "Juego/Caminos/TramoRed.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/SecuenciaMotor.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Gives null while there is no world; the planning calls below take their sector table from here.
const TablaSectores* SectoresRailes() { return g_Mundo ? g_Mundo->GetTablaSectores() : nullptr; }

// An edge as its identifier and the index of its graph in the world's list; -1 for none. On load
// an edge that names nothing in a known graph fails.
int SerializaTramoRailes(int grabar, TramoRed*& tramo, StreamGrabacion* s) {
    const ListaGrafosManiobras* lista = g_Mundo ? g_Mundo->GetGrafosManiobras() : nullptr;
    int32_t id = -1, grafo = -1;
    // The graph is identified through the edge's first node. If that graph is not in the world's
    // list, both numbers stay -1 and the edge is saved as none. An edge with id 12 in the third
    // graph is written as 12 and 2.
    if (grabar && tramo && tramo->nodo0 && lista) {
        for (int32_t i = 0; i < lista->GetNumGrafos(); i++)
            if (lista->GetGrafo(i) == tramo->nodo0->GetGrafo()) grafo = i;
        if (grafo >= 0) id = tramo->id;
    }
    s->SerializaInt32(grabar, id);
    s->SerializaInt32(grabar, grafo);
    // Saving ends here with the edge untouched. On load a stream error also returns here, before
    // the pointer is replaced.
    if (grabar || s->HayError()) return s->HayError() ? 1 : 0;
    tramo = nullptr;
    if (grafo == -1) return 0;
    const GrafoManiobras* g = lista ? lista->GetGrafo(grafo) : nullptr;
    tramo = g ? g->FindArista(id) : nullptr;
    if (!tramo) {
        s->MarcaError("saved rail edge in no manoeuvre graph");
        return 1;
    }
    return 0;
}

int SerializaColocacionRailes(int grabar, MotorRailes::Colocacion& c, StreamGrabacion* s) {
    if (SerializaTramoRailes(grabar, c.tramo, s)) return 1;
    s->SerializaFloat(grabar, c.t);
    s->SerializaUint8(grabar, c.direccion);
    if (s->HayError()) return 1;
    // The range test is written as a negation so that a NaN parameter, for which both comparisons
    // are false, is rejected too.
    if (!grabar && (c.direccion > 1 || !(c.t >= 0 && c.t <= 1))) {
        s->MarcaError("saved rail placement out of range");
        return 1;
    }
    return 0;
}

} // namespace

// Puts every field it touches in the rest state. Init and loading both begin with it, so an edge
// pointer or pending state from earlier use cannot survive; tramoSiguiente matters most, as it is
// not saved itself but looked up again from idSiguiente.
void MotorRailes::Limpia() {
    estadoMov = estadoPendiente = estadoGuardado = INACTIVO;
    colocacion = colocacionDueno = Colocacion{};
    paso = pasoAnterior = PasoMotor{};
    vectorDesliz[0] = vectorDesliz[1] = 0;
    cambioDesliz = velDesliz = velDeseada = 0;
    haciaAdelante = 0;
    velAngularMax = kUnGrado;
    tObjetivo = 0;
    idSiguiente = -1;
    direccionSiguiente = entraPorInicio = 0;
    tramoSiguiente = nullptr;
    idCruce = 0;
    byteLibre = pendiente = movido = 0;
    velActual = 0.1f;
    velMedia = 0;
}

// Clears only the motion of the step. Position, floor and heading stay, because IrAParametro and
// CambiaATramo start from them after the motor has come to rest.
void MotorRailes::LimpiaPaso() {
    paso.velocidadGiro = 0;
    paso.velocidad = 0;
    paso.dx = paso.dy = 0;
}

// Keeps three things in agreement: the motion state, the general motor state and the kActivo flag
// that Tick checks before moving anything. INACTIVO, LLEGADO and FALLIDO also wipe the wanted
// speed and the step's motion, so whatever still needs those values must run before the change.
void MotorRailes::SetEstadoMov(int32_t nuevo) {
    estadoMov = nuevo;
    switch (nuevo) {
        case INACTIVO:
            velDeseada = 0;
            LimpiaPaso();
            estado = ESTADO_INACTIVO;
            flags &= ~kActivo;
            break;
        case DESACTIVADO:
            estado = ESTADO_HECHO;
            flags &= ~kActivo;
            break;
        case CAMBIANDO:
        case HACIA_POSICION:
        case DESLIZANDO:
            estado = ESTADO_EN_CURSO;
            flags |= kActivo;
            break;
        case LLEGADO:
            velDeseada = 0;
            LimpiaPaso();
            estado = ESTADO_HECHO;
            flags &= ~kActivo;
            break;
        case FALLIDO:
            velDeseada = 0;
            LimpiaPaso();
            estado = ESTADO_FALLIDO;
            flags &= ~kActivo;
            break;
        default: break;
    }
}

int MotorRailes::Init(NodoMsb* nodo, Bicho* b) {
    Limpia();
    if (!nodo || Motor::Init(nodo, b)) {
        Release();
        return 1;
    }
    tipoMotor = kTipoRailes;
    limiteAltura1 = 15.0f;
    limiteAltura2 = 20.0f;
    // Replaces the one-degree default set by Limpia. The tag is in degrees and is converted to
    // motor angle units, the units of the heading difference it is compared with in AvanzaRail.
    velAngularMax = GradosAAnguloMotor(double(nodo->GetFloatTag("VELANGULARMAX", 1)));
    if (nodo->GetIntTag("ATROPELLA_SIEMPRE", 0) == 1) atropellaSiempre = 1;
    SetEstadoMov(INACTIVO);
    return 0;
}

// Tick reads these owner fields back into colocacionDueno before each step and returns to them if
// the step fails. A new placement that is not copied here would therefore be lost at the next
// failed step.
void MotorRailes::CopiaADueno() {
    if (!dueno) return;
    dueno->tramoRed = colocacion.tramo;
    dueno->paramRed = colocacion.t;
    dueno->direccionRed = colocacion.direccion;
}

void MotorRailes::ResuelveReferencias() {
    if (cargado && colocacion.tramo) CopiaADueno();
}

// ---- orders ----

intptr_t MotorRailes::SetRutaRail(const ArgsMotor& a) {
    // The argument words hold the edge pointer, the bits of the float parameter and the direction,
    // where any nonzero word counts as 1.
    ColocaEnTramo(reinterpret_cast<TramoRed*>(a.v[0]), SecuenciaMotor::FloatDePalabra(a.v[1]), uint8_t(a.v[2] ? 1 : 0));
    return 0;
}

intptr_t MotorRailes::SetRutaRailDesdePunto(const ArgsMotor& a) {
    ColocaDesdePunto(reinterpret_cast<const float*>(a.v[0]), reinterpret_cast<PoligonoSuelo*>(a.v[1]),
                     uint32_t(a.v[2]));
    return 0;
}

intptr_t MotorRailes::IrAPosicionRuta(const ArgsMotor& a) {
    IrAParametro(SecuenciaMotor::FloatDePalabra(a.v[0]), SecuenciaMotor::FloatDePalabra(a.v[1]));
    return 0;
}

intptr_t MotorRailes::CambiaRail(const ArgsMotor& a) {
    // The order's words come as edge id, junction, speed, while CambiaATramo takes the junction
    // first.
    CambiaATramo(reinterpret_cast<NodoManiobras*>(a.v[1]), int32_t(a.v[0]), SecuenciaMotor::FloatDePalabra(a.v[2]));
    return 0;
}

// Places the owner at rest on an edge, with t running from 0 to 1 along it. The pose is planned
// and tested against other bodies before the owner is moved, so a failure sets FALLIDO without
// this method moving the owner.
void MotorRailes::ColocaEnTramo(TramoRed* tramo, float t, uint8_t direccion) {
    if (Desactivado()) return;
    if (!dueno || !tramo || !tramo->nodo0 || !tramo->nodo1 || !(t >= 0 && t <= 1)) {
        SetEstadoMov(FALLIDO);
        return;
    }
    colocacion = {tramo, t, uint8_t(direccion ? 1 : 0)};
    pasoAnterior = paso;
    PoligonoSuelo* pol = nullptr;
    uint32_t rumbo = 0;
    float punto[3];
    // A nonzero result means no pose was found. The results go into locals first, so paso keeps
    // its old pose in that case.
    if (TramoRed::PlanificaManiobra(tramo, t, colocacion.direccion == 1, SectoresRailes(), punto, &pol, &rumbo)) {
        SetEstadoMov(FALLIDO);
        return;
    }
    std::memcpy(paso.pos, punto, sizeof paso.pos);
    paso.poligono = pol;
    paso.angulo = rumbo;
    LimpiaPaso();
    if (TestChoqueBichos(&paso)) {
        SetEstadoMov(FALLIDO);
        return;
    }
    AplicaPaso(&paso);
    AplicaGiro(&paso);
    CopiaADueno();
    SetEstadoMov(LLEGADO);
}

void MotorRailes::ColocaDesdePunto(const float* punto, PoligonoSuelo* poligono, uint32_t rumbo) {
    if (Desactivado()) return;
    const Sector* s = poligono ? poligono->GetSector() : nullptr;
    // The graph is that of the sector the floor polygon belongs to, so a missing polygon, sector
    // or world all end in FALLIDO through the null graph.
    const GrafoManiobras* g = s && g_Mundo ? g_Mundo->GetGrafoManiobras(s->GetIndice()) : nullptr;
    TramoRed* tramo = nullptr;
    float t = 0;
    bool alineado = false;
    if (!punto || !g || FindTramoCercano(punto, rumbo, g, &tramo, &t, &alineado, FILTRO_TRAMOS_SIN_MANIOBRA, -1)) {
        SetEstadoMov(FALLIDO);
        return;
    }
    // Direction 1 stands for a heading aligned with the edge, so the vehicle keeps roughly the way
    // it was facing.
    ColocaEnTramo(tramo, t, alineado ? 1 : 0);
}

void MotorRailes::IrAParametro(float t, float velocidad) {
    if (Desactivado()) return;
    if (!(t >= 0 && t <= 1) || !colocacion.tramo || !colocacion.tramo->nodo0 || !colocacion.tramo->nodo1) {
        SetEstadoMov(FALLIDO);
        return;
    }
    CurvaManiobra c;
    TramoRed::CreaCurva(colocacion.tramo, &c, 1.0f);
    float p[2];
    c.Evalua(t, p, nullptr);
    const float dx = p[0] - paso.pos[0], dy = p[1] - paso.pos[1];
    // Compares squared distances in the plane, from the step's position to the target point on the
    // curve. A target already within the radius counts as reached without any movement.
    if (dx * dx + dy * dy <= kRadioLlegada * kRadioLlegada) {
        SetEstadoMov(LLEGADO);
        return;
    }
    tObjetivo = t;
    // Fixes which way t runs and so which comparison ends the run. From 0.3 to 0.8 it is 1 and the
    // run ends once t >= 0.8; from 0.8 to 0.3 it is 0 and the run ends once t <= 0.3.
    haciaAdelante = t > colocacion.t ? 1 : 0;
    velDeseada = velocidad;
    double x = 1, y = 0;
    VectorRumbo(paso.angulo, x, y);
    // A first estimate along the present heading, so GetVectorVelocidad has a value before the
    // next tick. AvanzaRail then replaces it with the real displacement.
    paso.dx = float(double(velocidad) * x);
    paso.dy = float(double(velocidad) * y);
    SetEstadoMov(HACIA_POSICION);
}

void MotorRailes::CambiaATramo(NodoManiobras* cruce, int32_t id, float velocidad) {
    if (Desactivado()) return;
    TramoRed* actual = colocacion.tramo;
    TramoRed* siguiente = nullptr;
    // The junction must be one of the two ends of the current edge; otherwise no next edge is
    // looked for and the order fails below.
    if (cruce && actual && (cruce == actual->nodo0 || cruce == actual->nodo1)) {
        for (TramoRed* t : cruce->tramos)
            if (t->id == id) {
                siguiente = t;
                break;
            }
    }
    if (!siguiente || siguiente == actual || !siguiente->nodo0 || !siguiente->nodo1) {
        SetEstadoMov(FALLIDO);
        return;
    }
    tramoSiguiente = siguiente;
    idSiguiente = siguiente->id;
    idCruce = cruce->GetId();
    // These two flags describe different edges: entraPorInicio says whether the new edge is
    // entered at its first node, haciaAdelante whether the current one is left through its second.
    entraPorInicio = cruce == siguiente->nodo0 ? 1 : 0;
    haciaAdelante = cruce == actual->nodo1 ? 1 : 0;
    velDeseada = velocidad;
    double x = 1, y = 0;
    VectorRumbo(paso.angulo, x, y);
    paso.dx = float(double(velocidad) * x);
    paso.dy = float(double(velocidad) * y);
    // The sense of travel is kept across the junction: a vehicle facing the way it runs faces the
    // way it runs on the next edge too, which leaves the junction toward its far node.
    const bool deFrente = (colocacion.direccion == 1) == (haciaAdelante == 1);
    // Example: leaving through nodo1 facing forward (direccion 1, haciaAdelante 1) into an edge
    // whose nodo1 is the junction gives entraPorInicio 0 and direction 0, facing the far nodo0.
    // Had the vehicle been reversing (direccion 0), the result would be 1, so it still backs away
    // from the junction.
    direccionSiguiente = deFrente ? entraPorInicio : uint8_t(entraPorInicio ^ 1);
    SetEstadoMov(CAMBIANDO);
}

void MotorRailes::Stop() {
    if (Desactivado()) return;
    SetEstadoMov(INACTIVO);
    // Must follow SetEstadoMov, which has just set ESTADO_INACTIVO: a stopped order reports itself
    // as done.
    estado = ESTADO_HECHO;
}

void MotorRailes::Pausar() {
    if (Desactivado() || estadoMov == PAUSADO) return;
    // The state is written directly, not through SetEstadoMov, so the general state, kActivo and
    // the step survive the pause and Reanudar need only put the old state back. The early return
    // on a second call keeps PAUSADO from being stored as the state to resume.
    estadoGuardado = estadoMov;
    estadoMov = PAUSADO;
}

void MotorRailes::Reanudar() {
    if (estadoMov == PAUSADO) estadoMov = estadoGuardado;
}

void MotorRailes::Desactivar() {
    if (Desactivado()) return;
    flags |= kDesactivado;
    velDesliz = paso.velocidad;
    cambioDesliz = kFrenoDeslizamiento;
    const float d = std::sqrt(paso.dx * paso.dx + paso.dy * paso.dy);
    // Splits the speed change per tick along the direction of travel. A step of (3, 4) has length
    // 5, so the parts are 0.6 and 0.8 of kFrenoDeslizamiento. A standing vehicle has no direction,
    // and the test avoids dividing by zero.
    vectorDesliz[0] = d > 0 ? kFrenoDeslizamiento * paso.dx / d : 0.0f;
    vectorDesliz[1] = d > 0 ? kFrenoDeslizamiento * paso.dy / d : 0.0f;
    SetEstadoMov(DESLIZANDO);
}

const float* MotorRailes::GetVectorVelocidad() {
    vectorVelocidad_[0] = paso.dx;
    vectorVelocidad_[1] = paso.dy;
    return vectorVelocidad_;
}

void MotorRailes::AplicaGiro(PasoMotor* p) {
    if (!p || !dueno) return;
    dueno->angulo = p->angulo;
    dueno->flagsEstado |= kMovidoVehiculo;
}

void MotorRailes::AplicaPaso(PasoMotor* p) {
    if (!p || !dueno) return;
    MueveDuenoAlPaso(dueno, *p);
}

bool MotorRailes::TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) {
    return p && ColisionVehiculoBicho(dueno, *p, e, pos, angulo);
}

bool MotorRailes::TestColisionCon(PasoMotor* p, Bicho* e) { return e && TestColisionBicho(p, e, e->pos, e->angulo); }

// ---- the tick ----

float MotorRailes::VelocidadHacia(float deseada) const {
    // Slowing down takes effect at once; speeding up closes a fixed fraction of the gap per call.
    // Since that alone would never quite arrive, a remaining gap below kVelocidadParada jumps to
    // the wanted speed.
    if (velActual >= deseada) return deseada;
    const float v = velActual + (deseada - velActual) * kAproximacion;
    return deseada - v < kVelocidadParada ? deseada : v;
}

// Works out the next pose into paso and colocacion but does not move the owner. Tick does that
// after its collision test, and restores both from its snapshot when this returns false or the way
// is blocked.
bool MotorRailes::AvanzaRail(bool cambio) {
    TramoRed* actual = colocacion.tramo;
    TramoRed* siguiente = cambio ? tramoSiguiente : nullptr;
    if (!actual || (cambio && !siguiente)) return false;
    float t = colocacion.t, punto[3];
    bool enSiguiente = false;
    PoligonoSuelo* pol = nullptr;
    uint32_t rumbo = 0;
    // The pose one advance of v along the rails ahead.
    auto avance = [&](float v) {
        float incremento = 0;
        // Starts again from the stored placement, so a second try at a lower speed does not add to
        // the first.
        t = colocacion.t, enSiguiente = false;
        if (TramoRed::CalculaTransicion(actual, siguiente, entraPorInicio != 0, haciaAdelante != 0, v, t, enSiguiente,
                                        incremento))
            return false;
        TramoRed* tramo = cambio && enSiguiente ? siguiente : actual;
        const uint8_t direccion = cambio && enSiguiente ? direccionSiguiente : colocacion.direccion;
        return TramoRed::PlanificaManiobra(tramo, t, direccion == 1, SectoresRailes(), punto, &pol, &rumbo) == 0;
    };
    // The speed grows toward the wanted one; where the rails turn more than VELANGULARMAX in one
    // advance it drops at once to the speed that turns by VELANGULARMAX.
    float v = VelocidadHacia(velDeseada);
    if (!avance(v)) return false;
    // The unsigned difference wraps and is then read as signed, so headings on either side of zero
    // count as close: from 10 to 4294967286 is -20, a turn of 20. Widening to 64 bits keeps abs
    // defined for the lowest 32-bit value.
    const uint32_t giro = uint32_t(std::abs(int64_t(int32_t(rumbo - pasoAnterior.angulo))));
    if (giro > velAngularMax && v > kVelocidadParada) {
        // Scales in proportion: speed 6 with a turn three times the limit becomes 2. The lower
        // bound keeps the vehicle moving through the sharpest bends, where the turn may then
        // exceed the limit.
        v = std::max(kVelocidadParada, float(double(v) * double(velAngularMax) / double(giro)));
        if (!avance(v)) return false;
    }
    velActual = v;
    velMedia = (velMedia + velActual) / 2;
    // Running against the sense of travel gives a negative speed.
    const bool contra = (haciaAdelante != 0) != (colocacion.direccion == 1);
    if (cambio && enSiguiente) {
        colocacion.tramo = siguiente;
        // Replaced only after contra has been worked out, because haciaAdelante still refers to
        // the edge being left.
        colocacion.direccion = direccionSiguiente;
        // Arrival is only noted here. Tick enters the state after the step has passed the
        // collision test and been applied, so a blocked last step ends as FALLIDO instead.
        pendiente = 1;
        estadoPendiente = LLEGADO;
    } else if (!cambio && (haciaAdelante ? t >= tObjetivo : t <= tObjetivo)) {
        // An advance can overshoot: with a target of 0.8 and t at 0.83, t is set back to 0.8 and
        // the pose is planned again, so the vehicle stands exactly on the target.
        t = tObjetivo;
        pendiente = 1;
        estadoPendiente = LLEGADO;
        if (TramoRed::PlanificaManiobra(colocacion.tramo, t, colocacion.direccion == 1, SectoresRailes(), punto, &pol,
                                        &rumbo))
            return false;
    }
    colocacion.t = t;
    // Measured from the owner's pose that Tick recorded before the step, so the step holds the
    // distance really covered, not the speed asked for.
    paso.dx = punto[0] - pasoAnterior.pos[0];
    paso.dy = punto[1] - pasoAnterior.pos[1];
    const float largo = std::sqrt(paso.dx * paso.dx + paso.dy * paso.dy);
    paso.velocidad = contra ? -largo : largo;
    paso.velocidadGiro = rumbo - pasoAnterior.angulo;
    std::memcpy(paso.pos, punto, sizeof paso.pos);
    paso.poligono = pol;
    paso.angulo = rumbo;
    return true;
}

// One tick of the slide after Desactivar. It leaves the rails and runs straight over the floor
// with its heading unchanged. A step of (3, 4) with a change of -1 per tick becomes (2.4, 3.2),
// speed 4.
void MotorRailes::Desliza() {
    velDeseada += cambioDesliz;
    velDesliz += cambioDesliz;
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    paso.poligono = dueno->poligono;
    paso.velocidadGiro = 0;
    const float dx = paso.dx + vectorDesliz[0], dy = paso.dy + vectorDesliz[1];
    const Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    PoligonoSuelo* pol = nullptr;
    // The owner moves only while some speed remains after this tick's change and floor is found at
    // the new point; otherwise pol stays null and the step remains at the owner's position.
    if (cambioDesliz + paso.velocidad > 0 && s) {
        const float x = dueno->pos[0] + dx, y = dueno->pos[1] + dy;
        pol = s->FindPoligonoDesdeXY(dueno->pos[0], dueno->pos[1], x, y, dueno->poligono);
        if (pol) {
            paso.dx = dx, paso.dy = dy;
            paso.velocidad = std::sqrt(dx * dx + dy * dy);
            paso.pos[0] = x, paso.pos[1] = y;
            paso.pos[2] = pol->GetAlturaEn(x, y);
            paso.poligono = pol;
        }
    }
    // Nothing moves: the slide is over.
    if (!pol) paso.dx = paso.dy = paso.velocidad = 0;
}

void MotorRailes::Tick() {
    // A paused motor skips the base tick as well, and movido keeps its last value.
    if (estadoMov == PAUSADO) return;
    movido = 0;
    if (!(flags & kActivo) || !dueno) {
        LimpiaPaso();
        Motor::Tick();
        return;
    }
    pendiente = 0;
    // Snapshot of where the owner stands before the step. It is the base for the displacement and
    // turn in AvanzaRail and the pose to return to on failure.
    pasoAnterior.angulo = dueno->angulo;
    std::memcpy(pasoAnterior.pos, dueno->pos, sizeof pasoAnterior.pos);
    pasoAnterior.poligono = dueno->poligono;
    colocacionDueno = {dueno->tramoRed, dueno->paramRed, dueno->direccionRed};
    const int32_t enCurso = estadoMov;
    bool hayPaso = true;
    if (enCurso == CAMBIANDO || enCurso == HACIA_POSICION)
        hayPaso = AvanzaRail(enCurso == CAMBIANDO);
    else if (enCurso == DESLIZANDO)
        Desliza();
    AvanzaEstampaColision();
    // A rail that gives no step, or a step into a moving body, fails where the vehicle stood.
    if (!hayPaso || TestChoqueBichos(&paso)) {
        colocacion = colocacionDueno;
        // The snapshot refreshes only the pose, so its speeds may be older; SetEstadoMov(FALLIDO)
        // clears them straight afterwards.
        paso = pasoAnterior;
        SetEstadoMov(FALLIDO);
        Motor::Tick();
        return;
    }
    movido = 1;
    AplicaPaso(&paso);
    AplicaGiro(&paso);
    if (enCurso == DESLIZANDO) {
        // The slide ends when one more change would take its speed below zero, or when this step
        // hardly moved, as happens where no floor was found.
        if (velDesliz + cambioDesliz < 0 || paso.velocidad <= kVelocidadParada) SetEstadoMov(DESACTIVADO);
    } else {
        // Only steps along the rails update the owner's edge and parameter; a slide has no place
        // on an edge.
        CopiaADueno();
    }
    // Comes last because arriving clears the step's motion, which has been applied to the owner by
    // now.
    if (pendiente) SetEstadoMov(estadoPendiente);
    Motor::Tick();
}

// ---- save and load ----

int MotorRailes::Serializa(int grabar, StreamGrabacion* s) {
    // Every load starts from the rest state, so a record that ends early leaves no values from
    // before.
    if (!grabar) Limpia();
    if (Motor::Serializa(grabar, s)) return 1;
    // A motor that is not loaded has only the base part in the save, so reading and writing both
    // stop here.
    if (!cargado) return 0;
    auto falla = [this] {
        Release();
        return 1;
    };
    s->SerializaInt32(grabar, estadoMov);
    s->SerializaInt32(grabar, estadoPendiente);
    s->SerializaInt32(grabar, estadoGuardado);
    // The order of these calls is the order of the record, and the first failure ends the chain.
    if (s->HayError() || SerializaColocacionRailes(grabar, colocacion, s) ||
        SerializaColocacionRailes(grabar, colocacionDueno, s) || paso.Serializa(grabar, s) ||
        pasoAnterior.Serializa(grabar, s))
        return falla();
    uint8_t relleno[3] = {};
    for (float* v : {&vectorDesliz[0], &vectorDesliz[1], &cambioDesliz, &velDesliz, &velDeseada})
        s->SerializaFloat(grabar, *v);
    s->SerializaUint8(grabar, haciaAdelante);
    // Zero bytes that pad the single byte before them; loading reads and ignores them.
    s->Serializa(grabar, relleno, 3);
    s->SerializaUint32(grabar, velAngularMax);
    s->SerializaFloat(grabar, tObjetivo);
    s->SerializaInt32(grabar, idSiguiente);
    s->SerializaUint8(grabar, direccionSiguiente);
    s->SerializaUint8(grabar, entraPorInicio);
    s->SerializaInt32(grabar, idCruce);
    s->SerializaUint8(grabar, byteLibre);
    s->SerializaUint8(grabar, pendiente);
    s->SerializaUint8(grabar, movido);
    relleno[0] = 0;
    s->Serializa(grabar, relleno, 1);
    s->SerializaFloat(grabar, velActual);
    s->SerializaFloat(grabar, velMedia);
    if (s->HayError()) return falla();
    if (grabar) return 0;
    // Checks only what was loaded. A saved state of PAUSADO is refused because Reanudar would put
    // the motor straight back into the pause. The negated test on tObjetivo also refuses NaN.
    if (estadoMov < INACTIVO || estadoMov > DESLIZANDO || estadoPendiente < INACTIVO || estadoPendiente > DESLIZANDO ||
        estadoGuardado < INACTIVO || estadoGuardado > DESLIZANDO || estadoGuardado == PAUSADO || haciaAdelante > 1 ||
        direccionSiguiente > 1 || entraPorInicio > 1 || pendiente > 1 || movido > 1 ||
        !(tObjetivo >= 0 && tObjetivo <= 1)) {
        s->MarcaError("rail motor state out of range");
        return falla();
    }
    if (idSiguiente != -1) {
        // The next edge is looked up in the graph of the sector under the loaded step, so paso
        // must have been read before this. An id that cannot be found there fails the load,
        // whatever the motion state.
        const Sector* sector = paso.poligono ? paso.poligono->GetSector() : nullptr;
        const GrafoManiobras* g = sector && g_Mundo ? g_Mundo->GetGrafoManiobras(sector->GetIndice()) : nullptr;
        tramoSiguiente = g ? g->FindArista(idSiguiente) : nullptr;
        if (!tramoSiguiente) {
            s->MarcaError("saved next rail edge not in the network");
            return falla();
        }
    }
    return 0;
}
