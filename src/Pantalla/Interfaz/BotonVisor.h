// A viewer's image button (lock camera, close, go): drawn brighter when pressed or under the
// pointer, hit only on the image's own pixels; a click gives the viewer the button's value.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>

class GEBitmap;
class GestorLibreriasGraficas;
class Visor;

class BotonVisor : public V_Ventana {
public:
    BotonVisor() = default;
    ~BotonVisor() override = default;

    // Looks the images up in the libraries given, or else in the interface's; the second and
    // third name may be null. The window is as large as the largest image. 0 on success.
    int Init(Visor* visor, int32_t valor, int32_t capa, const char* nombre1, const char* nombre2 = nullptr,
             const char* nombre3 = nullptr, GestorLibreriasGraficas* graficos = nullptr);

    void Draw(GEAreaDibujo& area) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void OnMouseEnter() override { encima = 1; }
    void OnMouseLeave() override;
    void OnPierdeCaptura() override { luce = 0; }
    int IsInside(int32_t x, int32_t y) override;

    // Clicks go here instead of the viewer when set (tests).
    static inline void (*s_Click)(Visor* visor, int32_t valor) = nullptr;

    int32_t valor = 0;
    uint8_t pulsado = 0, luce = 0, encima = 0;
    GEBitmap* imagenes[3] = {};
    uint8_t espejo = 0;
    Visor* visor = nullptr;
};
