// Eye points and lines of sight: the segment between two points tested against the sector's floor
// and walls, the world's occluders and its sight-blocking special volumes; the capability test of
// interface buttons and the character record's defaults.
#pragma once

#include <cstdint>

class Bicho;
class Objetivo;
class Personaje;
class PoligonoSuelo;

// The entity's eye point: its own position; inside another entity, its active dummy's or else the
// holder's; raised by dz, else by the collision volume's height.
void GetPosOjosBicho(float out[3], const Bicho* b, float dz);
void GetPosOjosBichoConPoligono(float out[3], PoligonoSuelo** poligono, const Bicho* b, float dz);
// True when nothing blocks the segment; either excluded entity may be null.
bool TestLineaVision(const float desde[3], PoligonoSuelo* poligono, const float hasta[3], const Bicho* excluido1,
                     const Bicho* excluido2);
bool TestLineaVisionEx(const float desde[3], PoligonoSuelo* poligono, const float hasta[3], const Bicho* excluido1,
                       const Bicho* excluido2);
bool TestLineaVisionSimple(const Bicho* a, const Bicho* b);
// From the window the entity uses, else its eye point; to the target's eye point, or a handling
// point (at its entity's window when that entity uses one). Both ends in one sector.
bool TestLineaVisionBichos(const Bicho* b, const Objetivo& objetivo);
// False for a code with no capability; else the capability's state in puede.
bool PuedeUsarBotonPorTipo(int32_t codigo, const Personaje* p, uint8_t& puede);
void ResetPersonaje(Personaje* p);
