// Hiding in a place and burying oneself: the walks, going in, the exits and the saved blocks.
#include "Juego/AccionesUsuario/AUEsconderse.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Two actions driven by orders and advanced one state at a time by Update, which reads the motor's
// movement result on each step. Hiding goes from walk to turn, to an optional crouch, to being
// counted in by the place through events. Burying goes from walk to a digging animation, to
// removal from the world's lists. Both then sit idle until an order calls Terminar, which undoes
// the entry using the fields kept from it and only then clears them. The stop order either passes
// through PARANDO, while the motor finishes, or ends the action directly.
constexpr int32_t kAproxEscondite = 2;
constexpr uint32_t kAccionEsconderse = 0x80000;
constexpr uint32_t kSituacionEscondido = 0x40000;
// Same value as kAccionEsconderse without a clash: this one goes into flagsSituacion, the other
// into flagsAcciones.
constexpr uint32_t kSituacionEnterrado = 0x80000;

// A character is a hiding place only if its type record is a DatosEscondite. Null comes back for a
// null place or another kind of record, so callers must test the result.
const DatosEscondite* DatosEsconditeDe(const Bicho* lugar) {
    return lugar ? dynamic_cast<const DatosEscondite*>(lugar->datosTipo) : nullptr;
}

} // namespace

bool EnPosturaNormal(const Bicho* b) { return !b || !b->estadoLogico || b->estadoLogico->actual == EL_NORMAL; }

void AUEsconderse::Limpia() {
    AccionCuerpoACuerpo::Limpia();
    estado = REPOSO;
    escondido = 0;
    posPrevia = PosMundo{};
    rumboPrevio = rumboSalida = 0;
    salirConRumbo = 0;
}

// With no character attached, a small-only place is refused while other places still pass.
// Occupancy is not looked at here.
bool AUEsconderse::IsUsable(const Bicho* lugar) const {
    const DatosEscondite* d = DatosEsconditeDe(lugar);
    return d && (!d->soloCanijos || (bicho && (bicho->flagsEstado & kCanijo)));
}

// IsUsable runs first and guarantees the record, so the later lookups can be dereferenced. With
// capacidad 2, one occupant leaves room and two do not.
bool AUEsconderse::TieneSitio(const Bicho* lugar) const {
    return IsUsable(lugar) && DatosEsconditeDe(lugar)->ocupantes < DatosEsconditeDe(lugar)->capacidad;
}

void AUEsconderse::Rechaza() {
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

bool AUEsconderse::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case V_ESCONDETE: {
            SetVictima(o.GetRef<Bicho>(0));
            // The walk is requested last in the chain, so it starts only once the other tests
            // pass; a nonzero result counts as a refusal. A full place is still accepted here,
            // because occupancy can change during the walk and Entra tests it on arrival.
            if (escondido || !bicho || !compor || !IsUsable(GetVictima()) ||
                IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxEscondite) != 0)
                return Rechaza(), true;
            compor->SetAccionEnCurso(1);
            estado = ANDANDO;
            MarcaOrdenAceptada(bicho, 2);
            return true;
        }
        case V_SAL_DEL_ESCONDITE:
        case V_SAL_DE_VEHICULO:
            MarcaObjetivo(bicho, 4);
            salirConRumbo = 0;
            Terminar(TERMINA_PROPIA);
            return true;
        case V_SAL_DEL_ESCONDITE_CON_ANGULO:
            MarcaObjetivo(bicho, 4);
            // The heading and its flag must be set before Terminar, which reads them to choose the
            // exit event.
            rumboSalida = uint32_t(o.GetPalabra(0));
            salirConRumbo = 1;
            Terminar(TERMINA_PROPIA);
            return true;
        case kOrdenDejaDeIr:
            // The abort leaves the motor to finish, and Update ends the action once the movement
            // is no longer in progress. In other states or postures there is no such wait.
            if (estado == ANDANDO && EnPosturaNormal(bicho) && compor) {
                compor->AbortaMovimiento();
                estado = PARANDO;
            } else {
                Terminar(TERMINA_PROPIA);
            }
            return true;
        default: return false;
    }
}

bool AUEsconderse::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeEscondido) return AccionUsuario::OnMensaje(codigo, parametro);
    Bicho* lugar = reinterpret_cast<Bicho*>(parametro);
    // A place without room leaves the character outside, not hidden.
    if (!bicho || !TieneSitio(lugar)) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    // No position is stored on this path, so posPrevia keeps no polygon from here and a plain exit
    // leaves the choice of spot to the place.
    SetVictima(lugar);
    escondido = 1;
    estado = ESCONDIDO;
    lugar->NotifyEvento(kEventoEscondidoAlEmpezar, reinterpret_cast<intptr_t>(bicho));
    lugar->NotifyEvento(kEventoEntra, reinterpret_cast<intptr_t>(bicho));
    return true;
}

