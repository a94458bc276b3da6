// Opening an interior door by hand and a padlocked door with a key.
#include "Juego/AccionesUsuario/AUAbrirPuerta.h"

#include "Juego/AccionesUsuario/AUUsarTransfer.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Carries a character to a door and opens, closes or unlocks it there, in two separate actions. In
// both, an order enters through OnEvento and Empieza, and Update then moves the state on whenever
// the behaviour reports its movement done. The walk and the turn share that one movement status,
// so the state word tells which of them has just ended. The door may change on the way, so
// PuedeAbrir is asked again before each step. Terminar stops the movement, unmarks the key and
// clears the fields.
constexpr uint32_t kAgachadoPuerta = 11;

bool ConInterruptor() {
    const EstadoPartida& p = GetEstadoPartida();
    return p.invulnerable || p.invulnerableProtas;
}

DatosPuertaSector* DatosSector(Bicho* p) { return p ? dynamic_cast<DatosPuertaSector*>(p->datosTipo) : nullptr; }

int32_t PosturaPuerta(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : 0; }

} // namespace

int IrAPuertaSector(ComporUsuario* compor, Bicho* bicho, Bicho* puerta, bool corriendo) {
    auto* cp = puerta ? dynamic_cast<ComporPuertaSector*>(puerta->compor) : nullptr;
    if (!cp || !compor) return 1;
    const PosMundo puntos[2] = {cp->GetPuntoCercano(bicho), cp->GetPuntoAcceso(bicho)};
    int32_t elegido = 0;
    // The index of the chosen point is not used further; the caller only tests the result, where
    // nonzero means that no walk began.
    return compor->IrAMejorPos(puntos, 2, corriendo, compor->TestGestorPostura(), &elegido);
}

void GiraHaciaBicho(ComporUsuario* compor, const Bicho* bicho, const Bicho* objetivo) {
    if (compor && bicho && objetivo)
        compor->Girar(AnguloEntrePuntos(objetivo->pos[0], objetivo->pos[1], bicho->pos[0], bicho->pos[1]));
}

// --- AUAbrirPuertaInterior ---

void AUAbrirPuertaInterior::Limpia() {
    estado = REPOSO;
    puerta = nullptr;
    abrir = conLlave = 0;
}

int AUAbrirPuertaInterior::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

bool AUAbrirPuertaInterior::UsaLlave() const { return conLlave && !ConInterruptor(); }

bool AUAbrirPuertaInterior::PuedeAbrir() const {
    const DatosPuertaSector* d = DatosSector(puerta);
    if (!d) return false;
    // The direction was fixed when the order came, so a door that someone else has opened or
    // closed in the meantime no longer fits it and the answer turns false.
    if (!abrir) return d->Abierta != 0;
    if (d->Abierta) return false;
    if (!conLlave) return true;
    return ConInterruptor() || (bicho && bicho->FindContenidoTipo(TPB_LLAVE));
}

bool AUAbrirPuertaInterior::OnEvento(const Orden& o) {
    // Stopping has no halting state here: the action ends at once from any state.
    if (o.tipo == 21) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    if (o.tipo != 218) return false;
    Empieza(o);
    return true;
}

