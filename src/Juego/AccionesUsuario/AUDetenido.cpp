// A player character held by an enemy patrol: walked along with the column, into a prison cell, and
// getting up again when untied.
#include "Juego/AccionesUsuario/AUDetenido.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/ListaCarceles.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstring>

namespace {

// Moves a captive about on the patrol's messages instead of on orders. OnMensaje starts a walk and
// sets the state, and Update watches the movement or the animation to move that state on. A walk
// with the column falls back to DETENIDO, while the walk to a cell leads to ENTREGANDOSE and then
// to Terminar. Terminar's reason decides whether the character ends up imprisoned or free, and
// Limpia then forgets the patrol. Only the patrol's name is saved; PostCargaPartida turns it back
// into a pointer.
int32_t AnimEntregarse() {
    static const int32_t id = FindIdAnimacion("AUTODETENERSE");
    return id;
}

int32_t AnimLevantarse() {
    static const int32_t id = FindIdAnimacion("LEVANTARSE_DE_AUTODETENIDO");
    return id;
}

// The pedestrian states in which the interface offers the capture.
bool EstadoCapturable(uint32_t e) {
    switch (e) {
        case 1:
        case 11:
        case 13:
        case 16:
        case 17:
        case 18:
        case 19:
        case 24:
        case 25:
        case 26:
        case 28:
        case 29:
        case 34: return true;
        default: return false;
    }
}

// The patrol the parameter names, when it is one of the world's entes; message 52 trusts nothing else.
EntePatrulla* PatrullaDe(intptr_t parametro) {
    Ente* e = reinterpret_cast<Ente*>(parametro);
    // The pointer is only compared with the world's list before the cast, because a dynamic_cast
    // on something that is no live ente would be undefined. An ente of another class gives null as
    // well.
    if (!e || !g_Mundo || !g_Mundo->entes.Contiene(e)) return nullptr;
    return dynamic_cast<EntePatrulla*>(e);
}

} // namespace

// Resets only the action's own fields. The flags on the character and its unit stay as they are,
// so Terminar has to settle those first.
void AUDetenido::Limpia() {
    estado = LIBRE;
    anguloDestino = 0;
    patrulla = nullptr;
    std::memset(nombrePatrulla, 0, sizeof nombrePatrulla);
}

int AUDetenido::Init(NodoMsb* definicion) {
    // The two calls fill the static ids now, not in the middle of a capture.
    AnimEntregarse();
    AnimLevantarse();
    Limpia();
    return AccionUsuario::Init(definicion) ? 1 : 0;
}

int AUDetenido::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c) ? 1 : 0;
}

float AUDetenido::GetVelocidadFormacion(float distancia) const {
    const float v = patrulla ? patrulla->GetSeparacion(distancia) : 0.0f;
    // With no patrol the 0 is raised to 0.5, so the captive still walks; a separation value of 6
    // is cut to 4.13.
    return std::clamp(v, kVelocidadMinima, kVelocidadMaxima);
}

// Detectability is kept twice, as a flag on the character and as a bit on its dummy, and both
// change together here.
void AUDetenido::SetDetectable(bool si) {
    if (!bicho) return;
    if (si) {
        bicho->flagsVisibilidad |= kDetectable;
        if (bicho->dummy) bicho->dummy->percepcion |= 0x2;
    } else {
        bicho->flagsVisibilidad &= ~kDetectable;
        if (bicho->dummy) bicho->dummy->percepcion &= ~0x2u;
    }
}

void AUDetenido::Detiene(intptr_t parametro) {
    patrulla = PatrullaDe(parametro);
    std::memset(nombrePatrulla, 0, sizeof nombrePatrulla);
    if (patrulla) {
        const char* nombre = patrulla->GetNombre();
        // At most 31 characters are copied over the zeroed buffer, so the last byte stays 0 and
        // the name is always terminated.
        std::memcpy(nombrePatrulla, nombre, strnlen(nombre, kLargoNombre - 1));
    }
    if (bicho) {
        bicho->flagsVisibilidad &= ~kDetectable;
        bicho->flagsVisibilidad |= kDetenido;
    }
    // Reached even when no patrol was recognised; the character is then held with a null patrulla,
    // which is why the uses below test it.
    estado = DETENIDO;
}

void AUDetenido::EntraEnCarcel(int32_t carcel) {
    const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    // The value -1, a world without prisons and a prison with no free cell all give null and take
    // the same way out.
    EntradaNombre* celda = carcel != -1 && g && g->carceles ? g->carceles->FindCeldaLibre(carcel) : nullptr;
    if (!celda || !bicho || !compor) {
        // This reason frees the character, where TERMINA_PROPIA would mark it as imprisoned.
        Terminar(TERMINA_ORDEN);
        return;
    }
    bicho->flagsCautivo |= 0x20;
    SetDetectable(false);
    bicho->flagsEstado |= 0x2000 | 0x800000;
    bicho->flagsControl |= 0x800;
    // The prison's cells are positions of the world's bank.
    compor->IrAObjeto(static_cast<Transfer*>(celda), false);
    estado = A_CELDA;
}

