// The base of the screens that are a background and a fixed table of graphic buttons: the buttons
// are made, pictured and placed from the table; Enter, Escape, up and down and the right button act
// as in every menu, and a button pressed calls Pulsa with its place in the table.
#pragma once

#include "Menus/PantallaMenu.h"

#include <span>

class V_BotonGrafico;

class PantallaBotones : public PantallaMenu {
public:
    struct Boton {
        const char* imagen;
        int32_t x, y;
    };

    void Free() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

protected:
    // The screen's own button array and its table, of the same length.
    PantallaBotones(std::span<V_BotonGrafico*> botones, std::span<const Boton> tabla);

    // Makes the buttons, children of the screen; with `enNavegacion` also in the tab order, in table
    // order. 1 when one cannot be made.
    int CreaBotones(bool enNavegacion);
    // The buttons take their pictures from the loaded library; the screen is placed on the display
    // and the focus set.
    void MuestraBotones();
    // The pad's presses: back, activate, up and down.
    void NotificaMando(int32_t contexto, const EventoInput& evento);

    virtual void Pulsa(int32_t boton) = 0;
    // Escape, the right button or the pad's back.
    virtual void Vuelve() = 0;

private:
    std::span<V_BotonGrafico*> botones_;
    std::span<const Boton> tabla_;
};
