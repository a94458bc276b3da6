// Scenario look-ups behind focusing the view on a position or an entity: records by index, their
// parents, kinds and camera flag, and the embedded lists the world's readers fill.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class Escenario;
class PoligonoSuelo;
struct PosMundo;

// The world's scenario record; null outside the array.
Escenario* GetEscenario(int32_t indice);
// The scenario, or its parent when it has one, when that one is of the kind; null otherwise.
Escenario* GetEscenario2D(int32_t indice);
Escenario* GetEscenario3D(int32_t indice);
// The same by the subjective-camera flag (clear, set).
Escenario* GetEscenarioSinSubjetiva(int32_t indice);
Escenario* GetEscenarioSubjetiva(int32_t indice);
// The parent index, or the index itself (also outside the array).
int32_t GetEscenarioPadre(int32_t indice);
// The effective scenario of the polygon's sector; -1 without a polygon.
int32_t GetEscenarioPadrePoligono(const PoligonoSuelo* p);
// The record's first, second and third embedded list (windows, fences, doors); null outside.
ListaEnlazada<Bicho*>* GetEscenarioLista1(int32_t indice);
ListaEnlazada<Bicho*>* GetEscenarioLista2(int32_t indice);
ListaEnlazada<Bicho*>* GetEscenarioLista3(int32_t indice);
// The first, third and second of those lists for the entity's scenario; null without an entity.
ListaEnlazada<Bicho*>* GetSectorDatosBicho(const Bicho* b);
ListaEnlazada<Bicho*>* GetEscenarioDatosBicho(const Bicho* b);
ListaEnlazada<Bicho*>* GetEscenarioDatosBicho2(const Bicho* b);

// Whether the camera can look at the position from these angles (turn, tilt): its sector's view
// line test; false without a polygon.
bool TestPuntoSector(const PosMundo& pos, uint32_t angulo1, uint32_t angulo2);
// Sweeps the first angle from where it stands, 20 degrees a step either way in turn (0, 0, +20,
// -20, +40, ...), keeping the second, until the position passes; the pair found goes to the
// outputs. The outer rounds run (18 when none passes, the outputs then untouched).
int32_t BuscaPuntoVistaGiro(const PosMundo& pos, uint32_t angulo1, uint32_t angulo2, uint32_t& salida1,
                            uint32_t& salida2);
