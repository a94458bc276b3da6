// State 4: the in-game menu of a single-player mission. It builds its seven screens once, shows one
// at a time as the root of its window tree over the frozen game picture, and offers them the ways
// out: back to the game, leave the mission, load a saved game, restart the mission.
#pragma once

#include "Main/EstadoConVentanas.h"

class GEBitmap;
class GELibreriaGrafica;
class PantallaMenu;

class EstadoMenuJuego : public EstadoConVentanas {
public:
    static constexpr int kNumPantallas = 7;

    EstadoMenuJuego() : EstadoConVentanas(CONTEXTO_MENU_JUEGO) {}
    ~EstadoMenuJuego() override { EstadoMenuJuego::Libera(); }
    int Init();
    void Libera() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    void Desactiva() override;
    void ParaMusica() override { SetMusicaMenu(false); }

    // What the screens ask of their owner.
    void SetVentanaC(V_Ventana* pantalla) override;
    void LoadGrlFondoB(const char* fichero, const char* nombre) override;
    GEBitmap* GetGraficoFondoB(const char* nombre) override;
    // Back to the game.
    void Cierra();
    // The mission is destroyed and the main menu comes back.
    void CierraVentanaB();
    // Loads a saved game's slot; the menu stays when there is no such file. True when it loads.
    bool CierraVentanas(int32_t hueco);
    // Loads the quick save; the menu stays when there is none. True when it loads.
    bool CargaRapidaYCierra();
    void GrabaRapidaSesion();
    // The session's mission starts again.
    void CierraYLanza();
    // Follows the music option: starts the menu music when it is on, stops it when off.
    void UpdateMusicaMenuC();
    void SetVolumenMusicaC(float volumen);
    // The video options changed the mode: leaving switches to the game's resolution.
    void MarcaModoVideoCambiado() { modoVideoCambiado = true; }

    PantallaMenu* GetPantallaActual() const { return actual; }
    int32_t GetModoFondo() const { return modoFondo; }

    PantallaMenu* actual = nullptr;
    // The screens, in the order they are built.
    PantallaMenu* pantallaInGame = nullptr;
    PantallaMenu* pantallaCargarPartida = nullptr;
    PantallaMenu* pantallaGrabarPartida = nullptr;
    PantallaMenu* pantallaOpciones = nullptr;
    PantallaMenu* pantallaOpcionesVideo = nullptr;
    PantallaMenu* pantallaOpcionesSonido = nullptr;
    PantallaMenu* pantallaOpcionesJuego = nullptr;
    int32_t canalMusica = -1;
    bool modoVideoCambiado = false;

protected:
    // The in-game menu screen and its owner kind: the network game's state builds its own.
    virtual PantallaMenu* CreaPantallaInGame();
    virtual int32_t GetTipoDuenoInGame() const;
    void SetMusicaMenu(bool activa);
    // Background freed, screen closed, root emptied.
    void CierraTodo();

private:
    void LiberaFondo();
};
