// The tutorial desktop: the picture of one tutorial; a click or Enter starts its replay. When a
// replay ends the main menu comes back here on the next tutorial, whose replay starts by itself;
// after the last one the main menu shows the tutorial list. Escape or the right button goes back
// to the list. The hand animation and the zooms are not built.
#pragma once

#include "Menus/PantallaMenu.h"

class PantallaTutorial : public PantallaMenu {
public:
    static constexpr const char* kDirTutorial = "DATA\\TUTORIAL\\";
    static constexpr const char* kFondo = "ESCRITORIO";
    static constexpr const char* kDirCapturas = "OUTPUT\\CAPTURAS\\";

    void Abre() override;
    void Cierra() override;
    void Update() override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

    // Starts the replay of row indice; a missing replay is named and the desktop stays.
    void IniciaReplay();

    // The row to present, and the row whose replay the player starts himself.
    int32_t indice = 0;
    int32_t indiceMostrado = 0;
    // Asks the desktop to close without its zoom.
    static bool saltaZoom;

private:
    void VuelveLista();
};
