// A path for a character to a point, started where it stands or, while it is engaged with an
// object, where it approaches that object.
#pragma once

#include <cstdint>

class Bicho;
class PoligonoSuelo;
struct ResultadoCamino;

// Movement kind and capability flags of these searches.
constexpr int32_t kTipoMovimientoCaminoHasta = 12;
constexpr uint32_t kCapacidadesCaminoHasta = 0x77F;

// 0 when a path was found, 1 otherwise (also at once when an argument is missing).
int BuscaCaminoHasta(Bicho* personaje, const float posicion[3], PoligonoSuelo* poligono, const float destino[3],
                     PoligonoSuelo* poligonoDestino, ResultadoCamino* camino);
