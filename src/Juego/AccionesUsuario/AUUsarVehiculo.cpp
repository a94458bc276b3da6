// Getting into a vehicle, driving it and getting out.
#include "Juego/AccionesUsuario/AUUsarVehiculo.h"

#include "Juego/AccionesUsuario/MarchaUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Takes a character into a vehicle, passes on driving orders while it is inside and brings it out
// again. Monta starts the walk, Update follows it and, after standing up if needed, calls Entra;
// Sal starts the exit, and Update ends the action once the interaction component has finished.
// Orders for the vehicle are turned into events and sent through Notifica. vehiculo is the vehicle
// this action works with, while Montura is whatever the character is inside now. controlTeclado
// records that the vehicle was told about keyboard driving, so that it is also told when that
// stops.
constexpr uint32_t kAgachadoVehiculo = 11;
constexpr int32_t kHabTanque = 4;
constexpr uint32_t kHabTeclado = 0x100;
constexpr uint8_t kSueloAgua = 2;
// Exit modes of the interaction component.
constexpr int32_t kSalidaAgachado = 0, kSalidaAPie = 1, kSalidaNadando = 2;

// The costume orders and the pair their costume's kind data begins with.
struct OrdenTrajeVehiculo {
    int32_t tipo, clave1, clave2;
};
// Several orders may share a pair: 263, 264 and 271 all look for the costume with keys 4 and 1. An
// order that is not listed here is not a costume order.
constexpr OrdenTrajeVehiculo kTrajesVehiculo[] = {
    {258, 0, 0}, {259, 1, 0}, {261, 3, 0}, {263, 4, 1}, {264, 4, 1}, {265, 4, 2}, {266, 4, 3}, {271, 4, 1}, {333, 5, 0},
};

// The order carries three floats at offsets 0, 4 and 8 and a polygon reference at 12. The polygon
// can be null, so a caller that needs it must check.
PosMundo PosOrden(const Orden& o) {
    PosMundo p;
    p.x = o.GetFloat(0);
    p.y = o.GetFloat(4);
    p.z = o.GetFloat(8);
    p.poligono = o.GetRef<PoligonoSuelo>(12);
    return p;
}

// 3 lies inside the range but is no state: a saved 2 or 4 loads, a saved 3 is refused.
bool EstadoValido(int32_t e) { return e >= 0 && e <= 6 && e != 3; }

} // namespace

AUUsarVehiculo::~AUUsarVehiculo() {
    if (cargada) ReleaseB();
    // The costume link is dropped even when the action was never loaded, so it does not outlive
    // its holder.
    RefSegura::Reset(&trajeNuevo);
}

// The old link is always released before a new one is made; null just leaves the reference empty.
void AUUsarVehiculo::SetTrajeNuevo(Bicho* b) {
    RefSegura::Reset(&trajeNuevo);
    if (b) RefSegura::Link(&trajeNuevo, b, b->GetAncla());
}

// Only resets fields: it neither stops the movement nor tells the vehicle anything. puedeDisparar
// is left alone because it comes from the definition.
void AUUsarVehiculo::Limpia() {
    estado = REPOSO;
    controlTeclado = tocado = salidaAlAgua = 0;
    vehiculo = nullptr;
    SetTrajeNuevo(nullptr);
}

int AUUsarVehiculo::Init(NodoMsb* definicion) {
    Limpia();
    const int r = AccionUsuario::Init(definicion);
    // Without a definition, or without the tag, shooting is off.
    puedeDisparar = definicion && definicion->GetBoolTag("PUEDE_DISPARAR", false) ? 1 : 0;
    return r;
}

bool AUUsarVehiculo::Conductor() const { return bicho && bicho->interaccion && bicho->interaccion->conductor; }

Bicho* AUUsarVehiculo::Montura() const { return bicho ? bicho->dentroDe : nullptr; }

// Returns a balloon only if it has type data, so callers can read datosTipo without a check.
Bicho* AUUsarVehiculo::Globo() const {
    Bicho* m = Montura();
    return m && m->tipo == TPB_GLOBOAEROSTATICO && m->datosTipo ? m : nullptr;
}

// Some events pass the address of a local variable as the parameter. Such data are gone once the
// sending method returns, so a receiver must copy what it wants to keep.
void AUUsarVehiculo::Notifica(Bicho* destino, int32_t evento, intptr_t parametro) {
    if (destino) destino->NotifyEvento(evento, parametro);
}

Bicho* AUUsarVehiculo::BuscaTraje(int32_t clave1, int32_t clave2) const {
    return FindTrajeClave(bicho, clave1, clave2);
}

