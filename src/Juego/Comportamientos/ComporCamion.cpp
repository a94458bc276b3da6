// The lorry and jeep behaviours.
#include "Juego/Comportamientos/ComporCamion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

using GE = GestorEstadosVehiculo;

// Runs a lorry or a jeep from one class, with the willis flag choosing between their rules.
// Mensaje passes boarding, driving and impact events on, and the resulting orders are carried out
// by the motor, the state manager and the animation manager that Update advances. Those managers
// run while operativo is set. A fatal impact clears it and sets destruyendo, after which Update
// only plays the explosion to its end and then goes on testing for rest.
constexpr uint32_t kTodasListasCamion = 511;
constexpr uint32_t kListasMorirCamion = 5;
// All the bits of kTodasListasCamion except 64, so a vehicle due to vanish keeps that one list
// until its explosion has ended.
constexpr uint32_t kListasMorirDesaparece = 447;
constexpr uint32_t kFlagFueraJuegoCamion = 0x1;
constexpr uint32_t kFlagFantasmaCamion = 0x4000000;

} // namespace

// The owner lets go of this object's type record first, while the record still exists. The
// qualified call states that no further override can run from a destructor.
ComporCamion::~ComporCamion() {
    SueltaTipo();
    ComporCamion::Libera();
    DestroyBase();
}

void ComporCamion::Limpia() {
    LimpiaVehiculo();
    empiezaFantasma = haciaAtras = destruyendo = railes = comienzaArrancado = desapareceAlMorir = 0;
}

// Starts from a released, cleared object so that a second Init inherits nothing. A null
// description is a failure here, with 1 returned.
int ComporCamion::Init(NodoMsb* p) {
    Libera();
    Limpia();
    Compor::Init(p);
    if (!p) {
        Libera();
        return 1;
    }
    if (willis) {
        char tipo[100] = {};
        p->GetCadenaTag("TIPO_EXACTO", tipo, sizeof tipo, "");
        // The comparison is case-sensitive, and a text that matches none of the names leaves the
        // type as Limpia set it.
        if (!std::strcmp(tipo, "WILLIS"))
            datos.SetTipo(TV_WILLIS);
        else if (!std::strcmp(tipo, "KUBEL"))
            datos.SetTipo(TV_KUBEL);
        else if (!std::strcmp(tipo, "SCOUT"))
            datos.SetTipo(TV_SCOUT);
    } else {
        datos.SetTipo(p->GetBoolTag("ES_TIPO_JAPO", false) ? TV_CAMION_JAPO : TV_CAMION);
    }
    ticksPeticion = p->GetIntTag("TICKS_PETICION_LARGA_A_CORTA", 0);
    railes = p->GetIntTag("RAILES", 0) != 0 ? 1 : 0;
    comienzaArrancado = p->GetBoolTag("COMIENZAARRANCADO", false) ? 1 : 0;
    estropeado = p->GetBoolTag("ESTROPEADO", false) ? 1 : 0;
    if (willis) empiezaFantasma = p->GetBoolTag("EMPIEZA_FANTASMA", false) ? 1 : 0;
    desapareceAlMorir = p->GetBoolTag("DESAPARECE_AL_MORIR", false) ? 1 : 0;
    return AcabaInit(p, willis ? "ComporWillis" : "ComporCamion");
}

int ComporCamion::SetBicho(Bicho* dueno) { return EnlazaBicho(dueno, 1); }

void ComporCamion::PostInit() {
    if (comienzaArrancado) estados.CambiaEstado(GE::ST_ARRANCANDO);
    if (anim) anim->GuardaPosicion();
    // Only a jeep can start as a ghost: out of every list it is in, with no dot colour, flagged
    // and invisible.
    if (!willis || !empiezaFantasma || !bicho) return;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, bicho->listasMundo);
    bicho->colorPunto = 0;
    bicho->flagsEstado |= kFlagFantasmaCamion;
    bicho->SetVisible(false);
}

// The jeep's motor is stopped even when the vehicle does not count as moving; the lorry's only
// when it does. The engine falls to idle only with a driver aboard. The code relies on bicho being
// set, which Mensaje and Update test first.
void ComporCamion::Para() {
    if (willis && bicho->motor) bicho->motor->Stop();
    if (!Moviendose()) return;
    modoVelocidad = 0;
    if (!willis && bicho->motor) bicho->motor->Stop();
    if (OcupanteHabitaculo* c = Conductor()) {
        estados.CambiaEstado(GE::ST_RALENTI);
        ConductorAnima(c, false);
    }
    haciaAtras = 0;
}

void ComporCamion::Teclas(const uint8_t* t) {
    if (!t) return;
    int32_t bits = BitsTeclasVehiculo(t);
    if (!bits) return;
    // Keys are refused until the passenger manager is empty, and while the engine is shutting
    // down.
    if (!pasajeros->IsVacio() || estados.GetEstado() == GE::ST_APAGANDO) return;
    // t[5] wins when both speed keys are down. Each mode adds its own bit to the motor order
    // below, so direction 2 with t[5] held orders at least 0x42.
    modoVelocidad = t[5] ? 1 : t[6] ? 2 : 0;
    const int32_t dir = bits & 3;
    // Both directions together give 3 and neither gives 0; in those cases no new speed request is
    // made.
    if (dir == 1 || dir == 2) {
        const int32_t e = estados.GetEstado();
        if (!willis) {
            const bool pendiente = peticion != 0;
            cuentaPeticion = ticksPeticion;
            peticion = 1;
            // For a lorry, a direction press that finds an earlier request still pending takes
            // effect at once and uses it up. A first press only arms the request, with
            // ticksPeticion as its count.
            if (pendiente) {
                estados.CambiaEstado(EstadoModoVehiculo(modoVelocidad));
                peticion = 0;
            } else if (!t[5] && e == GE::ST_MOVIENDOSE_RAPIDO) {
                bajaAMoviendose = 1;
            } else if (!t[6] && e == GE::ST_MOVIENDOSE_SUPER_RAPIDO) {
                bajaAMoviendose = 0;
            }
        } else {
            // The first moving tick then plays the driving animation.
            if (!Moviendose()) haciaAtras = dir == 1 ? 1 : 0;
            PeticionTeclas(t);
        }
    }
    if (modoVelocidad == 1) bits |= 0x40;
    if (modoVelocidad == 2) bits |= 0x80;
    if (bicho->motor) bicho->motor->SetFlagsMovimiento(bits);
}

