// The benchmarks' demo world: the demo's sectors and a mission of soldiers built in memory.
#pragma once

#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <filesystem>
#include <string>
#include <vector>

// The demo's two scenarios with n soldiers of the demo's kind in VISI, CHOC and EJEC.
struct MundoDemo {
    GestorFicheros gestor;
    // Taken before the constructor installs its own manager, so the destructor can put the earlier
    // one back. g_Mundo and g_ParserMsb are set to null instead.
    GestorFicheros* anterior = g_GestorFicheros;
    ParserMsb parser;
    Mundo mundo;
    std::vector<Bicho*> plano;
    bool listo = false;

    explicit MundoDemo(int numBichos, const char* carpeta) {
        const std::string dir = (std::filesystem::temp_directory_path() / carpeta).string();
        for (const auto& [ruta, fuente] : FuentesSectoresDemo()) {
            std::vector<uint8_t> datos;
            std::string error, r = ruta;
            // The sector paths may use backslashes, which would not separate folders on the host,
            // so they are turned round before the file is written.
            for (char& c : r)
                if (c == '\\') c = '/';
            if (!CompilaSector(fuente, datos, error)) return;
            EscribeFicheroDatos(dir + "/" + r, datos.data(), datos.size());
        }
        gestor.SetDirectorio((dir + "/").c_str());
        // Installed before the mission loads, with the folder the sectors were just written to as
        // its root.
        g_GestorFicheros = &gestor;
        parser.Init();
        g_ParserMsb = &parser;
        g_Mundo = &mundo;
        std::string bichos = "(";
        // Soldiers stand in rows of 50, 6 units apart both ways. Soldier 57 is in column 7 of row
        // 1, so x = 100 + 7 * 6 = 142 and y = 200 + 1 * 6 = 206.
        for (int i = 0; i < numBichos; i++)
            bichos += " [ .TOKEN S" + std::to_string(i) + " .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( " +
                      std::to_string(100 + i % 50 * 6) + " " + std::to_string(200 + i / 50 * 6) +
                      " 0 ) ] .BANDO ALEMAN .VIDA 100 .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) ]";
        bichos += " )";
        const std::string mision = "[ .ESCENARIOS ( [ .NOMBRE PUERTO1 .TIPO \"3D\" .SECTORES PUERTO00.SEC ] "
                                   "[ .NOMBRE PUERTO2 .TIPO \"3D\" .SECTORES PUERTO01.SEC ] ) .BICHOS " +
                                   bichos + " ]";
        DocumentoMsb* d = parser.ParseTexto(mision.c_str(), nullptr);
        if (!d || mundo.LoadMision(d->GetRaiz(), nullptr, "DATA\\MISIONES\\PUERTO\\") != 0) return;
        parser.FreeDocumento(d);
        // Copies the members of category 6 into a flat vector of the same pointers. The world
        // still owns the list, so plano is valid only until the mission is unloaded. If the count
        // differs from numBichos, listo stays false.
        for (IteradorLista<Bicho*> it(mundo.categorias[6].miembros); !it.IsFin(); it.Next()) plano.push_back(it.Get());
        listo = plano.size() == size_t(numBichos);
    }
    ~MundoDemo() {
        // The mission is unloaded while g_Mundo, the parser and the file manager are still in
        // place, and only then are they withdrawn.
        mundo.LiberaSiCargado();
        g_Mundo = nullptr;
        g_ParserMsb = nullptr;
        parser.Free();
        g_GestorFicheros = anterior;
    }
};
