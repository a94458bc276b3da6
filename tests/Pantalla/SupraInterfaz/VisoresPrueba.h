// Test helpers: a world of two 3D scenarios with empty scenes, the root window the viewers are
// shown in, and the world installed as the running one.
#pragma once

#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Ventanas/V_Ventana.h"
// The test programs see the data builder; the fuzz targets do not, and go without the pictures.
#if __has_include("ConstructorDatos/EscritorInterfaz.h")
#include "ConstructorDatos/EscritorInterfaz.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/FicherosTemporales.h"
#define KSTV_VISORES_CON_FICHEROS 1
#endif

#include <memory>
#include <vector>

struct MundoVisores {
#ifdef KSTV_VISORES_CON_FICHEROS
    // The drama manager's binocular window needs its pictures: in the test's own folder when it
    // has one, else in a folder of its own.
    std::unique_ptr<FicherosTemporales> ficheros;
#endif
    GestorEscenarios gestor;
    Mundo mundo;
    Escenario* escenarios = nullptr;
    V_Ventana raiz;

    MundoVisores() {
#ifdef KSTV_VISORES_CON_FICHEROS
        if (!g_GestorFicheros) ficheros = std::make_unique<FicherosTemporales>();
        const std::vector<uint8_t> info = GrlInfoPrismaticosDemo();
        EscribeFicheroDatos(g_GestorFicheros->GetDirectorio() + "DATA/INTERFAZ/InfoPrismaticos.grl", info.data(),
                            info.size());
#endif
        const char* nombres[] = {"MUELLE", "ALMACEN"};
        gestor.escenarios = std::make_unique<Escenario[]>(2);
        gestor.numEscenarios = 2;
        escenarios = gestor.escenarios.get();
        for (int i = 0; i < 2; ++i) {
            escenarios[i].escena = std::make_unique<GEEscena>();
            escenarios[i].escena->CreaVacia(i + 1, 4);
            escenarios[i].nombre = nombres[i];
            escenarios[i].tipo = Escenario::TIPO_3D;
        }
        mundo.gestorEscenarios = &gestor;
        GERectangulo r{0, 0, 640, 480};
        raiz.Init(0, "RAIZ JUEGO", &r);
        g_Mundo = &mundo;
    }
    ~MundoVisores() {
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
    }
};
