// A fixture with the demo's representation and model files in a temporary install folder, served
// by the engine's model source.
#pragma once

#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/FuenteModelosMotor.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablasAnimacion.h"

#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/FicherosTemporales.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>
#include <string>

class DemoModelos : public ::testing::Test {
protected:
    // A failed ASSERT leaves just this function. A derived SetUp that calls it runs on, though
    // googletest then skips the test body and still calls TearDown, which therefore has to cope
    // with a half-finished setup.
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        g_ParserMsb = &parser;
        ASSERT_EQ(EscribeRepresentacionesDemo(ficheros.Dir().Ruta()), 0);
        SetFuenteModelos(&fuente);
        ASSERT_EQ(InitCacheDefinicionesAnimacion(), 0);
        ASSERT_EQ(gestor.Init(), 0);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the representations go first, then the definition cache, and
        // only then the model source and the parser that were set up before them.
        gestor.Libera();
        LiberaCacheDefinicionesAnimacion();
        SetFuenteModelos(nullptr);
        fuente.Libera();
        g_ParserMsb = nullptr;
        parser.Free();
    }
    void EscribeAni(const std::string& fichero, const std::string& texto) {
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/ANIMS/" + fichero, texto));
    }

    FicherosTemporales ficheros;
    ParserMsb parser;
    FuenteModelosMotor fuente;
    GestorRepresentaciones gestor;
};
