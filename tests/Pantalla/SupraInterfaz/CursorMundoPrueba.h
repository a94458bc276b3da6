// Test helper: a temporary data folder holding the world cursor's library, for the viewer
// manager's load.
#pragma once

#include "ConstructorDatos/EscritorGrlAnimaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/FicherosTemporales.h"

struct CursorMundoPrueba {
    FicherosTemporales ficheros;
    CursorMundoPrueba() {
        const std::vector<uint8_t> grl = GrlCursorMundo();
        EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/INTERFAZ/CURMUNDO.GRL", grl.data(), grl.size());
    }
};
