// Common body of the menu screens not built yet: they exist under their real names, take part in
// the switching between screens and show their name; Escape or the right button goes back to the
// owner's first screen.
#pragma once

#include "Menus/PantallaMenu.h"

class PantallaProvisional : public PantallaMenu {
public:
    explicit PantallaProvisional(const char* nombreClase) : nombreClase_(nombreClase) {}
    void Draw(GEAreaDibujo& area) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Abre() override;

    const char* GetNombreClase() const { return nombreClase_; }

protected:
    // Back to the first screen of the owner: the main menu, the in-game menu, or the mission for the
    // network in-game menu.
    void Vuelve();

private:
    const char* nombreClase_;
};

// Declares a stand-in screen under its real class name.
#define PANTALLA_PROVISIONAL(Clase)                                                                                    \
    class Clase : public PantallaProvisional {                                                                         \
    public:                                                                                                            \
        Clase() : PantallaProvisional(#Clase) {}                                                                       \
    }
