// A viewpoint of a pre-drawn scenario: its angles and offset, its picture and the mask groups of
// the scenery in front of it.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>

class GEConjuntoMascaras;
class GEEscena;
class GEImagenFondoPaleta;
class GEImagenFondoRLE;

class GEPuntoVista {
public:
    enum : uint32_t { FLAG_LISTO = 2, FLAG_MASCARAS = 4 };

    GEPuntoVista() = default;
    ~GEPuntoVista() { Libera(); }
    GEPuntoVista(const GEPuntoVista&) = delete;
    GEPuntoVista& operator=(const GEPuntoVista&) = delete;

    void Init(GEEscena* escena, int indice);
    void SetAngulos(uint32_t giro, uint32_t inclinacion, const Vec2& offset);
    // The mask groups and a data buffer of tamano rounded up to 4; 1 on failure (all released).
    int CreaMascaras(uint32_t grupos, uint32_t tamano);
    void LiberaMascaras();
    // Also deletes both pictures.
    void Libera();
    bool IsListo() const { return (flags & FLAG_LISTO) != 0; }

    GEEscena* escena = nullptr;
    uint32_t flags = 0;
    int indice = 0;
    uint8_t especial = 0;
    uint32_t giro = 0;
    uint32_t inclinacion = ANGULO_90;
    float offsetX = 0.0f, offsetY = 0.0f;
    GEImagenFondoPaleta* imagenPaleta = nullptr;
    GEImagenFondoRLE* imagenRLE = nullptr;
    uint32_t numGrupos = 0;
    GEConjuntoMascaras* grupos = nullptr;
    uint8_t* datosMascaras = nullptr;
    uint32_t tamanoDatosMascaras = 0;
};
