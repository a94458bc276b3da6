// The base of the network screens from the connection to the lobbies: the runner they work with,
// the "ERROR" notice pop-up and the way to the main menu's other screens.
#pragma once

#include "Menus/PantallaMenu.h"

class EstadoMenuPrincipal;
class PartidaRed;
class V_VentanaPopUp;

class PantallaMenuRed : public PantallaMenu {
public:
    ~PantallaMenuRed() override { PantallaMenuRed::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;

    // The runner: the one given, else the application's.
    PartidaRed* GetPartida();
    // The owner when it is the main menu.
    EstadoMenuPrincipal* GetMenu();
    // Shows one of the main menu's screens.
    void MuestraPantallaMenu(PantallaMenu* EstadoMenuPrincipal::*pantalla);
    // Shows the string-table text of that id with an OK button; its answer comes back as a click
    // on hija.
    void MuestraAviso(const char* idTexto, V_Ventana* hija);
    // Ends the notice on show; false when there was none.
    bool CierraAviso();

    PartidaRed* partida = nullptr;
    V_VentanaPopUp* popUp = nullptr;
    bool avisoAbierto = false;
};
