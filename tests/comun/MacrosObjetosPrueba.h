// A world with its own parser and a file manager over a temporary folder that holds the
// builder's item macros, so items can be made from their macros during a test.
#pragma once

#include "ConstructorDatos/EscritorMacros.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

class PruebaMacrosObjetos : public ::testing::Test {
protected:
    void SetUp() override {
        parser.Init();
        anteriorParser = g_ParserMsb, anteriorGestor = g_GestorFicheros, anteriorMundo = g_Mundo;
        g_ParserMsb = &parser;
        ASSERT_EQ(gestor.SetDirectorio((dir.Ruta() + "/").c_str()), 0);
        g_GestorFicheros = &gestor;
        g_Mundo = &mundo;
        GetGeneradorNombres().Init();
        ASSERT_TRUE(EscribeMacrosObjetos(dir.Ruta()));
    }
    void TearDown() override {
        mundo.BorraBichos();
        g_Mundo = anteriorMundo, g_ParserMsb = anteriorParser, g_GestorFicheros = anteriorGestor;
        parser.Free();
    }

    DirTemporal dir;
    GestorFicheros gestor;
    ParserMsb parser;
    Mundo mundo;
    ParserMsb* anteriorParser = nullptr;
    GestorFicheros* anteriorGestor = nullptr;
    Mundo* anteriorMundo = nullptr;
};
