// State 3: the main menu. It builds the menu screens once, shows one at a time as the root of its
// window tree, holds the graphic library of the screen on show and draws its background.
#pragma once

#include "Main/EstadoConVentanas.h"

class GEBitmap;
class GESpriteRLCA;
class GELibreriaGrafica;
class PantallaMenu;

class EstadoMenuPrincipal : public EstadoConVentanas {
public:
    static constexpr int kNumPantallas = 24;
    static constexpr const char* kMusicaMenu = "M_MENU.WAV";

    EstadoMenuPrincipal() : EstadoConVentanas(CONTEXTO_MENU_PRINCIPAL) {}
    ~EstadoMenuPrincipal() override { EstadoMenuPrincipal::Libera(); }
    int Init();
    void Libera() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    void Desactiva() override;
    void MarcaVueltaTutorial() override { vueltaTutorial = true; }
    void MarcaVueltaOpciones() override { vueltaOpciones = true; }
    void MarcaVueltaPartidas() override { vueltaPartidas = true; }
    void ParaMusica() override { SetMusicaMenu(false); }
    void SetMusica(bool permitida) override { musicaPermitida = permitida; }
    // False stops the menu music; true starts it again when the music option is on.
    void SetMusicaMenu(bool activa);
    // Follows the music option: starts the menu music when it is on, stops it when off.
    void UpdateMusicaMenu();
    // The menu music's volume, when it plays.
    void SetVolumenMusicaB(float volumen);
    // Closes the menus and launches the session's mission (previa: only opened, not marked).
    void LanzaMisionMenu(bool previa);
    // Closes the menus and starts the session's network mission, afresh or from the network quick
    // save, keeping the network mode the lobby set and switching the network game on.
    void LanzaMisionRed(bool cargar);
    // Loads the session profile's saved-game slot; the menus close only when its file is there.
    bool CargaSlot(int32_t hueco);
    // Loads the quick save; without one the menu music comes back and the screen stays.
    bool CargaRapidaMenu();
    // Shows the screen a network game started from the command line asked for, once; false when
    // none was asked for.
    bool MuestraPantallaRedPedida();

    void SetVentana(V_Ventana* pantalla) override;
    void LoadGrl(const char* fichero, const char* nombre) override;
    // As LoadGrl, the library made of one picture file (and a palette file, or none).
    void LoadGrlNombre(const char* fichero, const char* nombre, const char* paleta);
    void FreeGrl();
    GEBitmap* GetGrafico(const char* nombre) override;

    PantallaMenu* GetPantallaActual() const { return actual; }
    PantallaMenu* GetPantallaPrincipal() const { return pantallaPrincipal; }

    PantallaMenu* actual = nullptr;
    // The screens, in the order they are built.
    PantallaMenu* pantallaTutorial = nullptr;
    PantallaMenu* pantallaTutoriales = nullptr;
    PantallaMenu* pantallaCreditos = nullptr;
    PantallaMenu* pantallaPrincipal = nullptr;
    PantallaMenu* pantallaJugadores = nullptr;
    PantallaMenu* pantallaDificultad = nullptr;
    PantallaMenu* pantallaCampana = nullptr;
    PantallaMenu* pantallaVerPuntos = nullptr;
    PantallaMenu* pantallaFondo = nullptr;
    PantallaMenu* pantallaMisiones = nullptr;
    PantallaMenu* pantallaCargarPartida = nullptr;
    PantallaMenu* pantallaOpciones = nullptr;
    PantallaMenu* pantallaOpcionesVideo = nullptr;
    PantallaMenu* pantallaOpcionesSonido = nullptr;
    PantallaMenu* pantallaOpcionesJuego = nullptr;
    PantallaMenu* configuracionTeclas = nullptr;
    PantallaMenu* pantallaJugadoresRed = nullptr;
    PantallaMenu* pantallaConexion = nullptr;
    PantallaMenu* pantallaSesiones = nullptr;
    PantallaMenu* pantallaMisionesRed = nullptr;
    PantallaMenu* pantallaVersus = nullptr;
    PantallaMenu* pantallaPartidaRed = nullptr;
    PantallaMenu* pantallaEsperaServidor = nullptr;
    PantallaMenu* pantallaVideo = nullptr;

    // The animated background, drawn while no picture is set; null when it did not load.
    GESpriteRLCA* fondoAnimado = nullptr;
    // One-shot choices of the screen the next activation shows.
    bool vueltaTutorial = false;
    bool vueltaTutoriales = false;
    bool vueltaOpciones = false;
    bool vueltaPartidas = false;
    bool vueltaIntro = false;
    bool musicaPermitida = false;
    int32_t canalMusica = -1;

private:
    // The screen a network game started from the command line asked for, taken once.
    PantallaMenu* TomaPantallaRedPedida();
    void CierraActual();
    void LiberaFondo();
    void LiberaFondoAnimado();
};
