// Views for tests: the memory canvas, checked as it is made, and the test sprite.
#pragma once

#include "comun/LienzoPrueba.h"

#include <gtest/gtest.h>

namespace vista_prueba {

struct Lienzo : LienzoMemoria {
    explicit Lienzo(int32_t w = 640, int32_t h = 480) : LienzoMemoria(w, h) { EXPECT_EQ(error, 0); }
};

} // namespace vista_prueba
