// The base of the states whose screen is a window tree: input, window activation and the cursor
// go to the tree the same way in every state.
#pragma once

#include "Main/EstadoAplicacion.h"

class GestorVentanas;

class EstadoConVentanas : public EstadoAplicacion {
public:
    // Keyboard events to the tree's keys, mouse events to its mouse, anything else as a notice.
    void OnInput(const EventoInput& evento) override { PasaAlArbol(evento); }
    // Losing the window closes what the tree had open; getting it back drops a stale capture.
    void OnDesactivaVentana() override;
    void OnActivaVentana() override;
    // The cursor the tree's root asks for, 0 without one.
    int32_t GetCursor() override;

    // The state's own tree, when it makes one.
    GestorVentanas* gestor = nullptr;

protected:
    explicit EstadoConVentanas(int32_t contexto = 0) : contexto_(contexto) {}
    // The tree the state forwards to; null while it has none.
    virtual GestorVentanas* GetArbol() const { return gestor; }
    void PasaAlArbol(const EventoInput& evento);
    // Makes the state's own tree; 1 when it cannot be had.
    int CreaArbol();
    void LiberaArbol();

    int32_t contexto_;
};