bool AUDetenido::OnMensaje(int32_t codigo, intptr_t parametro) {
    switch (codigo) {
        case M_DETENIDO: Detiene(parametro); return true;
        case M_SUELTA: Terminar(TERMINA_PROPIA); return true;
        case M_CARCEL: EntraEnCarcel(int32_t(parametro)); return true;
        case M_PARA:
            if (compor) compor->StopMovimiento();
            estado = DETENIDO;
            return true;
        case M_LISTO:
            // The answer goes back through the pointer: 1 only when standing in DETENIDO, so a
            // captive still walking or turning reads as 0.
            if (parametro) *reinterpret_cast<uint8_t*>(parametro) = estado == DETENIDO ? 1 : 0;
            return true;
        case M_ANDA: {
            const auto* p = reinterpret_cast<const PosMundo*>(parametro);
            if (!p || !compor) return true;
            // The speed is worked out anew from the distance at each message, so it can change
            // from point to point along the column's way.
            const float v = GetVelocidadFormacion(compor->GetDistanciaA(p));
            compor->IrAPosAndando(p->x, p->y, p->z, p->poligono, v);
            estado = ANDANDO;
            return true;
        }
        case M_ANDA_Y_GIRA: {
            const auto* d = reinterpret_cast<const EntePatrulla::PosYRumbo*>(parametro);
            if (!d || !compor) return true;
            // Kept until the walk is over, when Update passes it to Girar.
            anguloDestino = d->rumbo;
            compor->IrAPosAndando(d->pos.x, d->pos.y, d->pos.z, d->pos.poligono, kVelocidadGiro);
            estado = ANDANDO_Y_GIRAR;
            return true;
        }
        case M_DESATADO:
            if (compor) {
                // The flag was set when the character ended in its cell. The state may well be
                // LIBRE by then, so this message does not ask for a particular one.
                compor->flagsUnidad &= ~kEncarcelado;
                compor->StartAnim(AnimLevantarse());
            }
            estado = LEVANTANDOSE;
            return true;
        default: return AccionUsuario::OnMensaje(codigo, parametro);
    }
}

int AUDetenido::Update() {
    AccionUsuario::Update();
    if (!compor || estado == LIBRE) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    const bool hecho = m == GestorMovimiento::HECHO, fallido = m == GestorMovimiento::FALLIDO;
    switch (estado) {
        case ANDANDO:
        case GIRANDO:
            // A failed walk or turn also ends in DETENIDO; otherwise M_LISTO would go on answering
            // 0.
            if (hecho || fallido) {
                compor->StopMovimiento();
                estado = DETENIDO;
            }
            break;
        case A_CELDA:
            if (hecho) {
                compor->StartAnim(AnimEntregarse());
                estado = ENTREGANDOSE;
            } else if (fallido) {
                // A cell that cannot be reached sets the character free instead of leaving it in
                // A_CELDA.
                Terminar(TERMINA_ORDEN);
            }
            break;
        case ANDANDO_Y_GIRAR:
            if (hecho) {
                compor->Girar(anguloDestino);
                estado = GIRANDO;
            } else if (fallido) {
                compor->StopMovimiento();
                estado = DETENIDO;
            }
            break;
        case ENTREGANDOSE:
        case LEVANTANDOSE:
            // Terminar still sees the old state here: after ENTREGANDOSE it marks the character as
            // imprisoned, after LEVANTANDOSE it only stops the animation.
            if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUDetenido::Terminar(int32_t razon) {
    switch (razon) {
        case TERMINA_MUERTE:
            if (patrulla) patrulla->QuitaMiembro3(bicho);
            break;
        case TERMINA_ORDEN:
        case TERMINA_TELEPORTE:
            if (compor) compor->flagsUnidad &= ~kEncarcelado;
            if (estado == LEVANTANDOSE) {
                if (compor) compor->StopAnim();
                break;
            }
            // Free and detectable again.
            if (patrulla) patrulla->QuitaMiembro2(bicho);
            if (bicho) bicho->flagsVisibilidad &= ~kDetenido;
            SetDetectable(true);
            break;
        case TERMINA_PROPIA:
            if (estado == LEVANTANDOSE) {
                if (compor) compor->StopAnim();
                break;
            }
            // The captive leaves the column as a prisoner. Unlike in the branch above, kDetenido
            // stays set and the character does not become detectable again.
            if (compor) compor->flagsUnidad |= kEncarcelado;
            if (patrulla) patrulla->QuitaMiembro(bicho);
            break;
        default: break;
    }
    // Last, because the branches above read both the state and the patrol.
    Limpia();
}

void AUDetenido::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (!IsActiva() && bicho && EstadoCapturable(bicho->tipoMotor)) e.p.flagsModos |= 0x10;
}

void AUDetenido::PostCargaPartida() {
    if (!nombrePatrulla[0] || !g_Mundo) return;
    // The cast gives null when the name now belongs to an ente of another class.
    patrulla = dynamic_cast<EntePatrulla*>(g_Mundo->FindEnte(nombrePatrulla));
}

int AUDetenido::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // Reads straight into the members, so a failed load has to clear them again below.
    s->SerializaInt32(grabar, estado);
    s->SerializaUint32(grabar, anguloDestino);
    s->Serializa(grabar, nombrePatrulla, kLargoNombre);
    // The 32 bytes come from the stream and are later used as a C string, so the terminator is
    // forced.
    if (!grabar) nombrePatrulla[kLargoNombre - 1] = 0;
    if (s->HayError() || estado < LIBRE || estado > LEVANTANDOSE) {
        if (!grabar) {
            Limpia();
            ReleaseB();
        }
        return 1;
    }
    return 0;
}
