// Placing the points of a leg: the string pulled through the portals of a run of polygons, the
// clearance from walls and portal ends, and the posture points on the way.
#pragma once

#include <cstdint>

class AristaPoligono;
class Bicho;
class PoligonoSuelo;
class ResultadoCamino;
class TramoCamino;

// Fills the entries f + 1 .. n of the leg from the run of nodes f .. n - 1 between the entry and
// exit points.
void SuavizaTramo(TramoCamino& tramo, const ResultadoCamino& r, uint32_t f, uint32_t n, const float entrada[3],
                  const float salida[3], float holgura, int32_t tipo, bool modo3D);
// Keeps a crossing point of the edge away from walls and from the edge's ends; true when moved.
bool AjustaPuntoArista(int32_t tipo, PoligonoSuelo* p, const AristaPoligono* e, float punto[3], float holgura);
// Whether a wall (an edge without a neighbour that admits the kind) lies within the clearance of
// the point, flooding the polygons around it.
bool HayParedCerca(int32_t tipo, PoligonoSuelo* p, const float punto[2], float holgura);
// The posture points: standing up out of the water, diving head first, crouching. 1 without
// owner, owner floor polygon or leg.
int MarcaPosturas(const Bicho* dueno, TramoCamino* tramo);
