// Delta masks of the scenery in front of a viewpoint: the plain form of the older scene files,
// the band form used in place from the viewpoint's mask data, and the group of masks of one scene
// object. For now they hold their rectangle and data; decoding comes later.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cstdint>

class GEMascaraDelta {
public:
    GEMascaraDelta() = default;
    ~GEMascaraDelta() { Libera(); }
    GEMascaraDelta(const GEMascaraDelta&) = delete;
    GEMascaraDelta& operator=(const GEMascaraDelta&) = delete;

    // Room for the row table (4 x height) and tamanoRuns bytes of runs; 1 on failure.
    int Crea(const GERectangulo& rect, uint32_t tamanoRuns);
    void Libera();

    GERectangulo rect;
    uint8_t* datos = nullptr;
    uint32_t tamano = 0;
};

class GEMascaraDeltaRLE {
public:
    GEMascaraDeltaRLE() = default;
    ~GEMascaraDeltaRLE() { Libera(); }
    GEMascaraDeltaRLE(const GEMascaraDeltaRLE&) = delete;
    GEMascaraDeltaRLE& operator=(const GEMascaraDeltaRLE&) = delete;

    // Binds the mask to band data it does not own.
    void SetDatos(const GERectangulo& rect, const uint8_t* datos, uint32_t tamano);
    // Converts a plain mask to the band form. Not done yet: 1.
    int Construye(const GEMascaraDelta& plana);
    void Libera();

    GERectangulo rect;
    const uint8_t* datos = nullptr;
    uint32_t tamano = 0;
    bool propios = false;
    bool encendida = true;
};

class GEConjuntoMascaras {
public:
    GEConjuntoMascaras() = default;
    ~GEConjuntoMascaras() { Libera(); }
    GEConjuntoMascaras(const GEConjuntoMascaras&) = delete;
    GEConjuntoMascaras& operator=(const GEConjuntoMascaras&) = delete;

    // n band masks for a scene object; 1 on failure.
    int CreaRLE(uint32_t n, uint32_t objeto);
    void Libera();
    // The union of the masks' rectangles.
    void CalculaRect();

    uint32_t objeto = 0;
    uint32_t numMascaras = 0;
    GEMascaraDeltaRLE* mascaras = nullptr;
    GERectangulo rect;
};
