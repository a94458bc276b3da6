// For tests that run the program in-process over the demo: the builder's data in a temporary
// folder, the program's environment pointed at it and the manual clock; all put back at the end.
#pragma once

#include "Plataforma/Reloj.h"
#include "Plataforma/Rutas.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdlib>

class DemoEnProceso : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EjecutaDatos({"demo", dir_.Ruta()}));
        for (const auto& [k, v] : EntornoJuego(dir_)) ::setenv(k.c_str(), v.c_str(), 1);
        PlataformaOlvidaDirOutput();
        PlataformaSetRelojManual(true);
    }
    void TearDown() override {
        PlataformaSetRelojManual(false);
        for (const auto& [k, v] : EntornoJuego(dir_)) ::unsetenv(k.c_str());
        PlataformaOlvidaDirOutput();
        PlataformaSetDirInstalacion("");
    }

    DirTemporal dir_;
};
