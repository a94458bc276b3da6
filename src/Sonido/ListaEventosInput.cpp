// The per-frame input event list.
#include "Sonido/ListaEventosInput.h"

#include "Sonido/GestorRaton.h"
#include "Sonido/GrabadorInput.h"
#include "Sonido/ServiciosInput.h"

// Queues input events and, on each Dispatch, hands them first to the application services and then
// to the recorder, if one is given. The clase of an event chooses the pair of calls it gets.
// Without services, Dispatch still empties the queue but handles nothing.
ListaEventosInput* g_ListaEventosInput = nullptr;

ListaEventosInput::ListaEventosInput() {
    pendientes_.reserve(50);
    despacho_.reserve(50);
}

int ListaEventosInput::Add(const EventoInput& evento) {
    ServiciosInput* s = GetServiciosInput();
    if (!s || !s->IsEntradaActiva()) return 0;
    EventoInput e = evento;
    e.clase = CLASE_EVENTO;
    pendientes_.push_back(e);
    return 0;
}

void ListaEventosInput::AddDirecto(const EventoInput& evento) { pendientes_.push_back(evento); }

void ListaEventosInput::Dispatch(GrabadorInput* grabador) {
    // The movement goes first, so its line stands before those of the events.
    if (grabador && g_GestorRaton && g_GestorRaton->IsCapturado()) {
        MovimientoRaton m = g_GestorRaton->GetMovimiento();
        grabador->GrabaMovimiento(m.dx, m.dy, m.rueda);
    }
    ServiciosInput* s = GetServiciosInput();
    if (s) s->ResetMapeo();
    // The swap keeps the capacity of both arrays. pendientes_ then holds the previous dispatch's
    // events, so it is cleared before a handler can add new ones.
    despacho_.swap(pendientes_);
    pendientes_.clear();
    if (!s) return;
    for (size_t i = 0; i < despacho_.size(); ++i) {
        const EventoInput e = despacho_[i];
        switch (e.clase) {
            case CLASE_EVENTO:
                s->OnEventoInput(e);
                if (grabador) grabador->GrabaEvento(e);
                break;
            case CLASE_CAPTURA:
                s->OnActivaVentana();
                if (grabador) grabador->GrabaCaptura();
                break;
            case CLASE_RATON_FUERA:
                s->OnDesactivaVentana();
                if (grabador) grabador->GrabaRatonFuera();
                break;
            default: break;
        }
    }
}
