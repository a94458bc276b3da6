// Footstep sounds of the ground kinds: loaded with the mission, played by the animators' step marks.
#pragma once

#include <cstdint>

class PoligonoSuelo;

// Loads the footstep sounds; 0 on success.
int CargaSonidosPasos();
// A footstep of the polygon's ground kind at the position; running steps sound harder.
void ReproduceSonidoPasos(const float pos[3], PoligonoSuelo* poligono, uint8_t corriendo, float volumen);
// Footsteps asked for since the start: the stand-in plays no sound yet.
int32_t GetNumPasosPedidos();