// Called once the turn, or the crouch after it, is done. The place is tested again because it may
// have changed or filled up since the order; only the full case marks the order as refused.
void AUEsconderse::Entra() {
    Bicho* lugar = GetVictima();
    if (escondido || !IsUsable(lugar)) return Terminar(TERMINA_PROPIA);
    // A full place refuses the character rather than count it hidden outside.
    if (!TieneSitio(lugar)) return Rechaza();
    escondido = 1;
    estado = ESCONDIDO;
    // Where the character stood on arrival, recorded before the place is told of the entry.
    // Terminar uses the polygon as the sign that a position was kept.
    posPrevia = PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
    rumboPrevio = bicho->angulo;
    lugar->NotifyEvento(kEventoEntra, reinterpret_cast<intptr_t>(bicho));
}

int AUEsconderse::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool fallido = mov == GestorMovimiento::FALLIDO, hecho = mov == GestorMovimiento::HECHO;
    Bicho* lugar = GetVictima();
    switch (estado) {
        case ANDANDO:
            // A place that stops being usable ends the walk early instead of letting it run to the
            // end.
            if (fallido || (mov == GestorMovimiento::EN_CURSO && !IsUsable(lugar))) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                if (escondido || !IsUsable(lugar)) return Terminar(TERMINA_PROPIA), 0;
                // The difference runs from character to place, so the turn faces the place.
                compor->Girar(AnguloBinario(lugar->pos[0] - bicho->pos[0], lugar->pos[1] - bicho->pos[1]));
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            if (fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                const DatosEscondite* d = DatosEsconditeDe(lugar);
                // A character already crouching skips the posture change and goes in on this same
                // step. A missing record also leads to Entra, which ends the action.
                if (d && d->agacharse && bicho->tipoMotor != kEstadoAgachado) {
                    compor->CambiarPostura(EL_AGACHADO);
                    estado = AGACHANDOSE;
                } else {
                    Entra();
                }
            }
            break;
        case AGACHANDOSE:
            if (fallido) Terminar(TERMINA_PROPIA);
            if (hecho) Entra();
            break;
        case PARANDO:
            if (mov != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// The reason is ignored, so a hidden character is handed back to its place even on death. The exit
// record is a local passed by address and is valid only during the NotifyEvento call.
void AUEsconderse::Terminar(int32_t) {
    Bicho* lugar = GetVictima();
    if (escondido && lugar && bicho) {
        SalidaEscondite salida;
        salida.bicho = bicho;
        if (salirConRumbo) {
            salida.angulo = rumboSalida;
            lugar->NotifyEvento(kEventoSaleHacia, reinterpret_cast<intptr_t>(&salida));
        } else if (posPrevia.poligono) {
            // Half a turn in unsigned 32-bit angles, where wrapping is intended: 0x40000000 minus
            // 0x80000000 gives 0xC0000000, the opposite heading.
            salida.angulo = rumboPrevio - 0x80000000u;
            salida.sitio = posPrevia;
            lugar->NotifyEvento(kEventoSaleEn, reinterpret_cast<intptr_t>(&salida));
        } else {
            lugar->NotifyEvento(kEventoSaleHacia, reinterpret_cast<intptr_t>(&salida));
        }
    }
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    // Last, because the branches above depend on escondido, salirConRumbo and posPrevia.
    Limpia();
}

void AUEsconderse::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.p.flagsAcciones |= kAccionEsconderse;
    if (!escondido) return;
    e.p.flagsSituacion |= kSituacionEscondido;
    e.escondite = GetVictima();
}

int AUEsconderse::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        // One sequence serves saving and loading, so the order of these calls is the layout of the
        // block. Failures are accumulated and judged at the end, after the last field has been
        // passed through.
        s->SerializaInt32(grabar, estado);
        int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, escondido);
        fallo |= SerializaPosMundo(grabar, posPrevia, s);
        s->SerializaUint8(grabar, salirConRumbo);
        s->SerializaUint32(grabar, rumboPrevio);
        s->SerializaUint32(grabar, rumboSalida);
        const bool sinLugar = estado != REPOSO && !GetVictima();
        return fallo || estado < REPOSO || estado > PARANDO || sinLugar || escondido > 1 || salirConRumbo > 1;
    });
}

