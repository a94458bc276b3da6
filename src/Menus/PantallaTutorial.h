// The tutorial desktop: the picture of one tutorial; a click or Enter starts its replay. When a
// replay ends the main menu comes back here on the next tutorial, whose replay starts by itself;
// after the last one the main menu shows the tutorial list. Escape or the right button goes back
// to the list. A desktop presented after a replay zooms in from its picture enlarged and plays the
// hand animation, whose end (or a click) starts the replay; closing it zooms its picture out, unless
// the player went back to the list.
#pragma once

#include "Menus/AnimacionMenu.h"
#include "Menus/PantallaMenu.h"

#include <memory>

class GEAreaDibujo;
class GEBitmap;
class GEBitmapPlano;

class PantallaTutorial : public PantallaMenu {
public:
    static constexpr const char* kDirTutorial = "DATA\\TUTORIAL\\";
    static constexpr const char* kFondo = "ESCRITORIO";
    static constexpr const char* kDirCapturas = "OUTPUT\\CAPTURAS\\";
    static constexpr const char* kFicheroMano = "DATA\\TUTORIAL\\MANOTUTO.ABI";
    // Where the hand is drawn.
    static constexpr int32_t kManoX = 77, kManoY = 762;

    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;

    void Abre() override;
    void Cierra() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

    // Starts the replay of row indice; a missing replay is named and the desktop stays.
    void IniciaReplay();

    // The zooms: frames and scales.
    static constexpr int32_t kFramesZoomEntrada = 50;
    static constexpr float kEscalaZoomEntrada = 1.5f;
    static constexpr float kPasoZoomEntrada = -0.01f;
    static constexpr int32_t kFramesZoomSalida = 60;
    static constexpr float kEscalaZoomSalida = 1.0f;
    static constexpr float kPasoZoomSalida = 0.01f;
    // Where a picture of ancho x alto scaled by s goes: centred across, and raised less the more it
    // grows.
    static void PosZoom(int32_t ancho, int32_t alto, float s, int32_t& x, int32_t& y);
    static void DibujaZoom(GEAreaDibujo& area, GEBitmap* imagen, float s);
    // Shows the picture for that many frames on the main window, the scale moving by paso each
    // frame; nothing without a window showing a mode.
    static void ReproduceZoom(GEBitmap* imagen, float desde, float paso, int32_t frames);
    // The zoom-in's first picture: the background with the hand's current image over it, in a
    // 16-bit picture of the background's size. 0, or 1 (destino empty) without a background or
    // memory.
    static int ComponeInicioZoom(GEBitmap* fondo, const AnimacionMenu* mano, GEBitmapPlano& destino);

    // The row to present, and the row whose replay the player starts himself.
    int32_t indice = 0;
    int32_t indiceMostrado = 0;
    // The hand over a presented desktop.
    std::unique_ptr<AnimacionMenu> mano;
    // Asks the desktop to close without its zoom.
    static bool saltaZoom;

private:
    void PulsaIzquierdo();
    void VuelveLista();
};
