// The game options: the tooltips and noise drawing switches (0 on, 1 off); in the main menu also
// the dynamic loading of 3D scenarios (1 on), the quality preset and the performance test with its
// last result. Escape or the right button goes back to the hub.
#pragma once

#include "Menus/PantallaMenu.h"

class V_BotonGrafico;
class V_Deslizador;

class PantallaOpcionesJuego : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\gameoptions.GRL";
    static constexpr const char* kFondo = "gameoptions";
    static constexpr const char* kFondoJuego = "gameoptionsingame";

    ~PantallaOpcionesJuego() override { PantallaOpcionesJuego::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void Draw(GEAreaDibujo& area) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    bool IsMenuPrincipal() const { return tipoDueno == DUENO_MENU_PRINCIPAL && dueno; }

    V_Deslizador* tooltips = nullptr;
    V_Deslizador* sonidos = nullptr;
    // Only in the main menu.
    V_Deslizador* cargaDinamica = nullptr;
    V_BotonGrafico* botonPrueba = nullptr;
    V_Deslizador* calidad = nullptr;
};
