// The lift behaviour.
#include "Juego/Comportamientos/ComporAscensor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporAsiento.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/MotorPuntos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Runs a lift that travels between the stops of a point-route motor and carries passengers. Init
// reads the speeds and builds the hit receiver and the passenger part, SetBicho links them to the
// owner, and PostInit then looks at the route to see whether it crosses scenarios. Messages ask
// for a trip up or down, and Update publishes in datos whether the lift is moving and which ways
// it can go. The listo flag opens most of this and is cleared by destruction or release, while the
// rest check keeps running.
constexpr uint32_t kListasMorirAscensor = 5;
constexpr uint32_t kFlagFueraJuegoAscensor = 0x1;

} // namespace

ComporAscensor::~ComporAscensor() {
    // Must come first, as the owner may still point to datos, which is destroyed with this object.
    SueltaTipo();
    ComporAscensor::Libera();
    DestroyBase();
}

// Leaves both pointers null, so it can run again on a lift that is already empty.
void ComporAscensor::LiberaPartes() {
    receptor.reset();
    if (pasajeros) pasajeros->Release();
    pasajeros.reset();
}

void ComporAscensor::Libera() {
    LiberaPartes();
    listo = 0;
    Compor::Libera();
}

// Returns the fields to their starting values before Init reads parameters or a load fills them.
void ComporAscensor::Limpia() {
    LiberaPartes();
    velSubida = velBajada = 0;
    datos.moviendose = datos.puedeSubir = datos.puedeBajar = 0;
    std::memset(ultimaPos, 0, sizeof ultimaPos);
    ultimoAngulo = 0;
    listo = retardoReposo = reposoAnterior = estropeado = interescenarios = 0;
    cuentaReposo = 0;
    tipoReceptor = 0;
}

// Returns 0 when the lift is ready and 1 otherwise. The first failure names itself in error, which
// is printed before everything built so far is released.
int ComporAscensor::Init(NodoMsb* p) {
    Libera();
    Limpia();
    Compor::Init(p);
    const char* error = nullptr;
    if (!p) {
        error = "its description";
    } else {
        estropeado = p->GetBoolTag("ESTROPEADO", false) ? 1 : 0;
        const NodoMsb* vel = p->FindTag("VEL");
        if (!vel) {
            error = "VEL";
        } else {
            velSubida = vel->GetFloatTag("SUBIDA", 0);
            velBajada = vel->GetFloatTag("BAJADA", 0);
            char texto[101] = {};
            p->GetCadenaTag("TIPO_RECEPCION_IMPACTO", texto, sizeof texto, "");
            // The receiver's class is chosen by the text in the description. Its model number is
            // kept in tipoReceptor so that a load can create the same kind.
            receptor = CreaReceptorImpactos(texto);
            if (!receptor || receptor->Init(p->FindTag("RECEPTOR_IMPACTOS")) != 0)
                error = "RECEPTOR_IMPACTOS";
            else
                tipoReceptor = receptor->modelo;
        }
        if (!error) {
            pasajeros = std::make_unique<PasajerosVehiculo>();
            if (pasajeros->Init(p->FindTag("GESTOR_PASAJEROS")) != 0) error = "GESTOR_PASAJEROS";
        }
    }
    if (error) {
        std::fprintf(stderr, "ComporAscensor: missing or bad %s\n", error);
        Libera();
        return 1;
    }
    listo = 1;
    return 0;
}

int ComporAscensor::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno) != 0) return 1;
    // PostInit may replace this code with kTipoInterescenarios, so it has to run after SetBicho.
    dueno->tipo = kTipo;
    dueno->datosTipo = &datos;
    dueno->tipoTraza = 2;
    dueno->valorTraza = 1;
    datos.SetPropietario(dueno);
    if (receptor && receptor->SetValor(dueno) != 0) return 1;
    if (pasajeros && pasajeros->SetVehiculo(dueno) != 0) return 1;
    return 0;
}

void ComporAscensor::SueltaTipo() {
    // Clears the owner only if it still points to this lift's data.
    if (bicho && bicho->datosTipo == &datos) {
        bicho->tipo = TPB_NULO;
        bicho->datosTipo = nullptr;
    }
}

void ComporAscensor::QuitaBicho() {
    if (bicho) {
        bicho->tipo = TPB_NULO;
        bicho->datosTipo = nullptr;
    }
    Compor::QuitaBicho();
    if (pasajeros) pasajeros->ClearVehiculo();
    if (receptor) receptor->ClearValor();
}

MotorPuntos* ComporAscensor::MotorParadas() const {
    // The type code is tested before the cast, so a lift with another motor, or with none, gets
    // null and its callers do nothing.
    if (!bicho || !bicho->motor || bicho->motor->tipoMotor != MotorPuntos::kTipoMotor) return nullptr;
    return dynamic_cast<MotorPuntos*>(bicho->motor);
}

