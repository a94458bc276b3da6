// The appearance effect of interface images: a 16-bit copy swept from a tint colour to the image's
// own colours from the top down, then darkened to black in steps.
#pragma once

#include <cstdint>

class Bicho;
class GEAreaDibujo;
class GEBitmapRLE;
class GEBitmapRLE16;
class PoligonoSuelo;

// The tint the sweep starts from; white at start-up.
extern uint16_t ColorAparicion;

class EfectoAparicion {
public:
    EfectoAparicion() = default;
    ~EfectoAparicion();
    EfectoAparicion(const EfectoAparicion&) = delete;
    EfectoAparicion& operator=(const EfectoAparicion&) = delete;

    int Reset();
    void Libera();
    // One step per interface tick; from the end on, the state minus one, else 0.
    int Avanza(GEBitmapRLE* fuente);
    // 0 while there is something to draw or nothing yet, 1 once finished.
    int Dibuja(GEAreaDibujo& area, int32_t x, int32_t y, GEBitmapRLE* fuente);
    // A 16-bit copy of the source's rows blended towards colour: sweep mode (modo -1) weighs row r
    // by n - r, any other mode weighs every row by modo. Null when the source is unusable.
    static GEBitmapRLE16* CreaImagen(GEBitmapRLE* fuente, int32_t n, uint16_t color, int32_t modo);

    uint8_t activo = 0;
    int32_t estado = 0; // 0 sweep, 1 fade, 2 and above finished
    int32_t contador = 0;
    int32_t nivel = 32;
    GEBitmapRLE16* imagen = nullptr;
};

// p blended with c at weight w (0 to 32), per channel of 5:6:5.
inline uint16_t MezclaAparicion(uint16_t p, uint16_t c, int32_t w) {
    const uint32_t rb =
        ((uint32_t(p & 0xF81Fu) * uint32_t(w) + uint32_t(c & 0xF81Fu) * uint32_t(32 - w)) >> 5) & 0xF81Fu;
    const uint32_t g =
        ((uint32_t(p & 0x07E0u) * uint32_t(w) + uint32_t(c & 0x07E0u) * uint32_t(32 - w)) >> 5) & 0x07E0u;
    return uint16_t(rb | g);
}

// A noise with every value given, through the world's noise manager; false without a world or
// manager, or when the manager refuses it.
bool AddRuidoCompletoMundo(int32_t clase, float radio, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente,
                           int32_t duracion);
