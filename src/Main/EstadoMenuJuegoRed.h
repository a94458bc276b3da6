// State 5: the in-game menu of a network game. The screens of the single-player menu, with the
// network menu in place of the in-game one; the network game goes on behind it, its turns run and
// its status drawn every frame. Leaving, loading and restarting go through the network game's
// requests so that every machine acts alike.
#pragma once

#include "Main/EstadoMenuJuego.h"

class PartidaRed;

class EstadoMenuJuegoRed : public EstadoMenuJuego {
public:
    void Update() override;
    void Draw(GEAreaDibujo& area) override;

    // The network menu screen shows its screens and background as the menu's own.
    void SetVentanaB(V_Ventana* pantalla) override { SetVentanaC(pantalla); }
    void LoadGrlFondo(const char* fichero, const char* nombre) override { LoadGrlFondoB(fichero, nombre); }
    GEBitmap* GetGraficoFondo(const char* nombre) override { return GetGraficoFondoB(nombre); }

    // Leave the game: the menu closes and the session is to be left.
    void CierraHerramientas();
    // Loads the quick save; the menu stays when there is none. True when it loads.
    bool CargaRapidaRed();
    void GrabaRapida();
    // The mission starts again on every machine at a common turn.
    void CierraYMenu();
    // Back to the game.
    void CierraYVuelve() { Cierra(); }

    // The runner: the one given, else the application's while a network game runs.
    PartidaRed* GetPartida();

    PartidaRed* partida = nullptr;

protected:
    PantallaMenu* CreaPantallaInGame() override;
    int32_t GetTipoDuenoInGame() const override;
};