void ComporAscensor::PostInit() {
    interescenarios = 0;
    MotorPuntos* m = MotorParadas();
    const PuntoMotorPuntos* primero = m ? m->GetPunto(0) : nullptr;
    if (!bicho || !primero) return;
    // Compares the scenario of each later stop with that of the first. For stops in scenarios 3, 3
    // and 5, the third differs, the type changes and the loop condition ends the search.
    for (int32_t i = 1; i < m->GetNumPuntos() && bicho->tipo == kTipo; i++) {
        const PuntoMotorPuntos* p = m->GetPunto(i);
        if (p && p->escenario != primero->escenario) {
            bicho->tipo = kTipoInterescenarios;
            interescenarios = 1;
        }
    }
}

// Gives the index of the next stop in the wanted direction, or -1 when there is none.
int32_t ComporAscensor::FindSiguienteParada(bool subir) const {
    MotorPuntos* m = MotorParadas();
    if (!m) return -1;
    const int32_t n = m->GetNumPuntos();
    // Rounds to the nearest point: 1.6 gives 2, so the search starts at 3 going up and at 1 going
    // down.
    const int32_t i0 = int32_t(std::floor(m->GetPosicionEnRuta() + 0.5f));
    for (int32_t i = subir ? i0 + 1 : i0 - 1; subir ? i < n : i >= 0; i += subir ? 1 : -1) {
        const PuntoMotorPuntos* p = m->GetPunto(i);
        // Pass-through points are skipped. From point 2 of five, with point 3 a pass-through,
        // going up gives 4.
        if (p && !p->esDePaso) return i;
    }
    return -1;
}

void ComporAscensor::Mueve(bool subir) {
    MotorPuntos* m = MotorParadas();
    // A broken lift refuses, and a trip under way is not redirected.
    if (estropeado || !m || m->GetEstado() == Motor::ESTADO_EN_CURSO) return;
    const int32_t parada = FindSiguienteParada(subir);
    if (parada < 0) return;
    // The speed for this direction is set before the trip is ordered.
    m->SetModoVelocidad(subir ? velSubida : velBajada);
    m->Accion104(parada);
}

void ComporAscensor::Impacto(const AvisoImpacto* aviso) {
    if (Asientos::Protegido(bicho) || !receptor || !aviso) return;
    receptor->RecibeImpacto(aviso);
    if (!receptor->IsDestruido()) return;
    // Closes Mensaje to all but alighting, so a destroyed lift cannot be hit or sent off again.
    listo = 0;
    if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
    if (bicho->contadores) bicho->contadores->ClearFlag();
    bicho->flagsEstado |= kFlagFueraJuegoAscensor;
    if (bicho->motor) bicho->motor->Desactivar();
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasMorirAscensor, 1);
    bicho->SetBando(BANDO_NEUTRAL);
}

void ComporAscensor::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    // Handled before the listo test so that passengers can still leave a destroyed lift.
    if (evento == EV_BAJA) {
        if (pasajeros) pasajeros->BajaPasajero(reinterpret_cast<const AvisoBajada*>(parametro));
        return;
    }
    if (!listo) return;
    switch (evento) {
        case EV_IMPACTO: Impacto(reinterpret_cast<const AvisoImpacto*>(parametro)); break;
        case EV_SUBIR: Mueve(true); break;
        case EV_BAJAR: Mueve(false); break;
        case EV_SUBE:
            if (pasajeros) pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), false);
            break;
        default: break;
    }
}

// Decides whether the lift has been still and empty for long enough. The first quiet call starts
// the countdown at kCuentaReposo and later ones lower it, so with a count of N the result turns
// true on quiet call N + 1. It then stays true through reposoAnterior until something changes.
void ComporAscensor::Reposo() {
    // The comparison is exact, so the smallest change of position or angle breaks the rest, as
    // does a passenger.
    const bool quieto = std::memcmp(ultimaPos, bicho->pos, sizeof ultimaPos) == 0 && ultimoAngulo == bicho->angulo &&
                        (!pasajeros || pasajeros->IsVacio());
    std::memcpy(ultimaPos, bicho->pos, sizeof ultimaPos);
    ultimoAngulo = bicho->angulo;
    bool resultado = false;
    if (!quieto) {
        // Movement or a passenger discards a countdown already begun; the next quiet call starts
        // again from the full count.
        retardoReposo = 0;
        cuentaReposo = 0;
    } else if (retardoReposo) {
        if (--cuentaReposo <= 0) {
            retardoReposo = 0;
            resultado = true;
        }
    } else if (!reposoAnterior) {
        retardoReposo = 1;
        cuentaReposo = kCuentaReposo;
    } else {
        resultado = true;
    }
    reposoAnterior = resultado ? 1 : 0;
    bicho->SetPartesVisibles(resultado);
}

