// The decorations screen: for the campaign's main missions, which decorations the session's
// player has earned at the current difficulty, ten slots in two rows of five, each with its
// mission's title as tooltip. Any key, click or controller code goes back to the campaign missions.
#pragma once

#include "Menus/PantallaMenu.h"

class GEBitmap;

class PantallaFondo : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\DECORATIONS.GRL";
    static constexpr const char* kFondo = "Fondo";
    static constexpr const char* kImagenEncendida = "Decoracion";
    static constexpr int kNumHuecos = 10;
    static constexpr int32_t kAnchoHover = 88;
    static constexpr int32_t kAltoHover = 110;
    struct Hueco {
        int32_t xImagen, yImagen;
        int32_t xHover, yHover;
    };
    // Absolute surface positions: this screen is not centred.
    static const Hueco kHuecos[kNumHuecos];

    void Draw(GEAreaDibujo& area) override;
    void Abre() override;
    void Cierra() override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

    // Rewrites the slots' texts and lit flags from the campaign and the session's profile; without
    // either the slots keep what they had.
    void LeeDecoraciones();
    // The slot whose hover box holds the point, or -1.
    static int HuecoEn(int32_t x, int32_t y);

    // The mission titles belong to the campaign list.
    const char* textos[kNumHuecos] = {};
    bool encendidos[kNumHuecos] = {};
    GEBitmap* imagenEncendida = nullptr;

private:
    void VuelveCampana();
};
