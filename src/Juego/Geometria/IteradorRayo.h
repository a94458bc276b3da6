// A walk along a segment through the floor polygons of a sector, polygon by polygon across shared
// edges, from a known start polygon. It lives on the caller's stack and allocates nothing.
#pragma once

#include <cstdint>

class AristaPoligono;
class PoligonoSuelo;
class Sector;

class IteradorRayo {
public:
    IteradorRayo() = default;

    // 0 on success, 1 without a start polygon. A segment without horizontal length starts at t = 1.
    int Inicia(const float desde[3], const float hasta[3], PoligonoSuelo* inicio);
    // As Inicia in x and y; 1 also when the start polygon does not hold the start point.
    int Inicia2D(const float desde[2], const float hasta[2], PoligonoSuelo* inicio);
    // True when it stepped into the next polygon; false at the end of the segment (finished clear)
    // or at a border or a step that found no way on (finished set).
    bool Avanza();
    // As Avanza; off the border of an overlay polygon it drops onto the polygon beneath.
    bool AvanzaConCaida();
    void Fin() { valido = 0; }
    void FinOtro() { Fin(); }

    void GetPunto2D(float out[2]) const;
    void GetPunto(float out[3]) const;
    // Where the ray leaves the current polygon.
    void GetPuntoSalida(float out[2]) const;
    // Just inside the current polygon after the last crossing.
    void GetPuntoDentro(float out[3]) const;
    // The end when the current polygon holds it, else the crossing pulled toward the centre.
    void GetPuntoFinal(float out[2], const float fin[2]) const;
    // Where a blocked walk stopped, and a point just before the blocking crossing.
    void GetPuntoBloqueo(float out[3]) const;
    void GetPuntoAntesBloqueo(float out[3]) const;

    float GetLongitud2D() const;

    uint8_t valido = 0;
    float t = 0;
    float tAnterior = 0;
    PoligonoSuelo* actual = nullptr;
    PoligonoSuelo* anterior = nullptr;
    AristaPoligono* arista = nullptr;
    float dx = 0, dy = 0, dz = 0;
    float ox = 0, oy = 0, oz = 0;
    float caida[3] = {0, 0, 0};
    PoligonoSuelo* poligonoCaida = nullptr;
    uint8_t terminado = 0;
    Sector* sector = nullptr;
    // Steps taken; a walk ends after entering each polygon of its sector as often as a line can.
    uint32_t pasos = 0;

private:
    bool Paso();
};
