// The floor area a vision cone covers: the floor polygons of the eye's sector seen from the eye,
// clipped to the cone and split into distance bands, for the view indicator to draw.
// Stand-in parts: no obstacle, wall or ledge shadows, no window cut and no mode-1 trapezoid.
#pragma once

#include <cstdint>
#include <vector>

class PoligonoSuelo;
class Sector;
class Vista;

// A convex piece of floor: its points, band (0 focus, 1 far, 2 near) and floor polygon.
struct PiezaVista {
    static constexpr int32_t kMaxPuntos = 64;
    float p[kMaxPuntos][3] = {};
    int32_t n = 0;
    int32_t banda = 2;
    PoligonoSuelo* suelo = nullptr;
};

// A half-plane through a and b: a point is outside when (p - a) . normal > 0.
struct SemiplanoVista {
    float a[2] = {}, normal[2] = {};
    static SemiplanoVista De(const float a[2], const float b[2]);
    bool Fuera(const float p[3]) const { return (p[0] - a[0]) * normal[0] + (p[1] - a[1]) * normal[1] > 0.0f; }
};

// The inside part of the piece stays in "dentro", the outside part goes to "fuera" (either may be
// null); each keeps the band and floor. Fewer than three points make an empty piece.
void CortaPiezaVista(const PiezaVista& pieza, const SemiplanoVista& s, PiezaVista* dentro, PiezaVista* fuera);

class RecortadorPoligonos {
public:
    // Only a vision of kind 1; 0 on success, 1 otherwise (nothing is then clipped).
    int SetVista(Vista* v);
    void Libera();
    bool IsValido() const { return valido != 0; }
    // Recomputes when the eye, heading, opening, mode or reach changed or the vision reports a
    // change; 1 while the area is current, 0 when the vision is off or has no floor.
    int Recorta();
    const std::vector<PiezaVista>& GetSalidas() const { return salidas; }
    // How many times the area was computed, for the checks.
    int32_t GetNumCalculos() const { return calculos; }

private:
    void Calcula(const float ojo[3], PoligonoSuelo* suelo, uint32_t rumbo, uint32_t semiAmplitud, float alcance);
    void CortaArco(const float ojo[2], double h, double a, float radio, int32_t desde, int32_t en, int32_t fuera);

    uint8_t valido = 0;
    Vista* vista = nullptr;
    std::vector<PiezaVista> salidas;
    Sector* sector = nullptr;
    float ojoCache[3] = {};
    uint32_t rumboCache = 0, semiAmplitudCache = 0;
    int32_t modoCache = 87;
    float alcanceCache = 0;
    int32_t calculos = 0;
};
