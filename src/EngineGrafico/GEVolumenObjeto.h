// Volumes of scene objects and background volumes: a cylinder or a polygon prism with a flat or
// sloped top, and what a volume looks like in each view slot.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"
#include "EngineGrafico/GEParteObjeto.h"

#include <cstdint>

class GEAreaDibujo;

class GEVolumenObjeto {
public:
    enum { TIPO_NINGUNO = 0, TIPO_CILINDRO = 1, TIPO_POLIGONO = 2 };
    enum : uint32_t { FLAG_INCLINADO = 0x10, FLAG_SENTIDO_MAS = 0x100, FLAG_SENTIDO_MENOS = 0x200 };

    GEVolumenObjeto() = default;
    ~GEVolumenObjeto();
    GEVolumenObjeto(const GEVolumenObjeto&) = delete;
    GEVolumenObjeto& operator=(const GEVolumenObjeto&) = delete;

    void SetCilindro(float radio, float altura);
    // 0, or 1 when the vertices cannot be had (kind 0 then).
    int SetPoligono(int32_t n, const Plano* plano);
    void SetPlano(const Plano& p);
    void SetAltura(float h);
    void SetSentido(int32_t s);
    // Frees the vertices; kind 0.
    void Libera();

    int GetTipo() const { return int(flags & 0xF); }
    // Height of the top at (x, y) relative to the position.
    float GetAlturaEn(float x, float y) const;
    // The footprint of the volume at a position and angle in a view: 0, or 1 when it is empty or
    // lies outside recorte. With desplazamiento the screen centre is the integer projection
    // moved by its corner.
    int Proyecta(GEParteObjeto& parte, const VistaDibujo& vista, const Vec3& pos, uint32_t angulo,
                 const GERectangulo* recorte = nullptr, const GERectangulo* desplazamiento = nullptr) const;
    // Developer outline: ellipse or prism at a position, screen = (projected - origin) x zoom.
    void DibujaTraza(GEAreaDibujo& area, const VistaDibujo& vista, const Vec3& pos, uint32_t angulo,
                     const Vec3& origenZoom, uint16_t color) const;

    uint32_t flags = 0;
    float radio = 0.0f;
    float altura = 0.0f;
    int32_t numVertices = 0;
    Vec2* vertices = nullptr;
    Plano plano;
};

// A piece of pre-drawn scenery that objects are ordered against: one footprint per viewpoint.
class GEVolumenFondo {
public:
    GEVolumenFondo() = default;
    ~GEVolumenFondo() { LiberaPartes(); }
    GEVolumenFondo(const GEVolumenFondo&) = delete;
    GEVolumenFondo& operator=(const GEVolumenFondo&) = delete;

    // A new footprint for that viewpoint; the projection's result (1 also when memory runs out).
    int CreaParte(const VistaDibujo& vista, int puntoVista);
    void AseguraParte(int puntoVista, const VistaDibujo& vista);
    GEParteObjeto* GetParte(int puntoVista) const;
    void QuitaParte(int puntoVista);
    void LiberaPartes();
    // Forgets the footprints without freeing them.
    void LimpiaPartes();
    void DibujaTraza(GEAreaDibujo& area, const VistaDibujo& vista, const Vec3& origenZoom) const;

    Vec3 posicion;
    GEVolumenObjeto volumen;
    GEParteObjeto* partes[NUM_HUECOS_VISTA] = {};
    uint32_t etiqueta = 0;
};
