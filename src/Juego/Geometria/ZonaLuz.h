// The lit area of a dynamic light on the ground: an inner ellipse that lights and an outer band
// where an object only takes part of its shadow from the light.
#pragma once

#include <cstdint>

class GEProyeccion;
class LuzDinamica;
class Poligono2D;

struct ZonaLuz {
    // Radians to binary angles (2^32 per turn) and binary angles to degrees.
    static constexpr double kRadianesABinario = 683565256.5544953;
    static constexpr double kBinarioAGrados = 8.381903e-8;
    static constexpr int kPuntosCono = 20;

    // Computes both ellipses, the angle and the offset, and marks the area valid.
    static void CalculaElipses(LuzDinamica& luz);
    // Inside the inner (outer) ellipse; false for a light that is off or a point above the light.
    static bool ContienePunto(LuzDinamica& luz, float x, float y, float z);
    static bool ContienePunto2(LuzDinamica& luz, float x, float y, float z);
    // The shadow this light gives an object at p: angle in degrees and elongation (capped at 2);
    // with mezcla, blended with the scenario's own shadow (angulo, elong on entry) by the band.
    static void Calcula(LuzDinamica& luz, const float p[3], float& angulo, float& elong, bool mezcla);
    // The 20-point screen outline of the inner (outer) ellipse.
    static void DibujaCono(LuzDinamica& luz, const GEProyeccion& p, Poligono2D& contorno);
    static void DibujaCono2(LuzDinamica& luz, const GEProyeccion& p, Poligono2D& contorno);
};
