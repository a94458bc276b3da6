// Manning a mounted weapon.
#include "Juego/AccionesUsuario/AUUsarArmaEstatica.h"

#include "Juego/AccionesUsuario/MarchaUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Compared with the unit's tipoMotor on arrival: a match makes it change posture before it takes
// the post.
constexpr uint32_t kAgachadoArma = 11;

} // namespace

// Back to idle without telling the weapon or the unit, so whatever needs the old state or weapon
// must run before this.
void AUUsarArmaEstatica::Limpia() {
    estado = REPOSO;
    armaEstatica = nullptr;
    disparando = 0;
}

int AUUsarArmaEstatica::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion) ? 1 : 0;
}

// Decides whether the weapon may fire at a point. The weapon's type picks the interaction test:
// types 10 and 15 share TestInteraccion43, while a type not listed, such as 12, is refused
// outright.
bool AUUsarArmaEstatica::TestObjetivo(const float punto[3]) const {
    if (!armaEstatica || !armaEstatica->datosTipo || !bicho) return false;
    const int32_t columna = GetColumnaComando(GetIndiceComando(bicho));
    switch (armaEstatica->datosTipo->GetTipo()) {
        case 8: return TestInteraccion41(bicho, punto, columna, 0, 1.0f);
        case 9: return TestInteraccion42(bicho, punto, columna, 0, 1.0f);
        case 10:
        case 15: return TestInteraccion43(bicho, punto, columna, 0, 1.0f);
        case 11: return TestInteraccion35(bicho, punto, columna, 0, 1.0f);
        default: return false;
    }
}

// Callers must have checked armaEstatica. The event carries a pointer to the local copy, which is
// valid just until this method returns.
void AUUsarArmaEstatica::Dispara(const float punto[3]) {
    float p[3] = {punto[0], punto[1], punto[2]};
    armaEstatica->NotifyEvento(EV_DISPARA, reinterpret_cast<intptr_t>(p));
}

// Starts the walk to the weapon named in the order. The new reference replaces the old one at
// once, so an order with no weapon also ends a walk already under way.
void AUUsarArmaEstatica::Usa(const Orden& o) {
    armaEstatica = o.GetRef<Bicho>(0);
    if (!armaEstatica) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    // A result of 0 means the walk was accepted; anything else rejects the order and ends the
    // action.
    if (compor->IrABicho(armaEstatica, o.valor == 1, compor->TestGestorPostura(), 1) == 0) {
        estado = ANDANDO;
        MarcaOrdenAceptada(bicho, 2);
    } else {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
}

// Takes the post once the unit has arrived and is upright. EN_ARMA is set only after the
// interaction has started, because Terminar uses that state to decide whether there is a mode to
// undo.
void AUUsarArmaEstatica::OcupaPuesto() {
    if (!bicho->interaccion || !bicho->interaccion->Start(armaEstatica, false)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->StopMovimiento();
    estado = EN_ARMA;
}

bool AUUsarArmaEstatica::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case V_USA_ARMA_ESTATICA:
            // At a weapon already: ignored, even for another one.
            if (estado != EN_ARMA) Usa(o);
            return true;
        // Without a weapon the order is rejected and the action ends; a target that is missing or
        // fails the test just leaves the state as it was.
        case V_ARMA_ESTATICA_DISPARA_BICHO: {
            if (!armaEstatica) {
                MarcaOrdenRechazada(bicho, 3);
                Terminar(TERMINA_PROPIA);
                return true;
            }
            Bicho* objetivo = o.GetRef<Bicho>(0);
            if (objetivo && TestObjetivo(objetivo->pos)) {
                MarcaOrdenAceptada(bicho, 2);
                Dispara(objetivo->pos);
                disparando = 1;
            }
            return true;
        }
        // Unlike the order against a unit, a point that fails the test ends the action.
        case V_ARMA_ESTATICA_DISPARA_POSICION: {
            const float punto[3] = {o.GetFloat(0), o.GetFloat(4), o.GetFloat(8)};
            if (armaEstatica && TestObjetivo(punto)) {
                Dispara(punto);
            } else {
                MarcaOrdenRechazada(bicho, 3);
                Terminar(TERMINA_PROPIA);
            }
            return true;
        }
        case V_DEJA_DE_IR:
            if (estado == ANDANDO) {
                if (AbortaMarchaUsuario(bicho, compor))
                    estado = PARADO;
                else
                    Terminar(TERMINA_PROPIA);
            } else if (estado == EN_ARMA) {
                // While disparando is 1, the order only asks the weapon to cease fire and the unit
                // stays at its post. Once kMensajeFinFuego has cleared the flag, a second order
                // makes it leave.
                if (!disparando)
                    Terminar(TERMINA_PROPIA);
                else if (armaEstatica)
                    armaEstatica->NotifyEvento(EV_ALTO_EL_FUEGO, 0);
            }
            return true;
        case V_SAL_DE_VEHICULO: Terminar(TERMINA_PROPIA); return true;
        default: return false;
    }
}

