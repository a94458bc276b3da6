// The in-game menu of a single-player mission: exit, quick load, quick save, restart, load, save and
// options. Exit and restart ask first; Escape or the right button goes back to the game.
#pragma once

#include "Menus/PantallaBotones.h"

class V_VentanaPopUp;

class PantallaInGame : public PantallaBotones {
public:
    enum {
        BOTON_SALIR,
        BOTON_CARGA_RAPIDA,
        BOTON_GRABA_RAPIDA,
        BOTON_CARGAR,
        BOTON_GRABAR,
        BOTON_REINICIAR,
        BOTON_OPCIONES,
        NUM_BOTONES
    };
    static constexpr const char* kLibreria = "DATA\\MENUS\\INGAME.GRL";
    static constexpr const char* kFondo = "INGAME";
    // By field order; the navigation order differs (restart comes before load).
    static const Boton kBotones[NUM_BOTONES];
    static const int32_t kOrdenNavegacion[NUM_BOTONES];

    PantallaInGame() : PantallaBotones(botones, kBotones) {}
    ~PantallaInGame() override { PantallaInGame::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Notifica(int32_t contexto, const EventoInput& evento) override { NotificaMando(contexto, evento); }

    V_BotonGrafico* botones[NUM_BOTONES] = {};
    V_VentanaPopUp* popUp = nullptr;

private:
    void Pulsa(int32_t boton) override;
    // Back to the game.
    void Vuelve() override;
};
