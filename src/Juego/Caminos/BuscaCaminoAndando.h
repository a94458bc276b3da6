// The walk search of a character from where it stands to a point on a floor polygon, as a walker
// who may step or jump into water: the amphibious kind of its side, over fences and down banks
// into the water.
#pragma once

#include "Juego/Caminos/ResultadoCamino.h"

class Bicho;
class PoligonoSuelo;

// The result is reset first. 1 when no walk is needed or none is found (also when an argument or
// the character's polygon is missing), else 0 with the path in the result.
int BuscaCaminoAndando(Bicho* b, const float objetivo[3], PoligonoSuelo* poligono, ResultadoCamino& r);
