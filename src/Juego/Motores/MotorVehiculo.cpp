// The rules the vehicle motors share, on land and on water.
#include "Juego/Motores/MotorVehiculo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// Headings closer than this count as equal, both for a turn on the spot and for going straight at
// a target.
constexpr uint32_t kDosGradosVehiculo = 2 * kUnGrado;

} // namespace

// Either of the two flag bits rules a polygon out even when it is walkable water; a null polygon
// is refused too.
bool FiltroAguaZodiac(const PoligonoSuelo* p) {
    return p && (p->flags & PoligonoSuelo::kTransitable) && p->tipoSuelo >= 2 && p->tipoSuelo <= 4 &&
           !(p->flags & (0x20000u | 0x20000000u));
}

// A second pause is ignored, because storing the paused state as the one to return to would leave
// Reanudar nowhere to go. The state is assigned directly, so the pause does not run the
// transitions of SetEstadoMov.
void MotorVehiculo::Pausar() {
    if (Desactivado() || estadoMov == estados.pausado) return;
    estadoGuardado = estadoMov;
    estadoMov = estados.pausado;
}

void MotorVehiculo::Reanudar() {
    if (estadoMov == estados.pausado) estadoMov = estadoGuardado;
}

void MotorVehiculo::GetVectorAvance(float* salida) {
    if (salida) VectorAvanceVehiculo(dueno, GetVelocidadMax(), salida);
}

void MotorVehiculo::RecibeEmpujeDe(Bicho* b, float fuerza) {
    if (b) RecibeEmpuje(EmpujeDeBicho(b, fuerza));
}

void MotorVehiculo::AplicaGiro(PasoMotor* p) {
    if (!p || !dueno) return;
    velGiroActual = p->velocidadGiro;
    dueno->angulo = p->angulo;
    dueno->flagsEstado |= kMovidoVehiculo;
}

void MotorVehiculo::AplicaPaso(PasoMotor* p) {
    if (!p || !dueno) return;
    ultimoDesp[0] = p->dx, ultimoDesp[1] = p->dy;
    MueveDuenoAlPaso(dueno, *p);
}

bool MotorVehiculo::TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) {
    return p && ColisionVehiculoBicho(dueno, *p, e, pos, angulo);
}

bool MotorVehiculo::TestColisionCon(PasoMotor* p, Bicho* e) { return e && TestColisionBicho(p, e, e->pos, e->angulo); }

// First tries to slide along the obstacle and takes the slid step only if it meets no body and
// fits the map. A null roce means no scraping sound, and cuentaAtras keeps the sounds apart.
void MotorVehiculo::ManejaBloqueo(const RoceVehiculo* roce, bool paraGiro) {
    if (DeslizaPaso(&paso)) {
        // Measured while the owner still stands at its old place, so it is the length of the
        // slide.
        const float d = Dist3Motor(dueno->pos, paso.pos);
        if (roce && cuentaAtras <= 0 && d > roce->deslizado) {
            SuenaRozamiento(dueno, d);
            cuentaAtras = roce->pausaDeslizado;
        }
        if (!TestChoqueBichos(&paso) && TestPasoMapa(&paso)) {
            TomaPaso();
            AplicaGiro(&paso);
            return;
        }
    } else if (roce) {
        const float d = Dist3Motor(posAnterior, roce->hastaDueno ? dueno->pos : posActual);
        if (cuentaAtras <= 0 && d > roce->bloqueado) {
            SuenaRozamiento(dueno, d);
            cuentaAtras = roce->pausaBloqueado;
        }
    }
    // Under direct keys a block is not a failure: the vehicle keeps its heading, loses its
    // movement and stays in the same state. Any other movement ends as failed.
    if (estadoMov == estados.directo) {
        rumboObjetivo = dueno->angulo;
        ultimoDesp[0] = ultimoDesp[1] = 0;
        paso.dx = paso.dy = 0;
        if (paraGiro) velGiroActual = 0;
    } else {
        SetEstadoMov(estados.fallido);
    }
}

