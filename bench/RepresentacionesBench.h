// The benchmarks' animation set-up: the demo's representations written to a temporary folder and
// the file manager, parser, model source and representation manager over it.
#pragma once

#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/FuenteModelosMotor.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "utils/GestorFicheros.h"
#include "utils/ParserMsb.h"

#include <chrono>
#include <filesystem>
#include <string>

// Writes the demo's animation data into a temporary folder and brings up the services that read
// it, one on top of another. The file manager and the parser come before the definitions cache and
// the representation manager, and the destructor takes them down in reverse. A failed step returns
// with lista false, yet the destructor still runs in full, so it also calls the release functions
// of services that were not reached.
struct RepresentacionesDemo {
    std::filesystem::path dir;
    GestorFicheros ficheros;
    ParserMsb parser;
    FuenteModelosMotor fuente;
    GestorRepresentaciones gestor;
    bool lista = false;

    explicit RepresentacionesDemo(const char* prefijo) {
        // The clock count keeps objects with the same prefix apart, since each deletes its whole
        // folder at the end.
        dir = std::filesystem::temp_directory_path() /
              (prefijo + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir);
        ficheros.SetDirectorio((dir.string() + "/").c_str());
        g_GestorFicheros = &ficheros;
        if (parser.Init() || EscribeRepresentacionesDemo(dir.string())) return;
        g_ParserMsb = &parser;
        SetFuenteModelos(&fuente);
        if (InitCacheDefinicionesAnimacion() || gestor.Init()) return;
        SetGestorRepresentaciones(&gestor);
        lista = true;
    }
    ~RepresentacionesDemo() {
        // Each global is withdrawn before the object behind it is released.
        SetGestorRepresentaciones(nullptr);
        gestor.Libera();
        LiberaCacheDefinicionesAnimacion();
        SetFuenteModelos(nullptr);
        fuente.Libera();
        g_ParserMsb = nullptr;
        parser.Free();
        g_GestorFicheros = nullptr;
        // With an error_code, a failed delete does not throw out of the destructor.
        std::error_code e;
        std::filesystem::remove_all(dir, e);
    }
};
