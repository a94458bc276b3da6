// Reading helpers shared by the script groups, their scripts and the script instances: the names
// of the reactivity flags and of the group events.
#pragma once

#include <cstdint>
#include <string>

class NodoMsb;

// Reactivity flags of a script, by bit.
constexpr uint32_t REACTIVO_VER_ENEMIGOS = 0x1;
constexpr uint32_t REACTIVO_OIR_SONIDOS = 0x2;
constexpr uint32_t SALIR_DEL_SITIO = 0x4;
constexpr uint32_t ATENDER_CADAVERES = 0x8;
constexpr uint32_t ATENDER_DISTRACCIONES = 0x10;

// The name of one reactivity flag; "DESCONOCIDO" for any other value.
const char* NombreFlagReactivo(uint32_t bit);
// The names of the set flags in bit order, each followed by a newline (or a blank); "NINGUN FLAG\n"
// when none is set.
void TextoFlagsReactivos(uint32_t flags, std::string& texto, bool lineas);
// Sets the bit of each name of the list (any case): 0, or 1 when a name is none of them (the
// rest are still read).
int LoadFlagsReactivos(const NodoMsb* lista, uint32_t& mascara);
// "TODOS_MIEMBROS_MUERTOS" for 1, "DESCONOCIDO" for any other value.
const char* NombreEventoGrupo(uint32_t bit);
// Whether element i of the list exists and its text is that name (any case).
bool TestNombreElemento(const NodoMsb* lista, int32_t i, const char* nombre);
