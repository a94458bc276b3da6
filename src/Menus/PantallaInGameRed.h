// The in-game menu of a network game: exit, quick load, quick save, restart and options, each
// acting through the network game's requests. Escape or the right button goes back to the game.
#pragma once

#include "Menus/PantallaMenu.h"

class V_BotonGrafico;

class PantallaInGameRed : public PantallaMenu {
public:
    enum { BOTON_SALIR, BOTON_CARGA_RAPIDA, BOTON_GRABA_RAPIDA, BOTON_REINICIAR, BOTON_OPCIONES, NUM_BOTONES };
    static constexpr const char* kLibreria = "DATA\\MENUS\\INGAME.GRL";
    static constexpr const char* kFondo = "INGAMERED";
    struct Boton {
        const char* imagen;
        int32_t x, y;
    };
    // In field order, which is also the navigation order.
    static const Boton kBotones[NUM_BOTONES];

    ~PantallaInGameRed() override { PantallaInGameRed::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    V_BotonGrafico* botones[NUM_BOTONES] = {};

private:
    void VuelveJuego();
    void Accion(int32_t boton);
};
