// A fixture for the menus' data: an install folder and an output folder of their own, the file
// manager, the application manager with a campaign list, the profiles, the session and the
// network mode as globals.
#pragma once

#include "comun/Proceso.h"

#include "Main/GestorAplicacion.h"
#include "Menus/ListaMisiones.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Plataforma/Rutas.h"
#include "Red/ModoJuegoRed.h"
#include "comun/CadenasPrueba.h"
#include "utils/GestorFicheros.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A campaign list text of records, one per line: "MIS" or "MIS>PARENT" for a dependent mission,
// "MIS*" for a bonus mission.
inline std::string TextoCampana(const std::vector<std::string>& misiones) {
    std::string t = "(\n";
    for (std::string m : misiones) {
        std::string tipo = "PRINCIPAL", depende;
        if (!m.empty() && m.back() == '*') {
            tipo = "CHICHINABO";
            m.pop_back();
        }
        size_t p = m.find('>');
        if (p != std::string::npos) {
            depende = " .DEPENDE_DE " + m.substr(p + 1);
            m = m.substr(0, p);
        }
        t += "  [ .MIS " + m + depende + " .TIPO_MISION " + tipo + " ]\n";
    }
    return t + ")\n";
}

class EntornoMenus : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KSTV2_OUTPUT", (dir_ / "OUTPUT").c_str(), 1);
        PlataformaOlvidaDirOutput();
        PlataformaSetDirInstalacion(dir_.Ruta());
        g_GestorFicheros = new GestorFicheros;
        g_GestorFicheros->SetDirectorio((dir_.Ruta() + "/").c_str());
        g_TablaCadenas = new TablaCadenas;
        CargaCadenasPrueba(*g_TablaCadenas, {"DEFA", "MT01", "DIFF", "DIFN", "DIFD"});
        g_GestorAplicacion = new GestorAplicacion;
        // The manager is not started: it serves the lower layers as a started one would.
        SetServiciosInput(g_GestorAplicacion);
        SetServiciosVentanas(g_GestorAplicacion);
        g_ModoJuegoRed = new ModoJuegoRed;
        g_ModoJuegoRed->Init();
        g_Perfiles = new Perfiles;
        g_SesionJuego = new SesionJuego;
        g_SesionJuego->Init();
    }

    void TearDown() override {
        delete g_SesionJuego;
        g_SesionJuego = nullptr;
        delete g_Perfiles;
        g_Perfiles = nullptr;
        delete g_ModoJuegoRed;
        g_ModoJuegoRed = nullptr;
        g_GestorAplicacion->Destruye();
        delete g_GestorAplicacion;
        g_GestorAplicacion = nullptr;
        delete g_TablaCadenas;
        g_TablaCadenas = nullptr;
        delete g_GestorFicheros;
        g_GestorFicheros = nullptr;
        PlataformaOlvidaDirOutput();
        unsetenv("KSTV2_OUTPUT");
    }

    // Makes the campaign list from a text (see TextoCampana).
    ListaMisiones& Campana(const std::string& texto) {
        auto* lista = new ListaMisiones;
        lista->LoadTexto(texto.data(), texto.size());
        lista->cargada = true;
        g_GestorAplicacion->SetListaMisiones(lista);
        return *lista;
    }

    std::string RutaPerfiles() const { return dir_ / "OUTPUT/PERFILES.DAT"; }

    DirTemporal dir_;
};
