// The base of the screens that are a background and a fixed table of graphic buttons: the buttons
// are made, pictured and placed from the table, and a button pressed calls Pulsa with its place in
// the table.
#pragma once

#include "Menus/PantallaNavegable.h"

#include <span>

class V_BotonGrafico;

class PantallaBotones : public PantallaNavegable {
public:
    struct Boton {
        const char* imagen;
        int32_t x, y;
    };

    void Free() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;

protected:
    // The screen's own button array and its table, of the same length.
    PantallaBotones(std::span<V_BotonGrafico*> botones, std::span<const Boton> tabla);

    // Makes the buttons, children of the screen; with `enNavegacion` also in the tab order, in table
    // order. 1 when one cannot be made.
    int CreaBotones(bool enNavegacion);
    // The buttons take their pictures from the loaded library; the screen is placed on the display
    // and the focus set.
    void MuestraBotones();
    virtual void Pulsa(int32_t boton) = 0;

private:
    std::span<V_BotonGrafico*> botones_;
    std::span<const Boton> tabla_;
};
