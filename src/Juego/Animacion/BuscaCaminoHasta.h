// A path for a character to a point, started where it stands or, while it is engaged with an
// object, where it approaches that object.
#pragma once

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class ResultadoCamino;

// The next-objective search (kind 12, every passage). 0 when a path was found, 1 otherwise (also at once when an
// argument is missing).
int BuscaCaminoHasta(Bicho* personaje, const float posicion[3], PoligonoSuelo* poligono, const float destino[3],
                     PoligonoSuelo* poligonoDestino, ResultadoCamino* camino);
