// Unique entity names.
#include "Juego/ObjetosMundo/GeneradorNombres.h"

#include <cstdio>

void GeneradorNombres::Genera(char* salida, size_t tamano, const char* prefijo) {
    if (!salida || tamano == 0) return;
    if (!prefijo) prefijo = "";
    uint32_t& n = contadores_[prefijo];
    char nombre[32];
    std::snprintf(nombre, sizeof(nombre), "%s%05u", prefijo, unsigned(n % 100000));
    n++;
    std::snprintf(salida, tamano, "%s", nombre);
}

GeneradorNombres& GetGeneradorNombres() {
    static GeneradorNombres generador;
    return generador;
}
