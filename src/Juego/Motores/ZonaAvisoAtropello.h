// The run-over warning zones of a vehicle: a quadrilateral ahead and one behind in the vehicle's own
// frame, their placed copies, and the two escape edges of each.
#pragma once

#include "utils/Poligono2D.h"

#include <cstdint>

class Bicho;
class NodoMsb;
class StreamGrabacion;

class ZonaAvisoAtropello {
public:
    virtual ~ZonaAvisoAtropello() = default;

    // ZONA_AVISO_ATROPELLO_DELANTE and _DETRAS, 4 points each; ARISTAS_ESCAPE_DELANTE and
    // _DETRAS, 2 vertex-index pairs each. 1 when a key is missing or holds another count.
    int Load(const NodoMsb* nodo);
    // Loaded byte; when set, the escape edges and the loaded byte again, then the four polygons.
    virtual int Serializa(int grabar, StreamGrabacion* s);
    // Places the zone at the vehicle's position and heading.
    void TestDelante(const float* pos, uint32_t angulo) { delante.Transforma(delanteColocada, pos[0], pos[1], angulo); }
    void TestDetras(const float* pos, uint32_t angulo) { detras.Transforma(detrasColocada, pos[0], pos[1], angulo); }
    // The escape point for an entity from the placed zone's escape edges: on the nearer edge, at
    // 10% to 90% of it, z 0 unless the way there is free (then the floor height there).
    void EscapeDelante(const Bicho* b, float* salida) const { Escape(delanteColocada, aristasDelante, b, salida); }
    void EscapeDetras(const Bicho* b, float* salida) const { Escape(detrasColocada, aristasDetras, b, salida); }

    Poligono2D delante, detras, delanteColocada, detrasColocada;
    int32_t aristasDelante[2][2] = {};
    int32_t aristasDetras[2][2] = {};
    uint8_t cargado = 0;

private:
    static void Escape(const Poligono2D& zona, const int32_t (&aristas)[2][2], const Bicho* b, float* salida);
};
