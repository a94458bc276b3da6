// A view's or camera's background buffer: the colour and depth images a 3D background renders
// into, with its depth range and the depth mask objects are drawn against.
#pragma once

#include "EngineGrafico/GEElementoGraficoBuffer.h"
#include "EngineGrafico/GEProyeccion.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <cstdint>
#include <memory>

// What a background image was drawn from beyond the prepare arguments: the background (its
// address and load count), the clip rectangle that chose its polygons (none: all zero), its block
// masks, the palette row, the texture filter and the fill.
struct GEFirmaFondo {
    const void* fondo = nullptr;
    uint32_t carga = 0;
    float recorte[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t visibles[2] = {0, 0};
    uint32_t primeraPasada[2] = {0, 0};
    uint8_t alterna = 0;
    int32_t filtro = 0;
    uint16_t relleno = 0;

    bool operator==(const GEFirmaFondo&) const = default;
};

class GEBufferFondo {
public:
    enum : int { PREPARA_ERROR = -1, PREPARA_NUEVA = 0, PREPARA_GUARDADA = 1 };

    static constexpr float kMaxProfundidad = 65499.0f;

    GEBufferFondo() = default;
    ~GEBufferFondo() { Libera(); }
    GEBufferFondo(const GEBufferFondo&) = delete;
    GEBufferFondo& operator=(const GEBufferFondo&) = delete;

    // The images (rect x zoom) and the depth mask; 0 and ready, else everything freed and 1.
    int Init(const GEProyeccion* parametros, const GERectangulo& rect, bool tercera, float cerca, float lejos,
             float pendienteArriba, float pendienteAbajo, float zoom);
    void Libera();
    // Ready for a drawing of rect: PREPARA_GUARDADA when the finished image was drawn with the
    // same arguments and firma (it is kept; nothing to draw), else the images are made anew as
    // Init does (PREPARA_NUEVA, or PREPARA_ERROR with everything freed).
    int Prepara(const GEProyeccion& parametros, const GERectangulo& rect, bool tercera, float cerca, float lejos,
                float pendienteArriba, float pendienteAbajo, float zoom, const GEFirmaFondo& firma);
    // The image must be drawn again at the next prepare.
    void Invalida() { valido = false; }
    // The depth mask for an object's rectangle, break row and depth word; null without one.
    GEMascaraProfundidad* GetMascara(const GERectangulo& rect, int32_t filaCorte, int32_t profundidad);
    // The 16-bit depth word of a depth: 65500 at or beyond the far depth.
    int32_t PalabraProfundidad(float d) const;
    bool HayImagen() const { return listo && color && color->datos; }

    uint8_t listo = 0;
    bool valido = false; // a finished drawing fills the images
    GERectangulo rect;
    float pendienteArriba = 0.0f, pendienteAbajo = 0.0f;
    float escalaProfundidad = 0.0f;
    float cerca = 0.0f, lejos = 0.0f, zoom = 1.0f;
    int32_t origenX = 0, origenY = 0;
    GEProyeccion parametros;
    std::unique_ptr<GEBitmapPlano> color, profundidad, tercera;
    std::unique_ptr<GEMascaraProfundidad> mascara;

private:
    // The prepare arguments of the image held, as given.
    struct Peticion {
        GEProyeccion parametros;
        GERectangulo rect;
        bool tercera = false;
        float cerca = 0.0f, lejos = 0.0f, arriba = 0.0f, abajo = 0.0f, zoom = 0.0f;
        GEFirmaFondo firma;
    };
    static bool Iguales(const Peticion& a, const Peticion& b);
    Peticion peticion_;
};
