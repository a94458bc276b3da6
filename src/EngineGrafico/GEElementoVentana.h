// A window-mapped element drawn over the screen: the game cursor. Its drawing state (bit 8) is
// cleared by its owner whenever the display changes.
#pragma once

#include <cstdint>

class GEAreaDibujo;
class GEBitmap;
class GEDispositivoVideo;

class GEElementoVentana {
public:
    enum : uint32_t { FLAG_INICIADO = 1, FLAG_VISIBLE = 2, FLAG_DIBUJO = 0x100 };

    GEElementoVentana() = default;
    ~GEElementoVentana() { Libera(); }
    GEElementoVentana(const GEElementoVentana&) = delete;
    GEElementoVentana& operator=(const GEElementoVentana&) = delete;

    // Always 0: bound to the device, no image, far off the screen, not visible.
    int Init(GEDispositivoVideo* dispositivo);
    void Libera();
    void SetBitmap(int32_t x, int32_t y, GEBitmap* imagen);
    // Draws the image with its hot spot at the position into the frame's area, when visible.
    void Draw(GEAreaDibujo& area);
    bool IsVisible() const;
    void SetVisible(bool visible) { flags = visible ? (flags | FLAG_VISIBLE) : (flags & ~FLAG_VISIBLE); }
    void ResetDibujo() { flags &= ~FLAG_DIBUJO; }

    uint32_t flags = 0;
    GEDispositivoVideo* dispositivo = nullptr;
    GEBitmap* imagen = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};
