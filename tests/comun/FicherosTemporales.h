// A temporary folder behind the file manager (g_GestorFicheros) for one test; the manager there
// before is put back when it goes.
#pragma once

#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"

class FicherosTemporales {
public:
    FicherosTemporales() {
        gestor_.SetDirectorio((dir_.Ruta() + "/").c_str());
        anterior_ = g_GestorFicheros;
        g_GestorFicheros = &gestor_;
    }
    ~FicherosTemporales() { g_GestorFicheros = anterior_; }
    FicherosTemporales(const FicherosTemporales&) = delete;
    FicherosTemporales& operator=(const FicherosTemporales&) = delete;

    const DirTemporal& Dir() const { return dir_; }

private:
    DirTemporal dir_;
    GestorFicheros gestor_;
    GestorFicheros* anterior_ = nullptr;
};
