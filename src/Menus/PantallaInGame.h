// The in-game menu of a single-player mission: exit, quick load, quick save, restart, load, save and
// options. Exit and restart ask first; Escape or the right button goes back to the game.
#pragma once

#include "Menus/PantallaMenu.h"

class V_BotonGrafico;
class V_VentanaPopUp;

class PantallaInGame : public PantallaMenu {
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
    struct Boton {
        const char* imagen;
        int32_t x, y;
    };
    // By field order; the navigation order differs (restart comes before load).
    static const Boton kBotones[NUM_BOTONES];
    static const int32_t kOrdenNavegacion[NUM_BOTONES];

    ~PantallaInGame() override { PantallaInGame::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

    V_BotonGrafico* botones[NUM_BOTONES] = {};
    V_VentanaPopUp* popUp = nullptr;

private:
    void VuelveJuego();
    void Accion(int32_t boton);
};