void MotorVehiculoTierra::SetDestinoVehiculo(const float* punto, float v, int) {
    SetModoVelocidad(v);
    IrAPunto(punto);
}

void MotorVehiculoTierra::Stop() {
    if (Desactivado()) return;
    SetEstadoMov(INACTIVO);
    // Written after SetEstadoMov so that it has the last word; Parar differs only in ending as
    // inactive instead of done.
    estado = ESTADO_HECHO;
}

void MotorVehiculoTierra::Parar() {
    if (Desactivado()) return;
    SetEstadoMov(INACTIVO);
    estado = ESTADO_INACTIVO;
}

void MotorVehiculoTierra::Desactivar() {
    if (Desactivado()) return;
    flags |= kDesactivado;
    SetEstadoMov(DESACTIVADO);
}

// With comprueba the place must fit the map and touch no body; on refusal the owner stays put and
// the state becomes failed. Without it both tests are skipped.
bool MotorVehiculoTierra::SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) {
    if (Desactivado() || !dueno || !punto) return false;
    pasoAnterior = paso;
    paso.poligono = pol;
    std::memcpy(paso.pos, punto, sizeof paso.pos);
    paso.angulo = angulo;
    if (!comprueba || (TestPasoMapa(&paso) && !TestColisionBichos(&paso))) {
        SetEstadoMov(estados.llegado);
        movido = 1;
        const float p[3] = {punto[0], punto[1], punto[2]};
        dueno->SetPosicionPoligono(p, pol, angulo);
        return true;
    }
    SetEstadoMov(estados.fallido);
    return false;
}

void MotorVehiculoTierra::GirarA(uint32_t angulo) {
    if (Desactivado() || !dueno) return;
    if (DifAngulo(angulo, dueno->angulo) > kDosGradosVehiculo) {
        rumboObjetivo = angulo;
        std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
        paso.poligono = dueno->poligono;
        SetEstadoMov(estados.girando);
    } else {
        SetEstadoMov(estados.llegado);
    }
}

bool MotorVehiculoTierra::TestAndClearFlag10() {
    const bool estaba = Motor::TestAndClearFlag10();
    controlDirecto = 0;
    return estaba;
}

float MotorVehiculoTierra::GetVelocidad() {
    return std::sqrt(ultimoDesp[0] * ultimoDesp[0] + ultimoDesp[1] * ultimoDesp[1]);
}

// Under direct control this is the speed of the current gear, or 0 with nobody driving; otherwise
// it is the ordered speed.
float MotorVehiculoTierra::GetVelocidadMax() {
    if (!controlDirecto) return velocidad;
    return conducido ? VelocidadMarcha() : 0.0f;
}

// Pushes add up along the vehicle's heading and are counted, so RecogeEmpujes can average them
// later.
void MotorVehiculoTierra::RecibeEmpuje(const EmpujeMotor& e) {
    if (Desactivado() || !dueno) return;
    numEmpujes++;
    SumaEmpujeEje(dueno->angulo, e, sumaEmpuje);
    suavizado = 0;
    SetEstadoMov(EMPUJADO);
}

// Clears only the push totals. The last displacement stays, so GetVelocidad still reports the
// movement made.
void MotorVehiculoTierra::ResetVelocidad() {
    sumaEmpuje[0] = sumaEmpuje[1] = 0;
    numEmpujes = 0;
    palabraLibre = 0;
}

// Returns true when it has dealt with the step. Once no push is counted, the pushed state gives
// way to frenando, which lasts until the last applied step is shorter than 0.01.
bool MotorVehiculoTierra::TomaPasoEmpuje(int32_t frenando) {
    if (estadoMov == EMPUJADO) {
        if (numEmpujes == 0) SetEstadoMov(frenando);
        AplicaPaso(&paso);
        suavizado = 1;
        return true;
    }
    if (estadoMov != frenando) return false;
    if (GetVelocidad() < 0.01f) {
        SetEstadoMov(INACTIVO);
        suavizado = 0;
    }
    AplicaPaso(&paso);
    AplicaGiro(&paso);
    return true;
}