void AUAbrirPuertaInterior::Empieza(const Orden& o) {
    puerta = o.GetRef<Bicho>(0);
    if (!puerta) return;
    const DatosPuertaSector* d = DatosSector(puerta);
    if (!d) {
        puerta = nullptr;
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Both bytes are set before PuedeAbrir, which reads them. A closed door with Candada set gives
    // abrir 1 and conLlave 1, so a key or a switch is needed; an open one gives abrir 0 and only
    // has to stay open.
    conLlave = d->Candada ? 1 : 0;
    abrir = d->Abierta ? 0 : 1;
    // The walk is ordered only once PuedeAbrir agrees. IrAPuertaSector also answers 1 without a
    // behaviour, which is why compor can be used unchecked below.
    if (!PuedeAbrir() || IrAPuertaSector(compor, bicho, puerta, o.valor == 1)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    if (abrir && UsaLlave()) FindContenidoMarca(bicho, TPB_LLAVE, 0);
    estado = ANDANDO;
}

int AUAbrirPuertaInterior::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho || estado == REPOSO) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    if (m == GestorMovimiento::FALLIDO) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    // A movement still in progress just waits for a later tick.
    if (m != GestorMovimiento::HECHO) return 0;
    // The first finished movement is the walk. The turn started here reports through the same
    // status, so the next one means that the character faces the door.
    if (estado == ANDANDO) {
        if (!PuedeAbrir()) {
            Terminar(TERMINA_PROPIA);
            return 0;
        }
        GiraHaciaBicho(compor, bicho, puerta);
        estado = GIRANDO;
        return 0;
    }
    if (PuedeAbrir()) {
        if (abrir) {
            // Under a developer switch UsaLlave is false, so the door gets only the opening
            // message and no unlocking one.
            if (UsaLlave()) puerta->NotifyEvento(MSG_CANDADO_QUITADO, reinterpret_cast<intptr_t>(bicho));
            puerta->NotifyEvento(MSG_ABRIR, reinterpret_cast<intptr_t>(bicho));
        } else {
            puerta->NotifyEvento(MSG_CERRAR, reinterpret_cast<intptr_t>(bicho));
        }
    }
    Terminar(TERMINA_PROPIA);
    return 0;
}

void AUAbrirPuertaInterior::Terminar(int32_t razon) {
    // Must come before Limpia, because UsaLlave reads conLlave.
    if (UsaLlave()) FindContenidoMarca(bicho, TPB_LLAVE, 0);
    if (compor) {
        // A death leaves the current animation running.
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        if (!bicho || bicho->tipoMotor != kAgachadoPuerta) compor->SetAccionEnCurso(0);
        compor->StopMovimiento();
    }
    Limpia();
}

void AUAbrirPuertaInterior::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsAcciones |= 0x400000; }

int AUAbrirPuertaInterior::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    if (s->HayError() || estado < REPOSO || estado > GIRANDO || SerializaRefBichoExistente(grabar, puerta, s)) {
        if (!grabar) Release();
        return 1;
    }
    s->SerializaUint8(grabar, abrir);
    s->SerializaUint8(grabar, conLlave);
    if (s->HayError()) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}

// --- AUAbrirPuertaConLlave ---

void AUAbrirPuertaConLlave::Limpia() {
    estado = REPOSO;
    abierta = 0;
    puerta = nullptr;
}

int AUAbrirPuertaConLlave::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

// Takes the door as a parameter so that Empieza can test a new one before giving up the one in
// hand.
bool AUAbrirPuertaConLlave::PuedeAbrir(const Bicho* p) const {
    const DatosPuerta* d = p ? dynamic_cast<const DatosPuerta*>(p->datosTipo) : nullptr;
    return d && bicho && bicho->HasContenidoTipo(TPB_LLAVE) && d->cerradaMapa;
}

bool AUAbrirPuertaConLlave::OnEvento(const Orden& o) {
    if (o.tipo == 21) {
        // Only a walk in posture 0 is halted gently, with Update ending the action once the
        // movement stops. Any other case ends at once, and at the lock Terminar still completes
        // the unlocking.
        if (estado == ANDANDO && PosturaPuerta(bicho) == 0) {
            if (compor) compor->AbortaMovimiento();
            estado = PARANDO;
        } else {
            Terminar(TERMINA_PROPIA);
        }
        return true;
    }
    if (o.tipo != 190) return false;
    Empieza(o);
    return true;
}

void AUAbrirPuertaConLlave::Desbloquea() {
    puerta->NotifyEvento(MSG_CANDADO_QUITADO, reinterpret_cast<intptr_t>(bicho));
    // Set before crossing, because PasaAlOtroLado may call Terminar, which would otherwise find
    // the lock unfinished and unlock it again.
    abierta = 1;
    PasaAlOtroLado();
}

