// A world of one shown scenario with a scene and the demo's effects library, for the effects benches.
#pragma once

#include "comun/FicheroMemoria.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <memory>

// Sets up a world in which one 3D scenario with an empty scene counts as shown, and registers the
// demo's effects library beside it. The constructor publishes both through globals and sets ok
// last, so a false ok means that some step failed. The destructor withdraws the globals and the
// scenario pointer while the members behind them still exist.
struct MundoEfectosBench {
    GELibreriaGrafica lib;
    GestorEscenarios escenarios;
    Mundo mundo;
    bool ok = false;

    MundoEfectosBench() {
        g_Mundo = &mundo;
        FicheroMemoria f(GrlEfectosDemo());
        // A nonzero result is a failure, as with CreaVacia below. The early return leaves g_Mundo
        // set until the destructor clears it.
        if (lib.CargaDeStream(&f)) return;
        SetLibreriaEfectos(&lib);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        Escenario& e = escenarios.escenarios[0];
        e.escena = std::make_unique<GEEscena>();
        if (e.escena->CreaVacia(1, 1)) return;
        e.tipo = Escenario::TIPO_3D;
        mundo.gestorEscenarios = &escenarios;
        mundo.escenariosMostrados.assign(1, 1);
        ok = true;
    }
    ~MundoEfectosBench() {
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
        SetLibreriaEfectos(nullptr);
    }
    MundoEfectosBench(const MundoEfectosBench&) = delete;
    MundoEfectosBench& operator=(const MundoEfectosBench&) = delete;
};