// A vehicle steering toward its target may first draw away, so growing distance is a failure only
// after it has once shrunk. With squares 100, 110, 90, 95, the 110 is tolerated, 90 starts the
// approach and 95 fails, unless the heading is by then within two degrees and the vehicle goes
// straight. Below 4, two units, it has arrived.
void MotorVehiculoTierra::EvaluaAcercamiento(int32_t recto, uint8_t& acercandose, float& ultima) {
    const float dx = paso.pos[0] - objetivo[0], dy = paso.pos[1] - objetivo[1];
    const float d2 = dx * dx + dy * dy;
    if (d2 < 4) {
        SetEstadoMov(estados.llegado);
        return;
    }
    if (acercandose) {
        uint32_t meta = RumboDe(objetivo[0] - paso.pos[0], objetivo[1] - paso.pos[1]);
        // In reverse the tail must point at the target, so half a turn is added: a bearing of 30
        // degrees asks for a heading of 210.
        if (velocidad < 0) meta += 0x80000000u;
        if (DifAngulo(meta, paso.angulo) <= kDosGradosVehiculo)
            SetEstadoMov(recto);
        else if (d2 > ultima)
            SetEstadoMov(estados.fallido);
    } else if (d2 < ultima) {
        acercandose = 1;
    }
    ultima = d2;
}

// transferLibre lets one transfer through and then shuts until a call finds none pending; without
// it a vehicle that arrives on another transfer could be sent on again at once.
void MotorVehiculoTierra::TomaTransferPendiente() {
    if (!transferPendiente) {
        transferLibre = 1;
    } else if (transferLibre) {
        transferLibre = 0;
        TomaAutoTransfer(*this, paso, transferPendiente);
    }
}

void MotorVehiculoAgua::SetModoVelocidad(float v) {
    // Written as a negation so that a value that is not a number also falls to the lower limit.
    // With velMax 10, 15 becomes 10 and -20 becomes -10.
    if (!(v >= -velMax)) v = -velMax;
    if (v > velMax) v = velMax;
    velocidad = v;
}

void MotorVehiculoAgua::SetDestinoVehiculo(const float* punto, float v, int) {
    // Checked before the speed is stored, so a deactivated vehicle keeps its old speed.
    if (Desactivado()) return;
    SetModoVelocidad(v);
    IrAPunto(punto);
}

// Also clears the turn and the turn key, which Parar leaves as they are.
void MotorVehiculoAgua::Stop() {
    if (Desactivado()) return;
    ultimoDesp[0] = ultimoDesp[1] = 0;
    teclaGiro = 0;
    paso.velocidadGiro = 0;
    velGiroActual = 0;
    SetEstadoMov(INACTIVO);
    estado = ESTADO_HECHO;
}

void MotorVehiculoAgua::Parar() {
    if (Desactivado()) return;
    ultimoDesp[0] = ultimoDesp[1] = 0;
    SetEstadoMov(INACTIVO);
    estado = ESTADO_INACTIVO;
}

void MotorVehiculoAgua::Desactivar() {
    if (Desactivado()) return;
    flags |= kDesactivado;
    SetEstadoMov(DESACTIVADO);
    estado = ESTADO_HECHO;
}

bool MotorVehiculoAgua::TestAndClearFlag10() {
    if (Desactivado()) return false;
    const bool estaba = Motor::TestAndClearFlag10();
    controlDirecto = 0;
    return estaba;
}

void MotorVehiculoAgua::ResetVelocidad() {
    sumaEmpuje[0] = sumaEmpuje[1] = 0;
    numEmpujes = 0;
    palabrasLibres[2] = 0;
}

// Runs only after a load and rebuilds the step from the owner. The previous step is made equal to
// it, so nothing compares against a place from before the load.
void MotorVehiculoAgua::Resincroniza() {
    if (!cargado || !dueno) return;
    dueno->tipoMotor = EsSueloAgua(dueno->poligono) ? 5 : 1;
    if (!ColocaPasoEnDueno(dueno, paso)) return;
    velGiroActual = 0;
    pasoAnterior = paso;
}

