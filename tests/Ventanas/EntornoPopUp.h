// The globals a confirmation pop-up needs in a test: files below a temporary folder holding the
// demo's confirmation library, the 800 x 600 video mode and a string table of the given ids.
// Cleared again when it goes.
#pragma once

#include "ConstructorDatos/GrlConfirmacion.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/CadenasPrueba.h"
#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

class EntornoPopUp {
public:
    // Without the library the folder is left empty.
    void Prepara(std::initializer_list<const char*> cadenas, bool conLibreria = true) {
        if (conLibreria) {
            ASSERT_TRUE(EscribeFicheroDatos(dir / "DATA/MENUS/CONFIRMACION.GRL", grl.data(), grl.size()));
        }
        g_GestorFicheros = new GestorFicheros;
        g_GestorFicheros->SetDirectorio((dir.Ruta() + "/").c_str());
        g_Opciones = new Opciones;
        g_Opciones->modoVideo = 1; // 800 x 600
        g_TablaCadenas = new TablaCadenas;
        CargaCadenasPrueba(*g_TablaCadenas, cadenas);
    }
    ~EntornoPopUp() {
        delete g_TablaCadenas;
        g_TablaCadenas = nullptr;
        delete g_Opciones;
        g_Opciones = nullptr;
        delete g_GestorFicheros;
        g_GestorFicheros = nullptr;
    }

    DirTemporal dir;
    std::vector<uint8_t> grl = GrlConfirmacionDemo();
};
