// Fixture of the decorative effects: an effects library of small images, a world of two scenarios
// with scenes and a third without, and a byte stream that saves and loads.
#pragma once

#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicherosTemporales.h"
#include "comun/StreamBytes.h"
#include "utils/StreamGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Builds a small world in which effects can be launched without the game's data. SetUp writes a
// library of five 4 by 4 images to a temporary folder, loads it as the effects library, and makes
// the world global with its scenarios attached. TearDown empties the world's effects first, while
// the library and the scenes still exist, and then withdraws the global pointers. Those pointers
// refer to members of the fixture, so none may stay set after a test.
class MundoEfectos : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<ImagenGrl> imgs;
        for (const char* n : {"Smoke", "SmokeAdd", "SmokeSub", "Lanzallamas01", "JumpSplash01"}) {
            ImagenGrl im;
            im.nombre = n;
            im.ancho = im.alto = 4;
            im.puntoX = im.puntoY = 2;
            // Sixteen pixels for 4 by 4, all with colour index 5.
            im.indices.assign(16, 5);
            imgs.push_back(im);
        }
        // The palette takes 768 bytes, three for each of 256 colours.
        std::vector<uint8_t> b = EscribeGrl({{"p", std::vector<uint8_t>(768, 100)}}, imgs);
        ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "FX.GRL", b.data(), b.size()));
        ASSERT_EQ(lib.Carga("FX.GRL"), 0);
        SetLibreriaEfectos(&lib);
        escenarios.escenarios = std::make_unique<Escenario[]>(3);
        escenarios.numEscenarios = 3;
        // Scenario 2 is left without a scene, for launches that must fail.
        for (int i = 0; i < 2; ++i) {
            Escenario& e = escenarios.escenarios[size_t(i)];
            e.escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e.escena->CreaVacia(i + 1, 1), 0);
            e.tipo = Escenario::TIPO_3D;
        }
        mundo.gestorEscenarios = &escenarios;
        mundo.escenariosMostrados.assign(3, 0);
        g_Mundo = &mundo;
    }
    void TearDown() override {
        mundo.VaciaChuminadas();
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
        SetLibreriaEfectos(nullptr);
    }
    int32_t Objetos(int escena, int lista) {
        // Only valid for scenes 0 and 1, as scenario 2 has a null scene.
        return escenarios.escenarios[size_t(escena)].escena->GetListaTipo(lista)->GetNumElementos();
    }

    const float kPos[3] = {100.0f, 200.0f, 10.0f};
    FicherosTemporales tmp;
    GELibreriaGrafica lib;
    GestorEscenarios escenarios;
    Mundo mundo;
};
