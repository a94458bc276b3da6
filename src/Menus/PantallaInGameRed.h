// The in-game menu of a network game: exit, quick load, quick save, restart and options, each
// acting through the network game's requests. Escape or the right button goes back to the game.
#pragma once

#include "Menus/PantallaBotones.h"

class PantallaInGameRed : public PantallaBotones {
public:
    enum { BOTON_SALIR, BOTON_CARGA_RAPIDA, BOTON_GRABA_RAPIDA, BOTON_REINICIAR, BOTON_OPCIONES, NUM_BOTONES };
    static constexpr const char* kLibreria = "DATA\\MENUS\\INGAME.GRL";
    static constexpr const char* kFondo = "INGAMERED";
    // In field order, which is also the navigation order.
    static const Boton kBotones[NUM_BOTONES];

    PantallaInGameRed() : PantallaBotones(botones, kBotones) {}
    ~PantallaInGameRed() override { PantallaBotones::Free(); }
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;

    V_BotonGrafico* botones[NUM_BOTONES] = {};

private:
    void Pulsa(int32_t boton) override;
    // Back to the game.
    void Vuelve() override;
};
