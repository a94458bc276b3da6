// Free-position search: a spot next to an entity (or near a point) where an object fits on the
// right kind of ground, clear of walls and obstacles and reachable in a straight walk.
#pragma once

#include "Juego/Volumenes/VolColision.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class Sector;

// Search kinds: 0 water, 1 dry ground, 2 any valid floor, 3 land (valid around an entity), 4 land
// or shore, 5 a spot on the shore.
enum : int32_t {
    BUSQUEDA_AGUA = 0,
    BUSQUEDA_SECO = 1,
    BUSQUEDA_VALIDO = 2,
    BUSQUEDA_TERRESTRE = 3,
    BUSQUEDA_TERRESTRE_ORILLA = 4,
    BUSQUEDA_ORILLA = 5,
};

// Floor filters: walkable polygons without the two excluded flags, of the given ground kinds.
bool IsPoligonoValido(PoligonoSuelo* p);
bool IsPoligonoAgua(PoligonoSuelo* p);      // ground 2, 3 or 4
bool IsPoligonoSeco(PoligonoSuelo* p);      // ground 0 or 1
bool IsPoligonoTerrestre(PoligonoSuelo* p); // ground 0, 1 or 3

// The filter of a kind for the single-spot test and the general search; null above 5.
VolColision::FiltroSuelo GetFiltroBusqueda(int32_t tipo);

// Searches at the entity's radius plus the object's (or the explicit volume's) plus 0.5.
bool FindPosicionLibreCerca(Bicho* b, Bicho* objeto, float punto[3], PoligonoSuelo** poligono, int32_t tipo,
                            VolColision* volumen, bool usaOrientacion, uint32_t anguloInicio);
// Up to 36 candidates at the distance around the entity: start, +10, -10, +20 ... +180 degrees.
// False without a volume (the outputs untouched) or for a kind above 5.
bool FindPosicionLibre(Bicho* b, Bicho* objeto, float distancia, float punto[3], PoligonoSuelo** poligono, int32_t tipo,
                       VolColision* volumen, bool usaOrientacion, uint32_t anguloInicio);
// One spot; false for a kind above 5.
bool TestPosicionLibre(Bicho* b, Bicho* objeto, const float punto[3], PoligonoSuelo* poligono, uint32_t angulo,
                       int32_t tipo, VolColision* volumen, bool testAltura);
bool TestPosicionLibreRadio(Bicho* b, Bicho* objeto, const float punto[3], PoligonoSuelo* poligono, uint32_t angulo,
                            const VolColision::FiltroSuelo& filtro, VolColision* volumen, bool testAltura);
// True when the volume (explicit, else the object's) at the point collides with no obstacle of
// the world standing in the sector.
bool TestColisionMundo(Bicho* objeto, const float punto[3], uint32_t angulo, const Sector* sector,
                       VolColision* volumen);

// The general search: a place for the object near the target (spiralling out from it), then an
// approach point for the entity and the angle from it to the place. False clears the polygons
// of the outputs.
bool FindPosicionLibreVolumen(Bicho* b, Bicho* objeto, int32_t ignorado, const float destino[3],
                              PoligonoSuelo* poligonoDestino, int32_t tipo, float aproximacion[3],
                              PoligonoSuelo** poligonoAproximacion, uint32_t* angulo, float lugar[3],
                              PoligonoSuelo** poligonoLugar, float distanciaExtra);
// The same for an upright cylinder of the radius and height 20, with no object.
bool FindPosicionLibreRadio(Bicho* b, float radio, int32_t ignorado, const float destino[3],
                            PoligonoSuelo* poligonoDestino, int32_t tipo, float aproximacion[3],
                            PoligonoSuelo** poligonoAproximacion, uint32_t* angulo, float lugar[3],
                            PoligonoSuelo** poligonoLugar, float distanciaExtra);

// The place on walkable dry ground from which the character throws something at a point in deep
// water (ground 2) of its own sector, walked from where it stands toward the point: the last dry
// spot before the water, and the heading from there to the point. False when the point is not
// such water, the character does not stand on walkable dry ground or a wall comes first.
bool BuscaPuntoLanzamientoAgua(Bicho* b, const float objetivo[3], PoligonoSuelo* poligonoObjetivo, float pie[3],
                               PoligonoSuelo** poligonoPie, uint32_t* angulo);
