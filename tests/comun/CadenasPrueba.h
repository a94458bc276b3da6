// Tests load a string table whose texts are their own identifiers, so what a screen shows can be
// told apart without the game's texts.
#pragma once

#include "utils/TablaCadenas.h"

#include <initializer_list>
#include <string>

inline void CargaCadenasPrueba(TablaCadenas& tabla, std::initializer_list<const char*> ids) {
    std::string texto;
    for (const char* id : ids) texto += std::string(id) + " " + id + "\r\n";
    tabla.LoadTexto(texto.data(), texto.size());
}