// With avisaVehiculo false only the interface switches to the keyboard; controlTeclado stays 0 and
// a later keyboard order completes the start.
void AUUsarVehiculo::EmpiezaTeclado(bool avisaVehiculo) {
    EmpiezaControlTecladoInterfaz(bicho);
    if (!avisaVehiculo) return;
    Notifica(vehiculo, EV_EMPIEZA_TECLADO);
    controlTeclado = 1;
}

void AUUsarVehiculo::TerminaTeclado() {
    controlTeclado = 0;
    TerminaControlTecladoInterfaz(bicho);
    Notifica(vehiculo, EV_TERMINA_TECLADO);
}

// The target needs a habitaculo and the character an interaction component. If the walk cannot
// start, control falls through to the rejection, where Terminar forgets the vehicle again.
void AUUsarVehiculo::Monta(const Orden& o) {
    Bicho* v = o.GetRef<Bicho>(0);
    if (v && v->habitaculo && bicho->interaccion && estado != DENTRO) {
        compor->SetAccionEnCurso(1);
        vehiculo = v;
        // 0 means the walk has started; only then is the order accepted and the state changed.
        if (compor->IrABicho(v, o.valor == 1, compor->TestGestorPostura(), 0) == 0) {
            MarcaOrdenAceptada(bicho, 2);
            estado = ANDANDO;
            return;
        }
    }
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

void AUUsarVehiculo::Entra(Bicho* v) {
    if (!v || !bicho->interaccion || !bicho->interaccion->Start(v, false)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    const Habitaculo* h = v->habitaculo;
    // Asked after Start has succeeded. Characters that do not drive, and vehicles without the
    // keyboard capability, skip this block.
    if (Conductor() && h && (h->capacidades & kHabTeclado)) {
        // With several units selected the vehicle is not told yet, so it does not enter keyboard
        // control just because one of the group got in.
        EmpiezaTeclado(!IsSeleccionMultipleInterfaz());
        if (h->tipo == kHabTanque) Notifica(v, EV_CENTRA_TORRETA);
    }
    ActualizaControlTecladoInterfaz();
    compor->StopMovimiento();
    estado = DENTRO;
}

// Brings the character out. The driver's vehicle is told to stop before the exit is tried, so it
// gets that event even if the exit is refused.
void AUUsarVehiculo::Sal() {
    if (Conductor()) Notifica(vehiculo, EV_PARA);
    const Bicho* m = Montura();
    const bool agua = m && m->poligono && m->poligono->tipoSuelo == kSueloAgua;
    // Into water the character swims out, whatever its posture.
    const int32_t modo = agua ? kSalidaNadando : (bicho->flagsEstado & 0x80) ? kSalidaAgachado : kSalidaAPie;
    // If the component refuses, the state stays DENTRO and keyboard control goes on, so the order
    // can be given again.
    if (!bicho->interaccion || !bicho->interaccion->SetModo(modo, true)) return;
    if (controlTeclado) TerminaTeclado();
    MarcaObjetivo(bicho, 4);
    estado = SALIENDO;
    if (agua) salidaAlAgua = 1;
}

void AUUsarVehiculo::CambiaTraje(int32_t clave1, int32_t clave2) {
    SetTrajeNuevo(BuscaTraje(clave1, clave2));
    // If the costume is not found, the character keeps the one it wears.
    if (!GetTrajeNuevo()) return;
    // The old costume comes off first, in a call of its own, and only then is the new one put on.
    if (compor->trajeActual) compor->SetTraje(nullptr);
    compor->SetTraje(GetTrajeNuevo());
    SetTrajeNuevo(nullptr);
}

// True means the order was a costume order, even if nothing changed; false lets OnEvento report it
// as unhandled.
bool AUUsarVehiculo::OrdenTraje(int32_t tipo) {
    if (tipo == V_QUITAR_TRAJE) {
        if (compor->trajeActual) compor->SetTraje(nullptr);
        return true;
    }
    for (const OrdenTrajeVehiculo& t : kTrajesVehiculo)
        if (t.tipo == tipo) {
            CambiaTraje(t.clave1, t.clave2);
            return true;
        }
    return false;
}

bool AUUsarVehiculo::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    // The listed orders are consumed without effect. They are swallowed only for a character
    // already inside during a multiple selection; with a single selection they reach the switch
    // below.
    if (estado == DENTRO && vehiculo && IsSeleccionMultipleInterfaz()) {
        // A group order does not pull the driver out.
        switch (o.tipo) {
            case 1:
            case 4:
            case 20:
            case 21:
            case 23:
            case 24:
            case 25:
            case 27: return true;
            default: break;
        }
    }
    switch (o.tipo) {
        case V_DEJA_DE_IR:
            // Consumed but ignored outside the walk: a character inside, for example, does not
            // leave its vehicle.
            if (estado != ANDANDO) return true;
            // If the walk could be aborted, PARADO waits for the movement to finish; otherwise
            // there is nothing to wait for and the action ends now.
            if (AbortaMarchaUsuario(bicho, compor))
                estado = PARADO;
            else
                Terminar(TERMINA_PROPIA);
            return true;
        case V_MONTA_VEHICULO: Monta(o); return true;
        case V_CONDUCE_A_PUNTO: {
            PosMundo p = PosOrden(o);
            if (Bicho* g = Globo()) {
                // Type 4 is told to stop and then to fly to the point, type 3 only to fly, and
                // other types get neither event.
                const int32_t e = g->datosTipo->GetTipo();
                if (e == 4) Notifica(g, EV_GLOBO_PARA);
                if (e == 3 || e == 4) Notifica(g, EV_GLOBO_VUELA_A, reinterpret_cast<intptr_t>(&p));
            } else if (Conductor() && estado == DENTRO && vehiculo) {
                MarcaOrdenAceptada(bicho, 2);
                // x, y, z, a word sent as 0, and the run flag.
                int32_t registro[5] = {};
                // memcpy keeps the bits of the float. A plain assignment to the integer array
                // would convert the value, turning 2.5 into 2.
                std::memcpy(registro, &p.x, sizeof(float));
                std::memcpy(registro + 1, &p.y, sizeof(float));
                std::memcpy(registro + 2, &p.z, sizeof(float));
                registro[4] = o.valor == 1 ? 1 : 0;
                Notifica(vehiculo, EV_IR_A, reinterpret_cast<intptr_t>(registro));
            }
            return true;
        }
        case V_DEJA_DE_CONDUCIR:
            if (!Conductor()) return true;
            if (Bicho* g = Globo()) {
                Notifica(g, EV_GLOBO_PARA);
            } else if (estado == DENTRO && vehiculo) {
                MarcaObjetivo(bicho, 4);
                Notifica(vehiculo, EV_PARA);
            }
            return true;
        case V_SAL_DE_VEHICULO:
            if (estado == DENTRO && vehiculo) Sal();
            return true;
        case V_EMPIEZA_CONTROL_POR_TECLADO:
            // Skipped when the vehicle already knows, so it does not get the start event twice.
            if (Conductor() && vehiculo && !controlTeclado) EmpiezaTeclado(true);
            return true;
        case V_TERMINA_CONTROL_POR_TECLADO:
            if (Conductor() && vehiculo && controlTeclado) TerminaTeclado();
            return true;
        case V_VEHICULO_DISPARA_BICHO:
            if (Bicho* objetivo = o.GetRef<Bicho>(0); objetivo && vehiculo)
                Notifica(vehiculo, EV_DISPARA_BICHO, reinterpret_cast<intptr_t>(objetivo));
            return true;
        case V_VEHICULO_DISPARA_POSICION: {
            PosMundo p = PosOrden(o);
            // A shot at a position needs its polygon; without one the order is consumed and
            // nothing is fired.
            if (p.poligono && vehiculo) Notifica(vehiculo, EV_DISPARA_POSICION, reinterpret_cast<intptr_t>(&p));
            return true;
        }
        case V_CONDUCE_SEGUN_TECLADO: {
            if (!Conductor()) return true;
            // Completes a start that did not reach the vehicle, such as entering with several
            // units selected, so that the start event comes before the first keys.
            if (vehiculo && !controlTeclado) EmpiezaTeclado(true);
            // Forward and back swap places; byte 4 of the record stays 0.
            const uint8_t teclas[7] = {o.parametros[1], o.parametros[0], o.parametros[2], o.parametros[3], 0,
                                       o.parametros[4], o.parametros[7]};
            if (vehiculo) Notifica(vehiculo, EV_TECLAS, reinterpret_cast<intptr_t>(teclas));
            return true;
        }
        // Sent to what the character is inside now, not to vehiculo; outside anything, Notifica
        // drops it.
        case V_DESPEGA: Notifica(Montura(), EV_DESPEGA); return true;
        case V_ATERRIZA: Notifica(Montura(), EV_ATERRIZA); return true;
        default: return OrdenTraje(o.tipo);
    }
}

bool AUUsarVehiculo::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo == M_CONTACTO) {
        // Keeps only the latest contact: touching something else clears the mark again. The null
        // test stops an empty message from matching an empty vehiculo.
        tocado = reinterpret_cast<Bicho*>(parametro) == vehiculo && vehiculo ? 1 : 0;
        return true;
    }
    if (codigo != M_COLOCADO_DENTRO) return AccionUsuario::OnMensaje(codigo, parametro);
    if (!bicho || !compor) return true;
    Bicho* v = bicho->dentroDe;
    if (!v || !v->habitaculo) return true;
    // The character was put inside without walking, so the action adopts that vehicle and goes
    // straight to DENTRO, skipping Entra and its call to Start.
    vehiculo = v;
    if (Conductor() && (v->habitaculo->capacidades & kHabTeclado)) EmpiezaTeclado(true);
    compor->StopMovimiento();
    estado = DENTRO;
    return true;
}

