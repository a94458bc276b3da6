// The telephone, the radio and the fish food: the walks, the turns, the events to the objects and
// the saved blocks.
#include "Juego/AccionesUsuario/AUUsarTelefono.h"

#include "Juego/AccionesUsuario/AUEsconderse.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporTelefono.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// Runs three actions on objects: phoning, switching a radio and feeding fish. Each keeps its
// object as the base class's victim and its progress in estado; orders set them, Update advances
// them, and Terminar stops the unit and clears them through Limpia. The telephone has the longest
// path, from the walk through picking up and talking to hanging up, and its Terminar works in two
// passes. The radio needs only a walk and perhaps a turn, while the food is used up in a single
// Update.
constexpr int32_t kAproxObjeto = 2;
constexpr uint32_t kAccionesTelefono = 0x80;
constexpr uint32_t kAccionesRadio = 0x800000;
constexpr uint32_t kObjetos2Comida = 0x10;

// The cast gives null for an object whose type data is not a telephone's, so callers can use the
// result as the test for a telephone.
const InfoTelefono* InfoTelefonoDe(const Bicho* telefono) {
    return telefono ? dynamic_cast<const InfoTelefono*>(telefono->datosTipo) : nullptr;
}

} // namespace

// ---- AUUsarTelefono

void AUUsarTelefono::Limpia() {
    AccionCuerpoACuerpo::Limpia();
    estado = REPOSO;
    // -1 means that no camera event is pending; Terminar relies on it to know whether there is one
    // to remove.
    idEvento = -1;
}

int AUUsarTelefono::Init(NodoMsb* definicion) {
    const int r = AccionCuerpoACuerpo::Init(definicion);
    // Read from the definition, and without the tag it is 0. Habla hands it to the telephone as
    // the call's buena field.
    puedoMandarAPunto = definicion && definicion->GetBoolTag("PUEDO_MANDAR_A_PUNTO", false) ? 1 : 0;
    return r;
}

// A telephone is free when it is flagged usable and no call is under way. Update asks again at
// each stage up to the turn, so a telephone taken by someone else on the way ends the attempt.
bool AUUsarTelefono::IsLibre(const Bicho* telefono) {
    const InfoTelefono* info = InfoTelefonoDe(telefono);
    return info && (telefono->flagsB & ComporTelefono::kFlagUsable) && !info->enLlamada;
}

bool AUUsarTelefono::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case V_USA_TELEFONO:
            if (Bicho* t = o.GetRef<Bicho>(0))
                Empieza(t, o.valor == 1);
            else
                Terminar(TERMINA_PROPIA);
            return true;
        case kOrdenDejaDeIr:
        case V_CUELGA_TELEFONO:
            // While walking there is nothing to hang up, so the movement is aborted and PARANDO
            // waits for it to end. In other states Terminar takes over, with the hanging-up
            // animation where it applies.
            if (estado == ANDANDO && compor) {
                compor->AbortaMovimiento();
                estado = PARANDO;
            } else {
                Terminar(TERMINA_PROPIA);
            }
            return true;
        default: return false;
    }
}

bool AUUsarTelefono::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeFinLlamada) return AccionUsuario::OnMensaje(codigo, parametro);
    // The message is consumed even at rest, but only a running action is ended by it.
    if (estado != REPOSO) Terminar(TERMINA_PROPIA);
    return true;
}

void AUUsarTelefono::Empieza(Bicho* telefono, bool corriendo) {
    if (!bicho || !compor) return;
    compor->SetAccionEnCurso(1);
    if (!IsLibre(telefono)) return Terminar(TERMINA_PROPIA);
    SetVictima(telefono);
    if (IrAVictima(corriendo, compor->TestGestorPostura(), kAproxObjeto) != 0) {
        MarcaOrdenRechazada(bicho, 3);
        return Terminar(TERMINA_PROPIA);
    }
    MarcaOrdenAceptada(bicho, 2);
    estado = ANDANDO;
}

void AUUsarTelefono::Habla() {
    Bicho* telefono = GetVictima();
    if (!telefono) return Terminar(TERMINA_PROPIA);
    const InfoTelefono* info = InfoTelefonoDe(telefono);
    ServiciosPartida* s = GetServiciosPartida();
    // A telephone without a dramatic view keeps its zoom at 0.
    if (s && info && info->vistaDramatica.zoom != 0.0f)
        idEvento = s->AddEventoCamaraPlano(bicho, info->vistaDramatica, kDramaCamara);
    // This lives on the stack, so the telephone may use the pointer only during the NotifyEvento
    // call and must copy what it wants to keep.
    UsoTelefono uso;
    uso.usuario = bicho;
    uso.buena = puedoMandarAPunto;
    telefono->NotifyEvento(kEventoLlamar, reinterpret_cast<intptr_t>(&uso));
}

