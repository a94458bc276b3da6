// The animated menu model's frame stepper.
#include "Menus/AnimacionMenu.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"

#include <cmath>

float AnimacionMenu::Avanza(GECanalAnimacion3d& canal, float paso) {
    canal.frame = canal.IsAtras() ? canal.frame - paso : canal.frame + paso;
    canal.Resuelve();
    return canal.frame;
}

bool AnimacionMenu::IsFin(const GECanalAnimacion3d& canal) {
    const float ultimo = canal.entrada ? float(canal.entrada->numFrames) - 1.0f : -1.0f;
    // The integer part, rounded toward zero, compared as a float: no cast of an unbounded frame.
    return std::trunc(canal.frame) == ultimo;
}