int AUUsarVehiculo::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    // Either flag on the vehicle ends the action in any state, before the movement is looked at.
    if (vehiculo && (vehiculo->flagsEstado & (0x1 | 0x20))) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (!vehiculo) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO || (m == GestorMovimiento::FALLIDO && tocado)) {
                // A crouched character stands up first, and LEVANTANDO calls Entra afterwards.
                if (bicho->tipoMotor == kAgachadoVehiculo) {
                    compor->CambiarPostura(0, nullptr);
                    estado = LEVANTANDO;
                } else {
                    Entra(vehiculo);
                }
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case LEVANTANDO:
            // Only a movement in progress holds this state, so a failed attempt to stand up leads
            // to Entra as well.
            if (m == GestorMovimiento::EN_CURSO) break;
            Entra(vehiculo);
            break;
        case SALIENDO:
            // The exit lasts as long as the component reports it. Without a component the action
            // ends at once.
            if (bicho->interaccion && bicho->interaccion->saliendo) break;
            salidaAlAgua = 0;
            Terminar(TERMINA_PROPIA);
            break;
        case PARADO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// Order matters: the walk is stopped while estado still says ANDANDO, and the keyboard is ended
// while vehiculo still points to the vehicle that must be told.
void AUUsarVehiculo::Terminar(int32_t) {
    if (compor && estado == ANDANDO) compor->StopMovimiento();
    if (controlTeclado) TerminaTeclado();
    estado = REPOSO;
    vehiculo = nullptr;
    if (compor) compor->SetAccionEnCurso(0);
    tocado = 0;
}

void AUUsarVehiculo::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho) {
        // The same permissions go into two fields, combined with OR so that bits already set there
        // survive.
        e.p.flagsAcciones |= bicho->permisosConduccion;
        e.p.permisosConduccion |= bicho->permisosConduccion;
    }
    // Inside, exactly one of the two bits is set: 0x20 while the vehicle is under keyboard
    // control, 0x40 otherwise.
    if (estado == DENTRO) e.p.flagsSituacion |= controlTeclado ? 0x20 : 0x40;
    if (estado == SALIENDO) e.p.flagsSituacion |= 0x4000;
    if (puedeDisparar) e.p.flagsModos |= 0x1000000;
}