int AUUsarTelefono::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool libre = IsLibre(GetVictima());
    const bool animFin = compor->GetEstadoAnim() == ReproductorAnim::TERMINADA;
    switch (estado) {
        case ANDANDO:
            if (!libre) {
                compor->AbortaMovimiento();
                estado = PARANDO;
            } else if (mov != GestorMovimiento::EN_CURSO) {
                // The receiver is picked up standing: a character in another posture first goes
                // through LEVANTANDOSE, and the turn follows from there.
                if (!EnPosturaNormal(bicho)) {
                    compor->CambiarPostura(EL_NORMAL);
                    estado = LEVANTANDOSE;
                } else {
                    GirarHaciaPosDe(GetVictima());
                    estado = GIRANDO;
                }
            }
            break;
        case LEVANTANDOSE:
            if (!libre) {
                Terminar(TERMINA_PROPIA);
            } else if (mov != GestorMovimiento::EN_CURSO) {
                GirarHaciaPosDe(GetVictima());
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            if (!libre) {
                Terminar(TERMINA_PROPIA);
            } else if (mov != GestorMovimiento::EN_CURSO) {
                ID_ANIMACION(DESCOLGAR_TELEFONO);
                compor->StartAnim(DESCOLGAR_TELEFONO);
                estado = DESCOLGANDO;
            }
            break;
        case DESCOLGANDO:
            if (animFin) {
                Habla();
                // Habla ends the action if the telephone has gone, which moves estado to COLGANDO.
                // Without this test the talking animation would replace the hanging-up one and the
                // state would go back to HABLANDO.
                if (estado != DESCOLGANDO) break;
                ID_ANIMACION(HABLAR_POR_TELEFONO);
                compor->StartAnim(HABLAR_POR_TELEFONO);
                estado = HABLANDO;
            }
            break;
        case COLGANDO:
            // This second call to Terminar finds COLGANDO, skips the animation and does the real
            // clean-up.
            if (animFin) Terminar(TERMINA_PROPIA);
            break;
        case PARANDO:
            if (mov != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        // HABLANDO has no case of its own: talking lasts until the end-of-call message or an order
        // calls Terminar.
        default: break;
    }
    return 0;
}

// Ends in two passes once the receiver is in hand. From HABLANDO, the first call notifies the
// telephone, starts the hanging-up animation, sets COLGANDO and returns; when the animation is
// over, Update calls again and that pass stops the unit, removes the camera event and clears the
// fields. From ANDANDO one call does it all. Code after a call to Terminar therefore cannot assume
// that the action is at rest.
void AUUsarTelefono::Terminar(int32_t razon) {
    Bicho* telefono = GetVictima();
    if (estado == HABLANDO && telefono) {
        const InfoTelefono* info = InfoTelefonoDe(telefono);
        // The telephone is told only while it is ringing or in a call; one whose call is already
        // over gets no event.
        if (info && (info->enLlamada || info->sonando)) telefono->NotifyEvento(kEventoColgar, 0);
    }
    if (estado != ANDANDO && estado != COLGANDO && compor) {
        // The character always hangs up before it is free.
        ID_ANIMACION(COLGAR_TELEFONO);
        compor->StartAnim(COLGAR_TELEFONO);
        estado = COLGANDO;
        return;
    }
    if (razon != TERMINA_MUERTE) {
        MarcaObjetivo(bicho, 4);
        if (compor) {
            compor->StopMovimiento();
            compor->StopAnim();
        }
    }
    if (idEvento != -1)
        if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idEvento);
    if (compor) compor->SetAccionEnCurso(0);
    Limpia();
}

void AUUsarTelefono::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // The flag is left out from picking up until the hanging-up is finished, and set in the other
    // states, rest included.
    if (estado != DESCOLGANDO && estado != HABLANDO && estado != COLGANDO) e.p.flagsAcciones |= kAccionesTelefono;
}

int AUUsarTelefono::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, puedoMandarAPunto);
        s->SerializaInt32(grabar, idEvento);
        // A block is rejected if the state is out of range, the flag is neither 0 nor 1, or an
        // active state has no telephone, since the stages after loading work on that victim.
        return fallo || estado < REPOSO || estado > PARANDO || puedoMandarAPunto > 1 ||
               (estado != REPOSO && !GetVictima());
    });
}

// ---- AUUsarRadio

void AUUsarRadio::Limpia() {
    AccionCuerpoACuerpo::Limpia();
    estado = REPOSO;
}

bool AUUsarRadio::OnEvento(const Orden& o) {
    if (o.tipo == V_USA_RADIO) {
        Bicho* radio = o.GetRef<Bicho>(0);
        // An order without a radio is consumed but changes nothing, so an earlier use goes on.
        if (!radio || !bicho || !compor) return true;
        compor->SetAccionEnCurso(1);
        SetVictima(radio);
        if (IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxObjeto) != 0) {
            MarcaOrdenRechazada(bicho, 3);
            Terminar(TERMINA_PROPIA);
        } else {
            MarcaOrdenAceptada(bicho, 2);
            estado = ANDANDO;
        }
        return true;
    }
    if (o.tipo != kOrdenDejaDeIr) return false;
    // Only the walk can be called off. A turn already begun runs on and still uses the radio.
    if (estado == ANDANDO) {
        // Outside the normal posture the action ends at once instead of waiting in PARANDO.
        if (!EnPosturaNormal(bicho)) {
            Terminar(TERMINA_PROPIA);
        } else {
            estado = PARANDO;
            if (compor) compor->AbortaMovimiento();
        }
    }
    return true;
}

