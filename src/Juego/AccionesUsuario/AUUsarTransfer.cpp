// Passing a door: approach, checks, the crouch of a small door and the far side.
#include "Juego/AccionesUsuario/AUUsarTransfer.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Takes one character to a door and through it, as a small state machine. An order stores the door
// in transfer and starts a walk or a route; Update then polls the movement and goes from the
// approach to the crossing, standing up and idle. Cruza does the work of the far side, and cruzado
// keeps it from running twice for one order. agachadoPorAccion remembers that the crouch was asked
// for here, so a character that came crouched is not stood up. Failures and normal ends alike go
// through Terminar, which stops the movement and clears the state.
constexpr uint32_t kListaCruzadosTransfer = 4;
// The crouch is requested as posture 5 but recognised by the motor type kAgachado (11), so the two
// numbers are not interchangeable.
constexpr int32_t kPosturaAgachadoTransfer = 5;

// A missing character or logical state reads as 0, the standing posture.
int32_t PosturaTransfer(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : 0; }

bool AgachadoTransfer(const Bicho* b) { return b && b->tipoMotor == AUUsarTransfer::kAgachado; }

} // namespace

// puerta must not be null, as it is read at once. Without door data there is no twin to look up
// and only the door's own table entry counts.
bool AUUsarTransfer::IsBloqueada(const Bicho* puerta) {
    constexpr int32_t kMarcas = GestorPuertas::BLOQUEADA | GestorPuertas::CANDADA | GestorPuertas::INUTILIZADA;
    const auto* d = dynamic_cast<const DatosPuerta*>(puerta->datosTipo);
    for (const Bicho* b : {puerta, d ? static_cast<const Bicho*>(d->gemela) : nullptr}) {
        if (!b) continue;
        const auto* db = dynamic_cast<const DatosPuerta*>(b->datosTipo);
        if (db && db->cerradaSoplete) return true;
        // One mark on either leaf is enough: an open door with a padlocked twin is blocked too.
        if (g_Mundo && (g_Mundo->GetEstadoPuerta(b->GetNombreToken()) & kMarcas)) return true;
    }
    return false;
}

DatosPuerta* AUUsarTransfer::Datos(Bicho* puerta) {
    return puerta ? dynamic_cast<DatosPuerta*>(puerta->datosTipo) : nullptr;
}

void AUUsarTransfer::Limpia() {
    transfer = nullptr;
    estado = REPOSO;
    agachadoPorAccion = 0;
    cruzado = 0;
}

int AUUsarTransfer::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

int AUUsarTransfer::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    AccionUsuario::SetBicho(b, c);
    return 0;
}

bool AUUsarTransfer::OnEvento(const Orden& o) {
    if (o.tipo == 43) {
        Empieza(o);
        return true;
    }
    // Orders other than 43 and 21 are left unhandled. A stop order is consumed in every state but
    // only acts during the approach.
    if (o.tipo != 21) return false;
    if (estado == APROXIMANDO) {
        // A character that is not standing ends at once. A standing one aborts its walk and stays
        // in PARANDO until Update sees the movement done.
        if (PosturaTransfer(bicho) != 0) {
            Terminar(TERMINA_PROPIA);
        } else {
            estado = PARANDO;
            if (compor) compor->AbortaMovimiento();
        }
    }
    return true;
}

void AUUsarTransfer::Empieza(const Orden& o) {
    transfer = o.GetRef<Bicho>(0);
    cruzado = 0;
    agachadoPorAccion = 0;
    const bool corriendo = o.valor == 1;
    if (!transfer || !bicho || !compor) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Set before the checks below; each refusal goes through Terminar, which sets it back to 0.
    compor->SetAccionEnCurso(1);
    const int32_t postura = compor->TestGestorPostura();
    DatosPuerta* d = Datos(transfer);
    const EstadoPartida& partida = GetEstadoPartida();
    // Either invulnerability setting opens blocked doors, and the door table is then not consulted
    // at all.
    const bool libre = partida.invulnerable || partida.invulnerableProtas || !IsBloqueada(transfer);
    if (!d || !libre) {
        // Refused silently: the unit drops the action at once.
        Terminar(TERMINA_PROPIA);
        return;
    }
    int r;
    bool acepta = true;
    if (d->modoEntrar == MODO_BUCEAR || d->modoEntrar == MODO_NADAR) {
        // The movement calls return 0 when the walk has started. A water door is walked up to
        // instead of being routed through, and its order is not marked as accepted.
        r = compor->IrABicho(transfer, corriendo, postura, 2);
        acepta = false;
    } else if (d->soloAgachado && !AgachadoTransfer(bicho)) {
        r = compor->IrABicho(transfer, corriendo, postura, 2);
    } else {
        // Through the door as a waypoint of the route.
        r = compor->SeguirRuta(transfer, corriendo, postura);
    }
    if (r != 0) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    estado = APROXIMANDO;
    if (acepta) MarcaOrdenAceptada(bicho, 2);
}

