// A window-mapped element drawn over the screen: the game cursor. Drawn into every frame, and
// moved between frames on the last presented picture, restoring what lay under it, so that it
// follows the mouse at the mouse's rate. Its saved background (bit 8) is forgotten by its owner
// whenever the display changes.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <cstdint>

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
    // Stores a new position or image and moves the element on the presented picture; nothing
    // when all three are unchanged.
    void SetPosicion(int32_t x, int32_t y, GEBitmap* imagen);
    // Redraws the element on the presented picture at its position.
    void Refresca();
    // Draws the image with its hot spot at the position into the frame's area, when visible, and
    // keeps what lies under it.
    void Draw(GEAreaDibujo& area);
    bool IsVisible() const;
    void SetVisible(bool visible) { flags = visible ? (flags | FLAG_VISIBLE) : (flags & ~FLAG_VISIBLE); }
    void ResetDibujo() { flags &= ~FLAG_DIBUJO; }

    // Moves the element on a target surface whose window lies at ventana: the back path draws into
    // a frame, the front path moves it on a presented picture.
    void Actualiza(GESuperficieMemoria& destino, const GERectangulo& ventana, bool frente);

    uint32_t flags = 0;
    GEDispositivoVideo* dispositivo = nullptr;
    GEBitmap* imagen = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    // Where the saved background belongs, window coordinates, clipped to the window.
    GERectangulo rectSalvado;
    // The last rectangle written to a front target (window coordinates) and the count of writes.
    GERectangulo ultimoVolcado;
    int32_t volcados = 0;

private:
    void DrawSeparado(GESuperficieMemoria& destino, const GERectangulo& ventana, const GERectangulo& nuevo,
                      bool frente);
    void DrawSolapado(GESuperficieMemoria& destino, const GERectangulo& ventana, const GERectangulo& nuevo);
    // Copies the target's pixels under r (window coordinates) into the save-under surface.
    bool Salva(const GESuperficieMemoria& origen, int32_t ox, int32_t oy, const GERectangulo& r);
    void Vuelca(GESuperficieMemoria& destino, const GERectangulo& ventana, const GESuperficieMemoria& origen,
                const GERectangulo& r);

    GESuperficieMemoria salvado_;
};
