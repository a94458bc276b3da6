// The animation-state names and their ids, the dependent-state map and the order-type categories.
#pragma once

#include <cstdint>

constexpr int32_t NUM_ANIMACIONES = 865;
constexpr int32_t NUM_TIPOS_ORDEN = 351;
// Ends ParesAnimacionDependiente; lies outside the id range.
constexpr int32_t FIN_PARES_ANIMACION = 866;

// The names in id order, generated from NombresAnimacion.def.
extern const char* const NombresAnimacion[NUM_ANIMACIONES];

// The id of a name, case ignored; -1 for an unknown or empty name (and for null).
int32_t FindIdAnimacion(const char* nombre);
// The name of an id, or null outside 0..864.
const char* GetNombreAnimacion(int32_t id);

struct ParAnimacionDependiente {
    int32_t estado;
    int32_t dependiente;
};
// The {state, dependent state} pairs, ended by {866, 866}.
extern ParAnimacionDependiente ParesAnimacionDependiente[33];
extern int32_t MapaAnimacionDependiente[NUM_ANIMACIONES];
extern int32_t CategoriasOrden[NUM_TIPOS_ORDEN];

void InitParesAnimacionDependiente();
void InitMapaAnimacionDependiente();
void InitCategoriasOrden();
// The state a carried body, object or rider plays while its carrier plays "id"; -1 for none.
int32_t GetAnimacionDependiente(int32_t id);
// The handler category of an order type; 0 for none and for types outside 0..350.
int32_t GetCategoriaOrden(int32_t tipoOrden);

// A module's own id of a state, set before main runs: ID_ANIMACION(ANDAR) defines the constant ANDAR.
#define ID_ANIMACION(nombre) static const int32_t nombre = FindIdAnimacion(#nombre)
