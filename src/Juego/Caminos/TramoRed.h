// The nearest curved edge of the manoeuvre graph to a point or a character.
#pragma once

#include "Juego/ObjetosMundo/GrafoManiobras.h"

#include <cstdint>

class Bicho;
class Mundo;

// Filters of the nearest-edge search: every edge, only non-manoeuvre edges, or those and the
// manoeuvre edges with the given owner key.
enum : int32_t { FILTRO_TRAMOS_TODOS = 0, FILTRO_TRAMOS_SIN_MANIOBRA = 1, FILTRO_TRAMOS_DUENO = 2 };

// The nearest edge passing the filter, its nearest sampled t and whether the heading runs with
// it (within a quarter turn); 0, or 1 when there is none.
int32_t FindTramoCercano(const float punto[2], uint32_t rumbo, const GrafoManiobras* grafo, TramoRed** tramo, float* t,
                         bool* alineado, int32_t filtro, int32_t clave);
// The same from the character's position and angle in the world's graph of its scenario.
int32_t FindTramoCercanoBicho(const Bicho* b, const Mundo& mundo, TramoRed** tramo, float* t, bool* alineado);
