// A view's or camera's background buffer: the colour and depth images a 3D background renders
// into, with its depth range and the depth mask objects are drawn against.
#pragma once

#include "EngineGrafico/GEElementoGraficoBuffer.h"
#include "EngineGrafico/GEProyeccion.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <cstdint>
#include <memory>

class GEBufferFondo {
public:
    static constexpr float kMaxProfundidad = 65499.0f;

    GEBufferFondo() = default;
    ~GEBufferFondo() { Libera(); }
    GEBufferFondo(const GEBufferFondo&) = delete;
    GEBufferFondo& operator=(const GEBufferFondo&) = delete;

    // The images (rect x zoom) and the depth mask; 0 and ready, else everything freed and 1.
    int Init(const GEProyeccion* parametros, const GERectangulo& rect, bool tercera, float cerca, float lejos,
             float pendienteArriba, float pendienteAbajo, float zoom);
    void Libera();
    // The depth mask for an object's rectangle, break row and depth word; null without one.
    GEMascaraProfundidad* GetMascara(const GERectangulo& rect, int32_t filaCorte, int32_t profundidad);
    // The 16-bit depth word of a depth: 65500 at or beyond the far depth.
    int32_t PalabraProfundidad(float d) const;
    bool HayImagen() const { return listo && color && color->datos; }

    uint8_t listo = 0;
    bool valido = false; // the renderer's changed mark
    GERectangulo rect;
    float pendienteArriba = 0.0f, pendienteAbajo = 0.0f;
    float escalaProfundidad = 0.0f;
    float cerca = 0.0f, lejos = 0.0f, zoom = 1.0f;
    int32_t origenX = 0, origenY = 0;
    GEProyeccion parametros;
    std::unique_ptr<GEBitmapPlano> color, profundidad, tercera;
    std::unique_ptr<GEMascaraProfundidad> mascara;
};
