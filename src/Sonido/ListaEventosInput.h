// The frame's input events: a pending array that receives them and a dispatch array that the
// frame step walks, so that events added during the dispatch wait for the next frame.
#pragma once

#include "Sonido/EventoInput.h"

class GrabadorInput;

#include <cstddef>
#include <vector>

class ListaEventosInput {
public:
    ListaEventosInput();

    // Appends an input event (clase 0); dropped while the application takes no input. Always 0.
    int Add(const EventoInput& evento);
    // Appends a record as it stands, whatever the input flag (capture changes, mouse left).
    void AddDirecto(const EventoInput& evento);
    // Moves the pending events to the dispatch array and hands them, in order, to the
    // application manager; a recorder given writes them and the captured mouse's movement.
    void Dispatch(GrabadorInput* grabador = nullptr);

    int GetNumPendientes() const { return int(pendientes_.size()); }
    const EventoInput& GetPendiente(int i) const { return pendientes_[size_t(i)]; }
    // The events of the last dispatch, until the next one.
    int GetNumDespachados() const { return int(despacho_.size()); }
    const EventoInput& GetDespachado(int i) const { return despacho_[size_t(i)]; }

private:
    std::vector<EventoInput> pendientes_;
    std::vector<EventoInput> despacho_;
};

extern ListaEventosInput* g_ListaEventosInput;