bool MotorVehiculoAgua::TestPasoMapa(PasoMotor* p) {
    if (!p || !p->poligono) return false;
    // With a volume the whole hull must fit on allowed water; without one only the polygon under
    // the point is judged.
    if (dueno && dueno->volumen) return TestVolumenMapa(dueno->volumen, p->pos, p->poligono, p->angulo);
    return FiltroAguaZodiac(p->poligono);
}

bool MotorVehiculoAgua::TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) {
    return VolColision::TestMapa(
        v, pos, pol, angulo, [](PoligonoSuelo* q) { return FiltroAguaZodiac(q); }, 1.0f, 0);
}

bool MotorVehiculoAgua::IsPoligonoTransitable(PoligonoSuelo* p) { return FiltroAguaZodiac(p); }

void MotorVehiculoAgua::TomaTransferPendiente() {
    if (transferLibre && transferPendiente) {
        TomaAutoTransfer(*this, paso, transferPendiente);
        transferLibre = 0;
    }
    if (!transferPendiente) transferLibre = 1;
}

// Tags missing from the node, or a null node, take the defaults of the vehicle. Angular values are
// given in degrees and stored in motor angle units. A base failure releases the motor and returns
// 1.
int MotorVehiculo::InitVehiculo(NodoMsb* nodo, Bicho* b, const DefectosMotor& d) {
    if (Motor::Init(nodo, b)) {
        Release();
        return 1;
    }
    limiteAltura1 = d.limiteAltura1;
    limiteAltura2 = d.limiteAltura2;
    auto lee = [nodo](const char* clave, float defecto) { return nodo ? nodo->GetFloatTag(clave, defecto) : defecto; };
    velAngularMax = GradosAAnguloMotor(double(lee("VELANGULARMAX", d.velAngularMax)));
    acelAngular = GradosAAnguloMotor(double(lee("ACELANGULAR", d.acelAngular)));
    velMax = lee("VELMAX", d.velMax);
    acel = lee("ACEL", d.acel);
    return 0;
}

// Only a vehicle at rest changes to the pushed state here. The average of three pushes adding up
// to (6, 3) is (2, 1); the count is not cleared, so a second averaging before ResetVelocidad would
// divide again.
void MotorVehiculo::RecogeEmpujes(bool promedia) {
    if (numEmpujes == 0) return;
    if (!(flags & kActivo) && !Desactivado()) SetEstadoMov(EMPUJADO);
    if (!promedia) return;
    sumaEmpuje[0] /= float(numEmpujes);
    sumaEmpuje[1] /= float(numEmpujes);
}

bool MotorVehiculo::SerializaPasos(int grabar, StreamGrabacion* s) {
    if (s->HayError() || paso.Serializa(grabar, s) || pasoAnterior.Serializa(grabar, s)) return true;
    for (uint32_t* v : {&rumboObjetivo, &velAngularMax, &velGiroDeseada, &velGiroActual, &acelAngular})
        s->SerializaUint32(grabar, *v);
    return false;
}

// Returns nothing: an error stays in the stream and is found by the next HayError. The three
// filler bytes round the flag up to four.
void MotorVehiculo::SerializaEmpujes(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, suavizado);
    uint8_t relleno[3] = {};
    s->Serializa(grabar, relleno, 3);
    s->SerializaFloat(grabar, sumaEmpuje[0]);
    s->SerializaFloat(grabar, sumaEmpuje[1]);
    s->SerializaUint32(grabar, numEmpujes);
}

bool MotorVehiculo::SerializaTransfer(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, movido);
    s->SerializaUint8(grabar, movido2);
    if (s->HayError() || SerializaRefSectorImpl(grabar, transferPendiente, s)) return true;
    s->SerializaUint8(grabar, transferLibre);
    return s->HayError();
}

// Relies on fallido being the highest state number: for wheels 10 passes and 11 does not. A saved
// state equal to paused is refused because Pausar cannot produce it.
bool MotorVehiculo::EstadosImposibles() const {
    return estadoMov < INACTIVO || estadoMov > estados.fallido || estadoGuardado < INACTIVO ||
           estadoGuardado > estados.fallido || estadoGuardado == estados.pausado;
}
