// Stand-in for the rope object until the world objects are built: what its drawn shape needs of
// it, the geometry it owns, rebuilt when an anchor moves, and the geometry's part of its save.
#pragma once

#include "Juego/Animacion/GeometriaCuerda.h"

#include <cstdint>
#include <memory>

class PoligonoSuelo;
class StreamGrabacion;

class Cuerda {
public:
    // A new geometry between the anchors; 0, 1 when it cannot be had.
    int InitGeometria(PoligonoSuelo* poligonoA, const float a[3], const float b[3], int32_t escenario, uint8_t r,
                      uint8_t g, uint8_t bl, uint8_t sombra);
    // An anchor moved: the geometry follows.
    void MueveExtremos(PoligonoSuelo* poligonoA, const float a[3], const float b[3]);
    // Reset, change of kind or unload: the geometry goes.
    void QuitaGeometria();
    GeometriaCuerda* GetGeometria() const { return geometria.get(); }
    // A presence word, then the geometry's block; a load makes a new geometry. 0, or 1 on failure
    // (no geometry then).
    int SerializaGeometria(int grabar, StreamGrabacion* s);

private:
    std::unique_ptr<GeometriaCuerda> geometria;
};