void ComporAscensor::Update() {
    if (!bicho) return;
    if (listo) {
        Motor* m = bicho->motor;
        datos.moviendose = m && m->IsMovil() ? 1 : 0;
        if (datos.moviendose || !m) {
            // While the lift moves, or has no motor, neither direction is offered.
            datos.puedeSubir = datos.puedeBajar = 0;
        } else {
            const float p = m->GetPosicionEnRuta();
            const int32_t n = m->GetNumPuntos();
            // With 3 points, position 0 allows only up, 1 allows both and 2 allows only down.
            datos.puedeSubir = float(n - 1) > p ? 1 : 0;
            datos.puedeBajar = p >= 1 ? 1 : 0;
        }
        if (pasajeros) pasajeros->Update();
    }
    // Runs even when listo is 0, so a destroyed lift still has its visible parts updated.
    Reposo();
}

// The same calls write and read, so their order is the save's layout. Errors gather in ok and are
// dealt with at the end.
int ComporAscensor::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    const char tag[4] = {'A', 'S', 'C', 'E'};
    char leido[4];
    std::memcpy(leido, tag, 4);
    s->Serializa(grabar, leido, 4);
    bool ok = !s->HayError() && std::memcmp(leido, tag, 4) == 0;
    if (ok) {
        // 43 bytes as they lie.
        uint8_t relleno[4] = {};
        s->SerializaFloat(grabar, velSubida);
        s->SerializaFloat(grabar, velBajada);
        s->SerializaUint8(grabar, datos.moviendose);
        s->SerializaUint8(grabar, datos.puedeSubir);
        s->SerializaUint8(grabar, datos.puedeBajar);
        s->Serializa(grabar, relleno, 1);
        for (float& f : ultimaPos) s->SerializaFloat(grabar, f);
        s->SerializaUint32(grabar, ultimoAngulo);
        s->SerializaUint8(grabar, listo);
        s->SerializaUint8(grabar, retardoReposo);
        // A load has just written into this buffer, so it is zeroed before being used again.
        std::memset(relleno, 0, sizeof relleno);
        s->Serializa(grabar, relleno, 2);
        s->SerializaInt32(grabar, cuentaReposo);
        s->SerializaUint8(grabar, reposoAnterior);
        s->SerializaUint8(grabar, estropeado);
        s->SerializaUint8(grabar, interescenarios);
        std::memset(relleno, 0, sizeof relleno);
        s->Serializa(grabar, relleno, 4);
        s->SerializaInt32(grabar, tipoReceptor);
        uint32_t hay = pasajeros ? 1 : 0;
        s->SerializaUint32(grabar, hay);
        // The count must lie between 0 and kCuentaReposo and the receiver model must be a known
        // one, because the receiver is created from it below.
        ok = !s->HayError() && hay <= 1 && cuentaReposo >= 0 && cuentaReposo <= kCuentaReposo &&
             (tipoReceptor == ReceptorImpactos::MODELO_ENERGIA || tipoReceptor == ReceptorImpactos::MODELO_EXACTO);
        if (!ok && !s->HayError()) s->MarcaError("lift block out of range");
        if (ok && hay) {
            // A load needs a new object to read into; a save uses the one that set hay.
            if (!grabar) pasajeros = std::make_unique<PasajerosVehiculo>();
            ok = pasajeros->Serializa(grabar, s) == 0;
        }
        // A ready lift carries its passengers.
        if (ok && listo && !pasajeros) {
            s->MarcaError("lift block: a ready lift without passengers");
            ok = false;
        }
    }
    if (ok && !grabar) {
        receptor = CreaReceptorImpactos(tipoReceptor);
        if (bicho) {
            // The type comes from the saved interescenarios flag, so the route need not be
            // examined here.
            bicho->tipo = interescenarios ? kTipoInterescenarios : kTipo;
            bicho->datosTipo = &datos;
            datos.SetPropietario(bicho);
        }
    }
    // On a load the receiver has just been created and now reads its own state; on a save it is
    // the existing one.
    if (ok) ok = receptor && receptor->Serializa(grabar, s) == 0;
    // Refilled because a load overwrote it. The closing tag is processed even after an earlier
    // failure, but it cannot turn ok back to true.
    std::memcpy(leido, tag, 4);
    s->Serializa(grabar, leido, 4);
    ok = ok && !s->HayError() && std::memcmp(leido, tag, 4) == 0;
    if (!ok) {
        // Only a load detaches the owner's type data. The parts and listo are cleared in either
        // direction.
        if (!grabar) SueltaTipo();
        LiberaPartes();
        listo = 0;
        Compor::Libera();
        return 1;
    }
    return 0;
}
