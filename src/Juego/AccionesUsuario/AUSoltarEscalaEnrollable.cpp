// Putting a roll-up ladder or a sheet rope against a wall or out of a window.
#include "Juego/AccionesUsuario/AUSoltarEscalaEnrollable.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Takes a roll-up ladder or a sheet rope from the backpack to a wall edge or a window. Both kinds
// of order lock the ladder in its container and start a walk, and Update then takes them through
// the same turn and drop animation. Suelta branches on whether a window is set, hands the ladder
// to the world and moves to COLOCADA, where the action waits for the message that the ladder is
// ready. Terminar finishes a drop that has begun, unlocks a ladder still held and clears
// everything.
constexpr uint32_t kMediaVueltaEscala = 0x80000000u;
// The approach to a window the ladder is hung from.
constexpr int32_t kAproximacionVentanaEscala = 13;
// Word 12 of the interface record: a roll-up ladder, a sheet rope carried.
constexpr uint32_t kLlevaEscala = 0x800;
constexpr uint32_t kLlevaSabana = 0x40000000;

bool IsTipoEscalaEnrollable(uint32_t t) { return t == TPB_ESCALA_ENROLLABLE || t == TPB_ESCALA_SABANA; }

} // namespace

// Drops the ladder pointer without unlocking the ladder, so an action that has locked one must go
// through Terminar, which unlocks it first. The default type is one that the load check accepts.
void AUSoltarEscalaEnrollable::Limpia() {
    estado = REPOSO;
    pared = nullptr;
    escala = ventana = nullptr;
    sitio = PosMundo{};
    colocada = lista = 0;
    tipoEscala = TPB_ESCALA_ENROLLABLE;
}

int AUSoltarEscalaEnrollable::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

int AUSoltarEscalaEnrollable::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

int32_t AUSoltarEscalaEnrollable::GetAnimSoltar() const { return GetAnimSoltarPostura(bicho); }

bool AUSoltarEscalaEnrollable::Montado() const { return bicho && bicho->dentroDe; }

// False once the ladder has left this character's container, which is how Terminar tells a ladder
// still to be unlocked from one already placed.
bool AUSoltarEscalaEnrollable::EnMano() const { return escala && bicho && escala->contenedor == bicho; }

bool AUSoltarEscalaEnrollable::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case V_DEJA_ESCALA:
        case V_DEJA_ESCALA_SABANA:
            // A placing under way is finished first (a ladder in the drop goes down).
            if (estado != REPOSO) Terminar(TERMINA_ORDEN);
            // Set after Terminar, whose Limpia puts the type back to TPB_ESCALA_ENROLLABLE; the
            // other way round, a sheet order given during a walk would look for a ladder.
            tipoEscala = o.tipo == V_DEJA_ESCALA ? TPB_ESCALA_ENROLLABLE : TPB_ESCALA_SABANA;
            if (bicho && compor) DejaEnPared(o);
            return true;
        case V_SACA_ESCALA_POR_VENTANA:
        case V_SACA_ESCALA_SABANA_POR_VENTANA:
            if (estado != REPOSO) Terminar(TERMINA_ORDEN);
            tipoEscala = o.tipo == V_SACA_ESCALA_POR_VENTANA ? TPB_ESCALA_ENROLLABLE : TPB_ESCALA_SABANA;
            if (bicho && compor) SacaPorVentana(o);
            return true;
        case V_DEJA_DE_IR:
            if (estado == GIRANDO) {
                Terminar(TERMINA_PROPIA);
            } else if (estado == ANDANDO && compor) {
                // A character not standing ends at once. A standing one aborts its movement and
                // stays in PARANDO until that movement reports HECHO.
                if (bicho && bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL) {
                    Terminar(TERMINA_PROPIA);
                } else {
                    estado = PARANDO;
                    compor->AbortaMovimiento();
                }
            }
            return true;
        default: return false;
    }
}