bool AUUsarArmaEstatica::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo == kMensajeFinFuego) disparando = 0;
    return AccionUsuario::OnMensaje(codigo, parametro);
}

// Moves the action on by polling the movement state: ANDANDO leads to EN_ARMA, through LEVANTANDO
// if the posture must change, and PARADO ends when the halt is done.
int AUUsarArmaEstatica::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    // The weapon counts as gone when the reference is null or bit 0x1 of its flagsEstado is set.
    const bool armaFuera = !armaEstatica || (armaEstatica->flagsEstado & 0x1);
    switch (estado) {
        case ANDANDO:
            if (armaFuera) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                if (bicho->tipoMotor == kAgachadoArma) {
                    compor->CambiarPostura(0, nullptr);
                    estado = LEVANTANDO;
                } else {
                    OcupaPuesto();
                }
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case LEVANTANDO:
            if (m != GestorMovimiento::HECHO) break;
            if (armaFuera)
                Terminar(TERMINA_PROPIA);
            else
                OcupaPuesto();
            break;
        case PARADO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    LimpiaMarca();
    return 0;
}

void AUUsarArmaEstatica::Terminar(int32_t) {
    // Must come before Limpia, which erases the state and weapon tested here. The mode is 0 if the
    // unit has flag 0x80, otherwise 1.
    if (estado == EN_ARMA && armaEstatica && bicho && bicho->interaccion)
        bicho->interaccion->SetModo((bicho->flagsEstado & 0x80) ? 0 : 1, true);
    if (compor) compor->SetAccionEnCurso(0);
    // A run that ended while firing leaves the next one interruptible.
    Limpia();
}

// Until the weapon is manned, two more bits are added to what the base reported; at the weapon the
// base's values stand.
void AUUsarArmaEstatica::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (estado == EN_ARMA) return;
    e.p.flagsAcciones |= 0x1;
    e.p.permisosConduccion |= 0x10;
}

// Returns 0 on success and 1 on failure. Fields go in a fixed order: base, state, weapon, firing
// flag. A failed load releases and clears the action, while a failed save leaves it untouched.
int AUUsarArmaEstatica::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Clearing first leaves the action idle if the base data fails or says nothing more follows.
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // The state is checked before the weapon reference is read, so a bad state stops the record
    // there. The check relies on PARADO being the highest state.
    bool fallo =
        s->HayError() || estado < REPOSO || estado > PARADO || SerializaRefBichoExistente(grabar, armaEstatica, s);
    if (!fallo) {
        s->SerializaUint8(grabar, disparando);
        fallo = s->HayError();
    }
    if (fallo) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    // Folds any non-zero byte to 1, so a stored 7 loads as 1.
    if (!grabar) disparando = disparando ? 1 : 0;
    return 0;
}
