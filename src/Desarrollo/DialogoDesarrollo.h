// The developers' control panel: the debug overlays of the main viewer and the game screen, test
// flags, draw levels, the frame rate and the other developer dialogs.
#pragma once

#include "Desarrollo/ObjetoWin.h"

#include <cstdint>

class SupraInterfaz;

enum : int32_t {
    IDC_BARRA_FPS = 1215,
    IDC_TEXTO_FPS = 1217,
};

// A check box that mirrors an overlay: its control id and the overlay's number; "sincroniza"
// false for the boxes the panel leaves as the user clicked them.
struct CasillaOverlay {
    int32_t id;
    const char* texto;
    int32_t overlay;
    bool sincroniza;
};
// A colour swatch beside a box: the hidden control it fills and its colour.
struct MuestraColor {
    int32_t id;
    int32_t junto;
    uint8_t r, g, b;
};

const CasillaOverlay* GetCasillasOverlayVisor(int& n);
const CasillaOverlay* GetCasillasOverlayPantalla(int& n);
const MuestraColor* GetMuestrasColor(int& n);

class D_DEVELOPER : public DialogoWin {
public:
    ~D_DEVELOPER() override;
    void Actualiza() override { Sincroniza(); }
    int64_t OnCommand(int32_t codigo, uint64_t wParam, int64_t lParam) override;
    int64_t OnMessage(uint32_t mensaje, uint64_t wParam, int64_t lParam) override;
    void OnPaint(int64_t hdc) override;
    // Every box and radio button from the program's state.
    void Sincroniza() override;
    // 0 when the panel opened, 1 when it could not be made.
    int Open();
};

// The "Traza Fps" switch's handler: nothing without a viewer manager or in full screen; focuses
// the open panel, else opens one.
void AbreDialogoDesarrollo(SupraInterfaz* pantalla, int32_t p1 = 0, int32_t p2 = -1);