void ComporCamion::Reposo() { ReposoVehiculo(true); }

void ComporCamion::Impacto(const AvisoImpacto* aviso) {
    const EstadoPartida& partida = GetEstadoPartida();
    // With either invulnerability option on, an allied vehicle ignores hits if it has no
    // compartment or has an ally inside. An allied vehicle with nobody allied aboard can still be
    // destroyed.
    if ((partida.invulnerable || partida.invulnerableProtas) && bicho->bando == BANDO_ALIADO &&
        (!bicho->habitaculo || bicho->habitaculo->GetNumAliados() > 0))
        return;
    if (!receptor || !aviso) return;
    receptor->RecibeImpacto(aviso);
    if (!receptor->IsDestruido()) return;
    // From here Update takes its explosion branch, and Mensaje accepts nothing but descents.
    operativo = 0;
    destruyendo = 1;
    if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
    if (bicho->contadores) bicho->contadores->ClearFlag();
    bicho->flagsEstado |= kFlagFueraJuegoCamion;
    if (anim) anim->Destruye();
    if (bicho->motor) bicho->motor->Desactivar();
    estados.CambiaEstado(GE::ST_INACTIVO);
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, desapareceAlMorir ? kListasMorirDesaparece : kListasMorirCamion, 1);
    bicho->SetBando(BANDO_NEUTRAL);
    if (willis) bicho->colorPunto = 0;
}

void ComporCamion::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    // Handled before the operativo test, so that occupants can still get out of a destroyed
    // vehicle.
    if (evento == EV_BAJA) {
        if (pasajeros) pasajeros->BajaPasajero(reinterpret_cast<const AvisoBajada*>(parametro));
        return;
    }
    if (!operativo || !pasajeros) return;
    // The shared driving and direct-control handlers see the event first; what they consume does
    // not reach the switch.
    if (MensajeConduccion(evento, parametro, ARRANQUE_SANO) || MensajeControlDirecto(evento, parametro)) return;
    switch (evento) {
        case EV_IMPACTO: Impacto(reinterpret_cast<const AvisoImpacto*>(parametro)); break;
        case EV_SUBE:
        case EV_SUBE_B: pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), false); break;
        case EV_SUBE_CANCELA: pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), true); break;
        default: break;
    }
}

void ComporCamion::Update() {
    if (!activo || !bicho) return;
    OcupanteHabitaculo* c = Conductor();
    if (operativo && anim && pasajeros) {
        Motor* m = bicho->motor;
        ConduccionTick(c, m && (willis ? m->IsMovil() : m->GetVelocidadMax() != 0), railes, haciaAtras);
        pasajeros->Update();
        anim->velocidadModo = modoVelocidad;
        anim->Update();
        estados.Update();
        PeticionVehiculo();
        Reposo();
    } else if (destruyendo && anim) {
        anim->Update();
        // The explosion has just ended. This part runs once, because destruyendo is cleared at its
        // end and later updates only call Reposo.
        if (!anim->explotando) {
            Reposo();
            if (desapareceAlMorir) {
                bicho->ShowModelo(true);
                if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kTodasListasCamion, 1);
            }
            destruyendo = 0;
        }
    } else {
        Reposo();
    }
    // Refreshed in every branch, wrecks included, and regardless of direction: a speed of -0.6
    // gives 1, while exactly 0.5 gives 0.
    datos.flagB = bicho->motor && std::fabs(bicho->motor->GetVelocidad()) > kUmbralMovimiento ? 1 : 0;
}

// Saving and loading follow the same sequence, so the order of the calls is the format. The jeep
// has its own tag and one extra byte after it. Once a check fails, the later sections are skipped
// and CierraBloque receives the failure.
int ComporCamion::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    char tag[4] = {'C', 'A', 'M', 'I'};
    if (willis) std::memcpy(tag, "WILL", 4);
    bool ok = SerializaEtiqueta(grabar, s, tag);
    if (ok && willis) s->SerializaUint8(grabar, empiezaFantasma);
    if (ok) {
        SerializaVelocidades(grabar, s);
        s->SerializaInt32(grabar, modoVelocidad);
        s->SerializaInt32(grabar, tipoReceptor);
        s->SerializaUint8(grabar, haciaAtras);
        ok = SerializaAnim(grabar, s);
    }
    ok = ok && SerializaPasajeros(grabar, s);
    if (ok) {
        SerializaPeticion(grabar, s, destruyendo);
        s->SerializaUint8(grabar, atrasRecordado);
        s->SerializaUint8(grabar, railes);
        ok = !s->HayError() && EsEstadoMotorVehiculo(estadoRecordado) && SerializaDatosVehiculo(grabar, datos, s) == 0;
    }
    if (ok) {
        SerializaReposo(grabar, s);
        s->SerializaUint8(grabar, estropeado);
        s->SerializaUint8(grabar, desapareceAlMorir);
        // An operative vehicle runs with both managers.
        ok = !s->HayError() && (!operativo || (anim && pasajeros));
    }
    return CierraBloque(grabar, s, tag, ok);
}
