// Carrying crates and barrels: the pick-up, the walk, stop and passage orders while carrying and
// the set-down on every way out.
#include "Juego/AccionesUsuario/AUTransportaObjeto.h"

#include "Juego/AccionesUsuario/AULlevarMuerto.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Sonido/GestorDatosSonido.h"
#include "utils/StreamGrabacion.h"

namespace {

constexpr int32_t kSonidoDejar = ClaveSonido("CACU");
constexpr float kVolumenDejar = 0.75f;
constexpr uint32_t kBloqueoRed = 0x2000000;
constexpr uint32_t kTipoBarril = 66;
constexpr int32_t kPeatonEnCuclillas = 11;

} // namespace

AUTransportaObjeto::~AUTransportaObjeto() {
    if (cargada) ReleaseB();
    // Runs whether or not the action was loaded, so that neither reference stays linked to a
    // creature once the action is gone.
    Limpia();
}

void AUTransportaObjeto::Limpia() {
    // Unlinks the object without setting it down. Anything still carried has to be dropped through
    // Terminar first, which needs objetivo to find it.
    AULlevarMuerto::ApuntaA(objetivo, nullptr);
    AULlevarMuerto::ApuntaA(transfer, nullptr);
    estado = REPOSO;
    reservado = 0;
}

int AUTransportaObjeto::Init(NodoMsb* definicion) {
    Limpia();
    const int r = AccionUsuario::Init(definicion);
    // The preload runs whatever the base returned, and that result is passed on unchanged.
    PrecargaSonido(kSonidoDejar);
    return r;
}

int AUTransportaObjeto::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// Decided by what is in the unit's trailer, not by estado: during the approach objetivo is already
// set, yet this is false until Recoge has added the object.
bool AUTransportaObjeto::IsLlevando() const {
    const Bicho* o = GetObjetivo();
    return o && bicho && bicho->remolque && bicho->remolque->Has(o);
}

bool AUTransportaObjeto::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case V_TRANSPORTA: Transporta(o); return true;
        case V_VETE_A_PUNTO: Anda(o); return true;
        case V_DEJA_DE_IR:
            // Stopping a walk keeps the object in hand. From any other state the order ends the
            // action and sets the object down, so a carrier on the move needs two stop orders to
            // put it down.
            if (estado == ANDANDO) {
                compor->StopMovimiento();
                AULlevarMuerto::ApuntaA(transfer, nullptr);
                estado = CARGANDO;
            } else {
                Terminar(TERMINA_PROPIA);
            }
            return true;
        case V_USA_PASO: UsaPaso(o); return true;
        default: return false;
    }
}

void AUTransportaObjeto::Transporta(const Orden& o) {
    Bicho* b = o.GetRef<Bicho>(0);
    AULlevarMuerto::ApuntaA(objetivo, b);
    if (!b) return Terminar(TERMINA_PROPIA);
    compor->SetAccionEnCurso(1);
    // Zero means the walk was accepted. The pick-up itself waits for Update to see the arrival.
    if (compor->IrABicho(b, o.valor == 1, compor->TestGestorPostura(), 2) != 0) return Terminar(TERMINA_PROPIA);
    estado = HACIA_OBJETO;
}

void AUTransportaObjeto::Anda(const Orden& o) {
    compor->SetAccionEnCurso(1);
    PosMundo p{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
    // Unlike a refused passage, a refused destination ends the action, and with it the object is
    // set down.
    if (!AULlevarMuerto::AjustaDestino(bicho, compor, p) ||
        compor->IrAPosB(p.x, p.y, p.z, p.poligono, false, compor->TestGestorPostura()) != 0)
        return Terminar(TERMINA_PROPIA);
    estado = ANDANDO;
}

void AUTransportaObjeto::UsaPaso(const Orden& o) {
    Bicho* paso = o.GetRef<Bicho>(0);
    AULlevarMuerto::ApuntaA(transfer, paso);
    if (paso && compor->SeguirRuta(paso, false, compor->TestGestorPostura()) == 0) {
        estado = POR_PASO;
        return;
    }
    // No passage, or no route to it: the unit stands still and goes on carrying.
    compor->StopMovimiento();
    estado = CARGANDO;
}

bool AUTransportaObjeto::OnMensaje(int32_t codigo, intptr_t parametro) {
    // Code 5 goes to the routine shared with AULlevarMuerto, which gets this action and the
    // message's parameter; other codes take the base path.
    return codigo == 5 ? AULlevarMuerto::SueltaPorGolpe(*this, parametro) : AccionUsuario::OnMensaje(codigo, parametro);
}

void AUTransportaObjeto::OnTeleporta() {
    if (compor) compor->StopMovimiento();
    // The route to the passage no longer holds after the jump, so only the passage is forgotten;
    // objetivo stays linked.
    AULlevarMuerto::ApuntaA(transfer, nullptr);
    estado = CARGANDO;
}

void AUTransportaObjeto::Recoge() {
    Bicho* o = GetObjetivo();
    // Add returns 0 on success. After a failure the object is not in the trailer, so IsLlevando is
    // false and Terminar has nothing to set down.
    if (!o || !bicho->remolque || bicho->remolque->Add(o) != 0) return Terminar(TERMINA_PROPIA);
    o->NotifyEvento(kEventoCogido, reinterpret_cast<intptr_t>(bicho));
    if (bicho->motor) bicho->motor->IniciaTransporte(o, o->tipo == kTipoBarril ? kModoBarril : kModoObjeto);
    // Hooked as a follower too, the object plays the carried state its carrier's animation gives.
    if (o->animador) {
        o->animador->SetEnganche(bicho);
        o->animador->SetEnganchado(o, bicho);
    }
    estado = CARGANDO;
}

int AUTransportaObjeto::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case HACIA_OBJETO:
            // Checked on each tick, because the object can vanish or stop being available while
            // the unit is on its way.
            if (!AULlevarMuerto::IsCogible(GetObjetivo()) || m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                // A crouched unit has to stand before it lifts, so the pick-up moves to
                // LEVANTANDO; others pick up in this same update.
                if (int32_t(bicho->tipoMotor) != kPeatonEnCuclillas) {
                    Recoge();
                } else {
                    compor->CambiarPostura(0);
                    estado = LEVANTANDO;
                }
            }
            break;
        case ANDANDO:
            if (!GetObjetivo()) {
                Terminar(TERMINA_PROPIA);
            } else if (m != GestorMovimiento::EN_CURSO) {
                // A failed walk counts the same as a finished one: the unit stops where it is and
                // keeps the object.
                compor->StopMovimiento();
                estado = CARGANDO;
            }
            break;
        case LEVANTANDO:
            if (m != GestorMovimiento::HECHO) break;
            // Time has passed while the unit stood up, so the object is tested again before it is
            // taken.
            if (AULlevarMuerto::IsCogible(GetObjetivo())) {
                Recoge();
            } else {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case POR_PASO:
            if (m != GestorMovimiento::HECHO) break;
            // Uses the passage, so it must come before the reference is cleared on the next line.
            EnfocaBichoDesde(bicho, GetTransfer(), 0);
            AULlevarMuerto::ApuntaA(transfer, nullptr);
            estado = CARGANDO;
            break;
        default: break;
    }
    return 0;
}

