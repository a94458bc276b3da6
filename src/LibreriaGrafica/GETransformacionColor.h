// Colour transformations: tone curves or a tint applied to an R, G, B triple before it becomes a pixel.
#pragma once

#include <cstdint>

// One tone curve: up to 8 (input, output) points in ascending input order.
struct GEGradiente {
    uint8_t canales = 0; // bit 0 red, bit 1 green, bit 2 blue
    int32_t numPuntos = 0;
    uint8_t puntos[8][2] = {};

    // The curve at x, clamped to 0..255. Beyond the last point the value is left as it is.
    float GetValor(float x) const;
};

class GETransformacionColor {
public:
    enum { TIPO_CURVAS = 0, TIPO_GRIS_CURVAS = 1, TIPO_TINTE_BLANCO = 2, TIPO_TINTE = 3 };

    GETransformacionColor() = default;
    ~GETransformacionColor() { Libera(); }
    GETransformacionColor(const GETransformacionColor&) = delete;
    GETransformacionColor& operator=(const GETransformacionColor&) = delete;

    // Allocates numCurvas curves (the caller fills them). Always valid afterwards.
    bool Crea(int32_t numCurvas, int32_t tipo);
    bool InitColor(uint8_t r, uint8_t g, uint8_t b, int32_t tipo);
    void Libera();
    // Transforms the triple in place; a transformation that is not valid leaves it unchanged.
    void Aplica(int32_t& r, int32_t& g, int32_t& b, float factor) const;

    bool IsValida() const { return valida; }
    int32_t GetNumCurvas() const { return numCurvas; }
    GEGradiente* GetCurva(int32_t i) { return i >= 0 && i < numCurvas ? &curvas[i] : nullptr; }

    bool valida = false;
    int32_t tipo = 0;
    uint8_t rojo = 0, verde = 0, azul = 0;
    int32_t numCurvas = 0;
    GEGradiente* curvas = nullptr;
};
