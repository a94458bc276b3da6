// The base of the menu screens whose input acts as in every menu: Enter activates the focused
// button, up and down move the focus through the tab order, and Escape, the right button or the
// pad's back call Vuelve.
#pragma once

#include "Menus/PantallaMenu.h"

class PantallaNavegable : public PantallaMenu {
public:
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

protected:
    // The pad's presses: back, activate, up and down.
    void NotificaMando(int32_t contexto, const EventoInput& evento);

    // Escape, the right button or the pad's back.
    virtual void Vuelve() = 0;
};