int AUUsarRadio::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    Bicho* radio = GetVictima();
    switch (estado) {
        case ANDANDO:
            if (!radio || mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                // A radio straight ahead is used without turning.
                if (TestAnguloBicho(bicho, radio, kGradosDeFrente)) {
                    radio->NotifyEvento(kEventoUsar, reinterpret_cast<intptr_t>(bicho));
                    Terminar(TERMINA_PROPIA);
                } else {
                    GirarHaciaPosDe(radio);
                    estado = GIRANDO;
                }
            }
            break;
        case GIRANDO:
            // A radio that disappears during the turn fails this test even when the turn
            // succeeded, and the next branch then ends the action without an event.
            if (mov == GestorMovimiento::HECHO && radio) {
                radio->NotifyEvento(kEventoUsar, reinterpret_cast<intptr_t>(bicho));
                MarcaObjetivo(bicho, 4);
                Terminar(TERMINA_PROPIA);
            } else if (mov != GestorMovimiento::EN_CURSO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case PARANDO:
            if (mov != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// Unlike the telephone there is no closing animation, so one call is enough. On death the
// animation is left alone.
void AUUsarRadio::Terminar(int32_t razon) {
    if (compor) {
        compor->StopMovimiento();
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        compor->SetAccionEnCurso(0);
    }
    Limpia();
}

void AUUsarRadio::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // Set whatever the state, with no check for a radio.
    e.p.flagsAcciones |= kAccionesRadio;
}

int AUUsarRadio::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        return fallo || estado < REPOSO || estado > PARANDO || (estado != REPOSO && !GetVictima());
    });
}

// ---- AUUsarComidaPeces

void AUUsarComidaPeces::Limpia() {
    AccionCuerpoACuerpo::Limpia();
    estado = REPOSO;
}

int32_t AUUsarComidaPeces::GetRaciones() const {
    // The first data word of the carried food is its count of portions; without food the answer is
    // 0.
    const Bicho* comida = bicho ? bicho->FindContenidoTipo(kTipoComida) : nullptr;
    return comida && comida->datosTipo ? comida->datosTipo->palabras[0] : 0;
}

bool AUUsarComidaPeces::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenDejaDeIr) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    if (o.tipo != V_USARCOMIDAPECES) return false;
    SetVictima(o.GetRef<Bicho>(0));
    // Nothing is used yet: the order only sets ECHANDO, and the next active Update does the
    // feeding.
    if (GetVictima() && GetRaciones() >= 1)
        estado = ECHANDO;
    else
        Terminar(TERMINA_PROPIA);
    return true;
}

int AUUsarComidaPeces::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    // Feeding has no walk or animation to wait for, so the action starts and ends within this one
    // step.
    Usa();
    Terminar(TERMINA_PROPIA);
    return 0;
}

void AUUsarComidaPeces::Usa() {
    Bicho* banco = GetVictima();
    Bicho* comida = bicho ? bicho->FindContenidoTipo(kTipoComida) : nullptr;
    // Checked again because the object or the food may have gone between the order and this step.
    if (!banco || !comida || GetRaciones() < 1) return Terminar(TERMINA_PROPIA);
    // The count is read again after this event, so the food has to take off its portion while
    // handling it. Starting from 1, a count of 0 afterwards sends the food out of the contents and
    // on to the world for removal.
    comida->NotifyEvento(kEventoRacion, 0);
    compor->SetAccionEnCurso(1);
    // The last portion takes the food out of the contents, for the world to get rid of.
    if (GetRaciones() <= 0 && bicho->DropContenidoOculto(comida) == 0 && g_Mundo) g_Mundo->AddBichoABorrar(comida);
    banco->NotifyEvento(kEventoAlimentado, reinterpret_cast<intptr_t>(bicho));
}

void AUUsarComidaPeces::Terminar(int32_t razon) {
    if (compor) {
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        compor->SetAccionEnCurso(0);
        compor->StopMovimiento();
    }
    Limpia();
}

void AUUsarComidaPeces::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    // Depends on carrying food, not on estado or on the portions left.
    if (bicho && bicho->FindContenidoTipo(kTipoComida)) e.p.flagsObjetos2 |= kObjetos2Comida;
}

int AUUsarComidaPeces::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        // ECHANDO is the last valid state here, and it needs its victim as Usa works on it.
        return fallo || estado < REPOSO || estado > ECHANDO || (estado != REPOSO && !GetVictima());
    });
}
