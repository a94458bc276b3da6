// The link through which a scenario's scene shows the objects of an additional scenario's scene:
// the views ask it which of those objects they see and whether their turn hides the link.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>

struct RestriccionVista;

class EnlaceEscenarios {
public:
    // The restriction stays its additional scene's; none lets everything through.
    EnlaceEscenarios(const RestriccionVista* restriccion, int32_t escenario)
        : restriccion_(restriccion), escenario_(escenario) {}

    // Whether a point of the linked scene shows in the view of the given viewpoint slot.
    bool IsVisible(const Vec3& p, const GEProyeccion* proyeccion, int32_t vista) const;
    // True when the link has an arc and the view's turn lies inside it.
    bool IsOculto(uint32_t giro) const;
    // The linked scenario's index.
    int32_t GetEscenario() const { return escenario_; }

private:
    const RestriccionVista* restriccion_ = nullptr;
    int32_t escenario_ = -1;
};
