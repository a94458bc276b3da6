// Test helpers: a world of two 3D scenarios with empty scenes, the root window the viewers are
// shown in, and the world installed as the running one.
#pragma once

#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Ventanas/V_Ventana.h"

#include <cstring>

struct MundoVisores {
    Mundo mundo;
    GEEscena escenas[2];
    Escenario escenarios[2];
    V_Ventana raiz;

    MundoVisores() {
        const char* nombres[] = {"MUELLE", "ALMACEN"};
        for (int i = 0; i < 2; ++i) {
            escenas[i].CreaVacia(i + 1, 4);
            std::strcpy(escenarios[i].nombre, nombres[i]);
            escenarios[i].escena = &escenas[i];
            escenarios[i].es3D = true;
            mundo.escenarios.push_back(&escenarios[i]);
        }
        GERectangulo r{0, 0, 640, 480};
        raiz.Init(0, "RAIZ JUEGO", &r);
        g_Mundo = &mundo;
    }
    ~MundoVisores() { g_Mundo = nullptr; }
};
