// A white box that the left button drags around with the mouse capture; losing the capture in
// the middle of a drag puts it back where the drag started.
#pragma once

#include "Ventanas/V_Ventana.h"

class V_VentanaArrastrable : public V_Ventana {
public:
    static constexpr int32_t kCursorArrastre = 14;

    ~V_VentanaArrastrable() override { V_VentanaArrastrable::Free(); }

    void Draw(GEAreaDibujo& area) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void OnPierdeCaptura() override;

    virtual int32_t GetCursorArrastre() { return arrastrando ? kCursorArrastre : 0; }
    int Init(const char* titulo, const GERectangulo& r);

    bool arrastrando = false;
    int32_t origenX = 0;
    int32_t origenY = 0;
    int32_t agarreX = 0;
    int32_t agarreY = 0;
};