// Runs on every Update of the approach. On a route through the door the character changes
// escenario on the way: Cruza runs at that moment, the walk goes on, and the action ends when the
// movement is done.
void AUUsarTransfer::PasoAproximacion() {
    DatosPuerta* d = Datos(transfer);
    // The door data hold the destination's escenario, so a match means the character is already on
    // the far side. Later calls find cruzado set and do nothing.
    if (d && bicho && d->escenario == bicho->escenario) Cruza(transfer);
    if (estado != APROXIMANDO) return;
    const int32_t m = compor->GetEstadoMovimiento();
    if (m == GestorMovimiento::HECHO) {
        d = Datos(transfer);
        if (d && (d->modoEntrar == MODO_BUCEAR || d->modoEntrar == MODO_NADAR)) {
            // In water the crossing is only a destination handed to the motor, so the action has
            // nothing more to wait for.
            Cruza(transfer);
            Terminar(TERMINA_PROPIA);
        } else if (d && d->soloCanijos && !AgachadoTransfer(bicho)) {
            // The walk is stopped first because CRUZANDO reads the same movement state to learn
            // when the crouch is complete.
            compor->StopMovimiento();
            compor->CambiarPostura(kPosturaAgachadoTransfer, nullptr);
            agachadoPorAccion = 1;
            estado = CRUZANDO;
            bicho->flagsEstado |= 0x80;
        } else {
            Terminar(TERMINA_PROPIA);
        }
    } else if (m == GestorMovimiento::FALLIDO) {
        Terminar(TERMINA_PROPIA);
    }
}

int AUUsarTransfer::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case APROXIMANDO: PasoAproximacion(); break;
        case CRUZANDO:
            if (m == GestorMovimiento::HECHO) {
                // The crouch is done; the door is crossed only if AcercaA succeeds, otherwise the
                // action ends on this side.
                if (transfer && bicho->AcercaA(transfer))
                    Cruza(transfer);
                else
                    Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case LEVANTANDO:
            // A failed attempt to stand up also ends the action, so it cannot wait here for ever.
            if (m == GestorMovimiento::HECHO || m == GestorMovimiento::FALLIDO) {
                MarcaObjetivo(bicho, 4);
                Terminar(TERMINA_PROPIA);
            }
            break;
        case PARANDO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUUsarTransfer::Cruza(Bicho* puerta) {
    if (!puerta) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Tested after the null check, so a repeated call for the same order leaves the lists, the
    // posture and the view alone.
    if (cruzado) return;
    DatosPuerta* d = Datos(puerta);
    if (!d) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Water doors skip the world list and the posture, even when no destination polygon was found.
    if (!DestinoEnAgua(bicho, *d)) {
        if (!(bicho->listasMundo & kListaCruzadosTransfer) && g_Mundo)
            g_Mundo->AddBichoAListas(bicho, kListaCruzadosTransfer, 1);
        // Needs both the action's own crouch and a motor that is crouched now. With
        // agachadoPorAccion at 0 the character keeps its posture.
        if (agachadoPorAccion && AgachadoTransfer(bicho)) {
            estado = LEVANTANDO;
            compor->CambiarPostura(0, nullptr);
            bicho->flagsEstado &= ~0x80u;
        }
    }
    EnfocaBichoDesde(bicho, puerta, 0);
    cruzado = 1;
}

bool AUUsarTransfer::DestinoEnAgua(Bicho* b, const DatosPuerta& d) {
    if (d.modoEntrar != MODO_BUCEAR && d.modoEntrar != MODO_NADAR) return false;
    float punto[3] = {d.pos[0], d.pos[1], d.pos[2]};
    auto* motor = b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr;
    // A motor of another kind still counts as a water crossing, only without a destination.
    if (!motor) return true;
    if (d.modoEntrar == MODO_BUCEAR) {
        if (PoligonoSuelo* p = motor->FindPoligonoEn(punto, d.escenario)) motor->SetDestino(p, d.pos, d.angulo, 1, 6);
    } else if (PoligonoSuelo* p = motor->FindPoligonoAccion(punto, d.escenario)) {
        motor->SetDestino(p, d.pos, d.angulo, 1, 5);
    }
    return true;
}

// The reason is ignored. The movement is stopped before Limpia forgets the door, and a missing
// compor is allowed because Empieza can end here without one.
void AUUsarTransfer::Terminar(int32_t) {
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    Limpia();
}

void AUUsarTransfer::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.p.flagsAcciones |= 0x4;
}

int AUUsarTransfer::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Loading starts from a clean state, so a load that stops early leaves no old door behind.
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, agachadoPorAccion);
    s->SerializaUint8(grabar, cruzado);
    // The tests run left to right: a stream error or a bad state, such as 5, fails before the door
    // reference is read. A failed save returns 1 too but keeps the action.
    if (s->HayError() || estado < REPOSO || estado > PARANDO || SerializaRefBichoExistente(grabar, transfer, s)) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