// Also serves after the ladder has been locked, since Terminar unlocks a ladder that is still in
// hand.
void AUSoltarEscalaEnrollable::Rechaza() {
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

void AUSoltarEscalaEnrollable::DejaEnPared(const Orden& o) {
    compor->StopMovimiento();
    // The order names the wall, not the ladder: the ladder is whatever item of the wanted type the
    // backpack yields.
    escala = bicho->contenido ? bicho->contenido->FindTipo(tipoEscala) : nullptr;
    if (Montado() || !escala) {
        Rechaza();
        return;
    }
    estado = ANDANDO;
    pared = o.GetRef<AristaPoligono>(0);
    const bool corriendo = o.valor == 1;
    const int32_t postura = compor->TestGestorPostura();
    // Locked for the whole approach; Suelta or Terminar clears it.
    escala->bloqueadoEnContenedor = 1;
    // The order holds the edge at offset 0 and the clicked point in the three floats after it, at
    // 4, 8 and 12.
    const float clic[3] = {o.GetFloat(4), o.GetFloat(8), o.GetFloat(12)};
    float p[3] = {};
    PoligonoSuelo* pol = nullptr;
    // GetPuntoArista turns the click into a point on the edge and returns nonzero on failure. A
    // point without a floor polygon is refused too, as the walk needs a place to stand.
    if (!g_Mundo || g_Mundo->GetPuntoArista(pared, clic, p, &pol, nullptr) || !pol) {
        Rechaza();
        return;
    }
    sitio = PosMundo{p[0], p[1], p[2], pol};
    if (compor->IrAPos(sitio, corriendo, postura)) {
        Rechaza();
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
}

void AUSoltarEscalaEnrollable::SacaPorVentana(const Orden& o) {
    compor->StopMovimiento();
    escala = bicho->contenido ? bicho->contenido->FindTipo(tipoEscala) : nullptr;
    ventana = o.GetRef<Bicho>(0);
    const auto* cv = ventana ? dynamic_cast<const ComporVentana*>(ventana->GetComportamiento()) : nullptr;
    // The cast gives null for a target that does not behave as a window, so such a target is
    // refused along with a window that reports IsAbierta, before the ladder is locked.
    if (!escala || !cv || cv->IsAbierta()) {
        Rechaza();
        return;
    }
    estado = ANDANDO;
    escala->bloqueadoEnContenedor = 1;
    if (compor->IrABicho(ventana, o.valor == 1, compor->TestGestorPostura(), kAproximacionVentanaEscala)) {
        Rechaza();
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
}

bool AUSoltarEscalaEnrollable::OnMensaje(int32_t codigo, intptr_t) {
    if (codigo != kMensajeEscalaLista) return false;
    // Only noted here. Update acts on it in COLOCADA, so a message that arrives earlier is not
    // lost.
    lista = 1;
    return true;
}

int AUSoltarEscalaEnrollable::Update() {
    AccionUsuario::Update();
    if (estado == REPOSO || !compor || !bicho) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                estado = GIRANDO;
                // The window's angle plus half of the 32-bit range gives the opposite direction;
                // the sum wraps, so 0xC0000000 becomes 0x40000000. At a wall the character turns
                // to the chosen point instead.
                if (ventana)
                    compor->Girar(ventana->angulo + kMediaVueltaEscala);
                else
                    compor->GirarHaciaPos(sitio);
            }
            break;
        case GIRANDO:
            if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                compor->SetAccionEnCurso(1);
                bicho->SetMotorFlag(0);
                compor->StartAnim(GetAnimSoltar());
                estado = SOLTANDO;
            }
            break;
        case SOLTANDO: {
            // Getting into something or losing the ladder during the animation ends the action
            // with nothing placed.
            if (Montado() || !EnMano()) {
                Terminar(TERMINA_PROPIA);
                break;
            }
            const ReproductorAnim* r = compor->GetReproductorAnim();
            const int32_t anim = GetAnimSoltar();
            if (compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) {
                // Suelta itself moves estado to COLOCADA, so the next update waits for the ladder
                // and no longer follows the animation.
                if (!colocada && r && r->IsEnEvento(anim, nullptr)) Suelta();
                break;
            }
            // This covers an animation without an event point, or none at all (-1). When there is
            // a point that no tick caught, the Terminar below still puts the ladder down, because
            // estado is SOLTANDO and the ladder is in hand.
            if (!colocada && !(r && anim >= 0 && r->HasPuntoEvento(anim))) Suelta();
            // Put down, it waits for the ladder; otherwise the drop came to nothing.
            if (estado != COLOCADA) Terminar(TERMINA_PROPIA);
            break;
        }
        case PARANDO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        case COLOCADA:
            if (!lista) break;
            // The window is set on the character just for the focus call and cleared right after.
            // If SetVentana fails, the focus is skipped and the action ends all the same.
            if (ventana && bicho->SetVentana(ventana, 0) == 0) {
                if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaAccesoPos(bicho, ventana);
                bicho->ClearVentana();
            }
            Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUSoltarEscalaEnrollable::Suelta() {
    if (!EnMano() || !g_Mundo) return;
    // Unlocked before it leaves the container; from here on nothing in this action holds the
    // ladder back.
    escala->bloqueadoEnContenedor = 0;
    if (ventana) {
        const Dummy* d = ventana->dummy;
        // The window's dummy, when it has one, gives the position, the polygon and the scene;
        // otherwise all three come from the window itself.
        const float p[3] = {d ? d->pos[0] : ventana->pos[0], d ? d->pos[1] : ventana->pos[1],
                            d ? d->pos[2] : ventana->pos[2]};
        PoligonoSuelo* pol = d ? d->poligono : ventana->poligono;
        bicho->DropContenidoEn(escala, p, pol, d ? d->GetEscenario() : ventana->escenario);
        g_Mundo->ColocaEscalaVentana(bicho, ventana, escala);
        if (bicho->SetVentana(ventana, 0) == 0) {
            if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaDesdeVentana(bicho, ventana);
            bicho->ClearVentana();
        }
    } else {
        const float p[3] = {sitio.x, sitio.y, sitio.z};
        // Without a polygon or a sector the scene index falls back to -1.
        const int32_t esc = sitio.poligono && sitio.poligono->sector ? sitio.poligono->sector->GetIndice() : -1;
        bicho->DropContenidoEn(escala, p, sitio.poligono, esc);
        g_Mundo->ColocaEscalaArista(pared, false, bicho, escala, p);
    }
    // Both are needed: colocada stops Terminar from dropping a second time, and the state makes
    // Update wait for the ladder.
    colocada = 1;
    estado = COLOCADA;
}

void AUSoltarEscalaEnrollable::Terminar(int32_t razon) {
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    // An end during the animation, death included, completes the drop. From an earlier state the
    // ladder stays in the backpack and is only unlocked.
    if (!colocada && estado == SOLTANDO && EnMano() && !Montado()) {
        if (ReproductorAnim* r = compor ? compor->GetReproductorAnim() : nullptr) r->SetAnimacionBase(GetAnimSoltar());
        Suelta();
    } else if (EnMano()) {
        escala->bloqueadoEnContenedor = 0;
    }
    if (bicho) bicho->SetMotorFlag(1);
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    // Comes last, because the steps above still use the ladder, the window and the place.
    Limpia();
}

void AUSoltarEscalaEnrollable::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho) return;
    // Depends on what the backpack holds, not on estado, so the flags are also set while the
    // action is idle.
    if (bicho->FindContenidoTipo(TPB_ESCALA_ENROLLABLE)) e.p.flagsObjetos2 |= kLlevaEscala;
    if (bicho->FindContenidoTipo(TPB_ESCALA_SABANA)) e.p.flagsObjetos2 |= kLlevaSabana;
}

int AUSoltarEscalaEnrollable::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // The chain stops at the first reference that fails. The order of the fields is the record's
    // layout and has to stay the same for saving and loading.
    if (SerializaRefBichoExistente(grabar, escala, s) || SerializaRefPoligono(grabar, pared, s) ||
        SerializaRefBichoExistente(grabar, ventana, s) || SerializaPosMundo(grabar, sitio, s)) {
        if (!grabar) Release();
        return 1;
    }
    s->SerializaUint8(grabar, colocada);
    s->SerializaUint8(grabar, lista);
    s->SerializaUint32(grabar, tipoEscala);
    // A bad value fails a save as well, but only a failed load releases the action; a running one
    // is left as it was.
    if (s->HayError() || estado < REPOSO || estado > COLOCADA || colocada > 1 || lista > 1 ||
        !IsTipoEscalaEnrollable(tipoEscala)) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