void AUTransportaObjeto::Suelta() {
    // The pointers are not tested here: Terminar calls this after IsLlevando, which has proved
    // that the unit, its trailer and the object exist.
    Bicho* o = GetObjetivo();
    float punto[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    PoligonoSuelo* pol = bicho->poligono;
    // The search starts from the unit's own position and floor and writes the place found back
    // into punto and pol.
    if (FindPosicionLibreCerca(bicho, o, punto, &pol, BUSQUEDA_TERRESTRE_ORILLA, nullptr, false, 0)) {
        PlaySonidoEnPos(kSonidoDejar, Vec3{punto[0], punto[1], punto[2]}, GetEscenarioPoligono(pol), nullptr,
                        kVolumenDejar);
        bicho->remolque->Drop(o, punto, pol, bicho->escenario);
    } else {
        PlaySonidoEnPos(kSonidoDejar, Vec3{o->pos[0], o->pos[1], o->pos[2]}, o->escenario, nullptr, kVolumenDejar);
        // With no free place nearby the object is just taken out of the trailer, without a new
        // position, and the sound plays where the object already is.
        bicho->remolque->Remove(o);
    }
    o->NotifyEvento(kEventoSoltado, reinterpret_cast<intptr_t>(bicho));
    // Undoes the two hooks made in Recoge, so the object's animation stops following the carrier.
    if (o->animador) {
        o->animador->RemoveEnganchado();
        o->animador->RemoveEnganche();
    }
    if (bicho->motor) bicho->motor->CambiaEstadoBicho1(ArgsMotor{});
}

void AUTransportaObjeto::Terminar(int32_t) {
    if (compor) compor->StopMovimiento();
    const Bicho* o = GetObjetivo();
    // An object with the kBloqueoRed flag is let go of without being set down. This must run
    // before objetivo is cleared; afterwards a second Terminar finds no object and drops nothing.
    if (o && !(o->flagsEstado & kBloqueoRed) && IsLlevando()) Suelta();
    AULlevarMuerto::ApuntaA(objetivo, nullptr);
    AULlevarMuerto::ApuntaA(transfer, nullptr);
    if (compor) compor->SetAccionEnCurso(0);
    estado = REPOSO;
}

void AUTransportaObjeto::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (!IsLlevando()) {
        e.p.mascaraObjetos |= 0x10000;
        return;
    }
    e.humorRetrato = 3;
    e.gestoRetrato = 3;
}

int AUTransportaObjeto::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // Loading goes into locals, and the members are linked only after the whole block has passed
    // its checks, so a failed load leaves no half-set references.
    Bicho* o = grabar ? GetObjetivo() : nullptr;
    Bicho* t = grabar ? GetTransfer() : nullptr;
    int fallo = SerializaRefBichoExistente(grabar, o, s);
    fallo |= SerializaRefBichoExistente(grabar, t, s);
    s->SerializaUint8(grabar, reservado);
    if (fallo || s->HayError() || estado < REPOSO || estado > POR_PASO) {
        if (!grabar) {
            // objetivo is not linked yet at this point, so the object is taken from the trailer
            // through the local pointer.
            AULlevarMuerto::QuitaDelRemolque(bicho, o);
            Release();
            Limpia();
        }
        return 1;
    }
    if (!grabar) {
        AULlevarMuerto::ApuntaA(objetivo, o);
        AULlevarMuerto::ApuntaA(transfer, t);
    }
    return 0;
}