void AUEnterrarse::Limpia() {
    estado = REPOSO;
    enterrado = yaMarcado = 0;
    posHoyo = PosMundo{};
}

// Latches kMarcado if it is seen at any sampled step of the walk or the dig. Once the character is
// buried the value is frozen, so leaving and rejoining the lists are decided by the same answer.
void AUEnterrarse::TomaMarca() {
    if (!enterrado && !yaMarcado && bicho) yaMarcado = (bicho->flagsEstado & kMarcado) ? 1 : 0;
}

bool AUEnterrarse::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case V_ENTIERRATE:
            posHoyo = PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
            // A bury order during the dig, while buried or while stopping ends the action, so a
            // buried character comes out. During the walk it simply redirects to the new point.
            if (enterrado || (estado != REPOSO && estado != ANDANDO) || !bicho || !compor) {
                Terminar(TERMINA_PROPIA);
            } else if (compor->IrAPos(posHoyo, o.valor == 1, compor->TestGestorPostura()) != 0) {
                MarcaOrdenRechazada(bicho, 3);
                Terminar(TERMINA_PROPIA);
            } else {
                compor->SetAccionEnCurso(1);
                estado = ANDANDO;
                // A mark seen on an earlier walk must not carry over to this one.
                yaMarcado = 0;
                MarcaOrdenAceptada(bicho, 2);
            }
            return true;
        case V_SAL_DEL_HOYO:
        case AUEsconderse::V_SAL_DE_VEHICULO:
            MarcaObjetivo(bicho, 4);
            Terminar(TERMINA_PROPIA);
            return true;
        case AccionCuerpoACuerpo::kOrdenDejaDeIr:
            if (estado == ANDANDO && EnPosturaNormal(bicho) && compor) {
                compor->AbortaMovimiento();
                estado = PARANDO;
            } else {
                Terminar(TERMINA_PROPIA);
            }
            return true;
        default: return false;
    }
}

int AUEnterrarse::Update() {
    LimpiaMarca();
    if (estado == REPOSO) return 0;
    if (!bicho || !compor) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const int32_t mov = compor->GetEstadoMovimiento();
    // Looked up by name once, on the first step that gets this far, and shared by all instances.
    static const int32_t animCavar = FindIdAnimacion("ENTERRARSE");
    static const int32_t animEnterrado = FindIdAnimacion("ENTERRADO");
    switch (estado) {
        case ANDANDO:
            if (mov == GestorMovimiento::EN_CURSO) {
                TomaMarca();
            } else if (mov == GestorMovimiento::HECHO) {
                if (enterrado) return Terminar(TERMINA_PROPIA), 0;
                compor->StartAnim(animCavar);
                estado = CAVANDO;
            } else if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case CAVANDO: {
            const int32_t anim = compor->GetEstadoAnim();
            if (anim == ReproductorAnim::REPRODUCIENDO) TomaMarca();
            // Only a finished animation buries the character; one that was stopped instead ends
            // the action with the lists untouched.
            if (anim == ReproductorAnim::TERMINADA && !enterrado) {
                compor->StartAnim(animEnterrado);
                estado = ENTERRADO;
                enterrado = 1;
                // A character seen marked stays in the lists, and Terminar then skips putting it
                // back.
                if (!yaMarcado && g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListas);
            } else if (anim == ReproductorAnim::PARADA || enterrado) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case PARANDO:
            if (mov != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// On death the current animation is left alone; the lists, the motor and the fields are still
// restored.
void AUEnterrarse::Terminar(int32_t razon) {
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    // Mirrors the removal condition in Update, so a character is added back only if it was taken
    // out. It must run before Limpia clears both bytes.
    if (enterrado && !yaMarcado && bicho && g_Mundo) g_Mundo->AddBichoAListas(bicho, kListas);
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    Limpia();
}

void AUEnterrarse::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (enterrado) e.p.flagsSituacion |= kSituacionEnterrado;
}

int AUEnterrarse::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded has just the base fields in the block, so reading further would
    // consume data that belongs to what follows.
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, enterrado);
    s->SerializaUint8(grabar, yaMarcado);
    const int fallo = SerializaPosMundo(grabar, posHoyo, s);
    const bool malo = fallo || s->HayError() || estado < REPOSO || estado > PARANDO || enterrado > 1 || yaMarcado > 1;
    if (!malo) return 0;
    // Only a failed load discards the action; a failed save reports 1 and leaves the running state
    // as it was.
    if (!grabar) {
        Release();
        Limpia();
    }
    return 1;
}
