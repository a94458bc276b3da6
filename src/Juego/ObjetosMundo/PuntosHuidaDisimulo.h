// Disguise points (PUNTOS_HUIDA_DISIMULO): places with their floor polygon where a character walks
// to blend in. Each use turns the list by one place, so successive characters start from different
// points. Not saved: a restored game reads the section again.
#pragma once

#include <cstdint>
#include <vector>

class NodoMsb;
class PoligonoSuelo;

struct PuntoDisimulo {
    float pos[3] = {};
    // Under the point in its scenario; null when the scenario is unknown or nothing lies there.
    PoligonoSuelo* poligono = nullptr;
};

class PuntosHuidaDisimulo {
public:
    // Empty, not loaded.
    void Init();
    // Appends a point per entry ("XYZ", "ESC"); 1 for a null section, else 0 and loaded.
    int Load(const NodoMsb* seccion);
    // The last point becomes the first, the others keep their order; fewer than two: unchanged.
    void Rota();
    // Frees the points and clears the loaded flag.
    void Reset();

    bool IsCargado() const { return cargado != 0; }
    const std::vector<PuntoDisimulo>& GetPuntos() const { return puntos; }
    // Set while a caller walks the list: points read meanwhile are not taken.
    bool recorriendo = false;

private:
    uint8_t cargado = 0;
    std::vector<PuntoDisimulo> puntos;
};
