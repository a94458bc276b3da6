// Spatial questions between entities and positions: same sector, squared distances (1e8 when the
// two cannot be compared), facing within an angle, free lines, and the searches of the world's
// list of children. Nothing here keeps state.
#pragma once

#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class Dummy;
class Objetivo;
class PlantillaOrden;
class PoligonoSuelo;

// What every caller treats as out of reach.
constexpr float kDistanciaNoComparable = 1e8f;
// Radians to binary angle, as the program has always converted (a little below 2^31 / pi).
constexpr double kRadianesABinario = 683565256.5544953;
// Degrees to binary angle.
constexpr double kGradosABinario = 11930464.711111112;

// An impact as a hit entity receives it (event 5).
struct MensajeImpacto {
    Bicho* tirador = nullptr;
    Dummy* dummyTirador = nullptr;
    const PlantillaOrden* plantilla = nullptr;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
};

// The receiver's record of an impact message: the attacker, template and place; the second
// character and the delay are the receiver's own.
inline RegistroImpacto RegistroDeImpacto(const MensajeImpacto& m) {
    RegistroImpacto r;
    r.atacante = m.tirador;
    r.plantilla = m.plantilla;
    for (int k = 0; k < 3; k++) r.pos[k] = m.pos[k];
    r.poligono = m.poligono;
    return r;
}

// The scenario index of a polygon's sector; -1 without a polygon or sector.
int32_t GetEscenarioPoligono(const PoligonoSuelo* p);

bool MismoSector(const PoligonoSuelo* a, const PoligonoSuelo* b);
bool MismoSectorPosiciones(const PosMundo& a, const PosMundo& b);
bool MismoSectorBichoPos(const Bicho* b, const PosMundo& p);
bool MismoSectorBichos(const Bicho* a, const Bicho* b);
bool MismoSectorBichoDummy(const Dummy* d, const Bicho* b);
bool MismoSectorDummyPos(const Dummy* d, const PosMundo& p);
// Same sector and at most 5 units apart.
bool IsPosicionCerca(const PosMundo& a, const PosMundo& b);

float Distancia2Posiciones(const PosMundo& a, const PosMundo& b);
float Distancia2BichoPos(const Bicho* b, const PosMundo& p);
// Same scenario: host positions; else through the dummy of one that uses a passage.
float Distancia2Bichos(const Bicho* a, const Bicho* b);
// The target's radius is the fourth word of its type data; 1e8 when d >= r^2 + 5000.
float DistanciaCercania(const Bicho* b, const Bicho* objetivo);

// |a - b| as a signed 32-bit value; half a turn counts as 0x7FFFFFFF.
uint32_t DiferenciaAngulo(uint32_t a, uint32_t b);
// The binary direction from (x2, y2) to (x1, y1).
uint32_t AnguloEntrePuntos(float x1, float y1, float x2, float y2);
// A limit in degrees as a binary angle (0 below 0, the whole turn from 360 on).
uint32_t LimiteGradosBinario(float grados);
bool TestAnguloVision(const Bicho* b, const float punto[2], float grados);
bool TestAnguloObjetivo(const Bicho* b, const Objetivo& objetivo, float grados);
bool TestAnguloBicho(const Bicho* b, const Bicho* otro, float grados);
bool TestAnguloPosicion(const Bicho* b, const PosMundo& p, float grados);
bool TestAnguloVentana(const Bicho* b, const float punto[2], uint32_t limite);
bool TestAnguloControlador(const Bicho* b, const float punto[2], uint32_t limite);
bool TestAnguloDummy(const Dummy* d, const float punto[2], float grados);
bool TestAnguloDummy2(const Dummy* d, const float punto[2], uint32_t limite);

bool TestContactoVolumenes(const Bicho* a, const Bicho* b, int32_t tipoMovimiento);
bool IsCaminoBloqueadoPos(const Bicho* b, const float punto[3], int32_t tipoMovimiento);
bool IsCaminoBloqueadoBicho(const Bicho* b, const Bicho* otro, int32_t tipoMovimiento);
bool TestCercaYVisible(const Bicho* a, const Bicho* b, int32_t tipoMovimiento, float limite2);
bool TestCercaYVisiblePos(const Bicho* b, const PosMundo& p, int32_t tipoMovimiento, float limite2);
// The owner of the character record stands in the same scenario within 300 units.
bool IsCercaDeDueno(const Bicho* b);

// Searches of the world's list of children, first match wins.
bool HayNinoCerca(const Bicho* b, float distancia, bool saltaNinos, bool saltaMarcados);
bool HayNinoCercaPos(float x, float y, float z, const PoligonoSuelo* poligono, float distancia, bool saltaNinos,
                     bool saltaMarcados);
// Whether an impact sets the explosive off: the right kind and no unmarked child within r + 100.
bool ImpactoActivaExplosivo(const Bicho* explosivo, const MensajeImpacto& impacto);
// The same with the explosive's own radius r.
bool ImpactoActivaExplosivo(const Bicho* explosivo, const MensajeImpacto& impacto, float radio);
// The radius kept as a float in the fourth word of the type data; 0 without data.
float GetRadioDatos(const Bicho* b);

// Across scenarios: both points carried into the exterior scenario; 1e8 when the two share the
// sector or a scenario has no valid correspondence.
float Distancia2Escenarios(const PosMundo& a, const PosMundo& b);
// The point in the exterior scenario: itself in sector 0, else through the scenario's
// correspondence; false without a polygon or a valid correspondence.
bool ConviertePosEscenario(float out[3], const PosMundo& p);

// The point at the distance along angle a + b, z unchanged; when the walk there is refused, one
// unit back from where it stopped, on the polygon the walk reports.
PosMundo CalculaPuntoAngulo(const PosMundo& p, uint32_t a, float distancia, uint32_t b);
// The point at the distance beyond 'hacia' on the line from 'desde', on the floor under it; when
// the walk from 'hacia' is refused, one unit back from where it stopped.
PosMundo ProyectaHaciaPunto(const PosMundo& desde, const PosMundo& hacia, float distancia);
// Where the character may stand at or nearest to the position; false when nowhere.
bool GetPosicionAdmisible(const PosMundo& p, Bicho* b, PosMundo& out);
bool GetPosicionAdmisibleOpciones(const PosMundo& p, Bicho* b, int32_t modo, uint32_t opciones, PosMundo& out);

struct SegmentoSuelo {
    float inicio[3] = {};
    float fin[3] = {};
    PoligonoSuelo* poligono = nullptr;
};
// The nearest point of the segment, nudged towards its polygon's centre, on its floor, then the
// distance to the left of the segment; false when the way there is refused.
bool ProyectaSobreSegmento(const float punto[3], const SegmentoSuelo& s, float distancia, int32_t tipoMovimiento,
                           PosMundo& out);
