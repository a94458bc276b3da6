// The graphic button: a picture of the screen's graphic library that lights up under the pointer
// and reports clicks to its parent (code 1 left, 2 right; double clicks too).
#pragma once

#include "Ventanas/V_Ventana.h"

class GEBitmap;

class V_BotonGrafico : public V_Ventana {
public:
    ~V_BotonGrafico() override { V_BotonGrafico::Free(); }

    void Draw(GEAreaDibujo& area) override;
    void OnMouseEnter() override { resaltado = true; }
    void OnMouseLeave() override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    int IsInside(int32_t x, int32_t y) override;
    void Pulsa(int32_t) override;
    void Activa() override;
    void OnGanaFoco() override;
    void OnPierdeFoco() override;

    int Init(bool siempreVisible, bool porRectangulo);
    // A picture with its own palette gets a second, 40% brighter row: the highlight.
    void SetGrafico(GEBitmap* imagen);
    // The picture's size, 10 x 10 without one.
    void SetPos(int32_t x, int32_t y);
    void SetPosCentro(int32_t cx, int32_t cy);

    bool resaltado = false;
    bool siempreVisible = false;
    bool porRectangulo = false;
    GEBitmap* grafico = nullptr;
    bool mezcla = false;
};