int AUUsarVehiculo::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, controlTeclado);
    s->SerializaUint8(grabar, tocado);
    s->SerializaUint8(grabar, salidaAlAgua);
    // On loading, the costume is read into this local and linked only after the whole record has
    // been accepted.
    Bicho* traje = grabar ? GetTrajeNuevo() : nullptr;
    // Evaluation stops at the first failure, so a bad state is caught before the vehicle and
    // costume references are read.
    bool fallo = s->HayError() || !EstadoValido(estado) || SerializaRefBichoExistente(grabar, vehiculo, s) ||
                 SerializaRefBichoExistente(grabar, traje, s);
    if (!fallo) {
        // Last in the record, after both references. Saving and loading share these calls, so
        // changing their order changes the saved format.
        s->SerializaUint8(grabar, puedeDisparar);
        fallo = s->HayError();
    }
    if (fallo) {
        // Only a failed load releases the action; a failed save leaves it as it was.
        if (!grabar) Release();
        return 1;
    }
    if (!grabar) {
        // Any nonzero byte from the stream becomes 1, so a stored 7 is loaded as 1.
        controlTeclado = controlTeclado ? 1 : 0, tocado = tocado ? 1 : 0, salidaAlAgua = salidaAlAgua ? 1 : 0;
        puedeDisparar = puedeDisparar ? 1 : 0;
        SetTrajeNuevo(traje);
    }
    return 0;
}