void AUAbrirPuertaConLlave::Empieza(const Orden& o) {
    Bicho* nueva = o.GetRef<Bicho>(0);
    // An order that cannot be carried out is dropped here and leaves an action already under way
    // untouched.
    if (!nueva || !compor || !PuedeAbrir(nueva)) return;
    if (estado == EN_CANDADO && !abierta && puerta) {
        // The first padlock is unlocked and crossed at once.
        compor->StopAnim();
        if (PuedeAbrir(puerta)) Desbloquea();
        FindContenidoMarca(bicho, TPB_LLAVE, 0);
        // Set even when the first door could no longer be opened, so that the Terminar after a
        // refused walk finds no unlocking to complete.
        abierta = 1;
        estado = REPOSO;
    }
    puerta = nueva;
    FindContenidoMarca(bicho, TPB_LLAVE, 1);
    if (compor->IrABicho(puerta, o.valor == 1, compor->TestGestorPostura(), 3)) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    abierta = 0;
    estado = ANDANDO;
    compor->SetAccionEnCurso(1);
}

void AUAbrirPuertaConLlave::PasaAlOtroLado() {
    auto* d = AUUsarTransfer::Datos(puerta);
    // Without crossing data the action ends here, so the callers must expect the state to be idle
    // and the door forgotten on return.
    if (!d) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // A destination in water is not taken: the padlock stays unlocked but the character is not
    // moved.
    if (!AUUsarTransfer::DestinoEnAgua(bicho, *d) && bicho->motor)
        bicho->motor->SetDestino(d->poligono, d->pos, d->angulo, 1, int(bicho->tipoMotor));
    EnfocaBichoDesde(bicho, puerta, 0);
}

int AUAbrirPuertaConLlave::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
        case GIRANDO:
            if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                if (!PuedeAbrir(puerta)) {
                    Terminar(TERMINA_PROPIA);
                } else if (estado == ANDANDO) {
                    // Adds half of the 32-bit angle range, so the character faces against the
                    // door's own angle. The sum wraps: 0xC0000000 becomes 0x40000000.
                    compor->Girar(puerta->angulo + 0x80000000u);
                    estado = GIRANDO;
                } else {
                    // Terminar sets this flag back to 1, so leaving the lock by another route
                    // would keep it off.
                    bicho->SetMotorFlag(0);
                    estado = EN_CANDADO;
                }
            }
            break;
        case PARANDO:
            // A failed movement ends the halt just as a finished one does.
            if (m != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        case EN_CANDADO: {
            const int32_t a = compor->GetEstadoAnim();
            if (a == ReproductorAnim::REPRODUCIENDO) {
                // The lock is tested on each tick of the animation, so losing the key midway ends
                // the action.
                if (!PuedeAbrir(puerta)) Terminar(TERMINA_PROPIA);
                break;
            }
            if (a == ReproductorAnim::TERMINADA && puerta->tipo == TPB_PUERTA && PuedeAbrir(puerta)) Desbloquea();
            // Desbloquea may already have ended the action through PasaAlOtroLado; the state test
            // avoids ending it twice.
            if (estado != REPOSO) Terminar(TERMINA_PROPIA);
            break;
        }
        default: break;
    }
    return 0;
}

void AUAbrirPuertaConLlave::Terminar(int32_t razon) {
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    // An unlocking cut short completes at once.
    if (!abierta && estado == EN_CANDADO && PuedeAbrir(puerta)) Desbloquea();
    FindContenidoMarca(bicho, TPB_LLAVE, 0);
    if (bicho) bicho->SetMotorFlag(1);
    if (compor) compor->StopMovimiento();
    Limpia();
    if (compor) compor->SetAccionEnCurso(0);
}

void AUAbrirPuertaConLlave::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->HasContenidoTipo(TPB_LLAVE)) e.p.flagsObjetos2 |= 0x10000;
}

int AUAbrirPuertaConLlave::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, abierta);
    // The saved order is state, abierta, door, whereas the interior door's bytes follow its door,
    // so the two layouts differ. A state out of range fails before the door is read.
    if (s->HayError() || estado < REPOSO || estado > EN_CANDADO || SerializaRefBichoExistente(grabar, puerta, s)) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
