// The demo panel's button pictures: each button the demo's interface names shows a picture of its
// own, in several colours over its box, no two alike; a name without one is left to its letters.
#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/IconosBotones.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kBase = 5;

ImagenGrl Caja(const std::string& nombre) { return MarcoGrl(nombre.c_str(), 32, 32, 2, 1, 1); }

} // namespace

TEST(IconosBotones, CadaBotonDelPanelTieneSuDibujo) {
    const char* const nombres[] = {
        "BCUCHILLO",    "BPISTOLA",   "BPONERBUZO",         "BQUITARBUZO", "BOJO",           "BMAPA",
        "BCAMARA",      "BCUADERNO",  "BINTERROGA",         "BCAMINO",     "BCOLECCIONARIO", "BSCROLLIZDA",
        "BSCROLLDCHA",  "IAGACHARSE", "ILEVANTARSE_NORMAL", "IAGACHARSEM", "ILEVANTARSEM",   "IAGACHARSE_LEVANTARSE",
        "ILATA_COMIDA", "IRECBATCH",  "IPLAYBATCH"};
    std::set<std::vector<uint8_t>> vistos;
    for (const char* n : nombres) {
        SCOPED_TRACE(n);
        ImagenGrl im = Caja(n);
        const ImagenGrl antes = im;
        ASSERT_TRUE(DibujaIconoBoton(im, n, kBase));
        int32_t dibujados = 0;
        std::set<uint8_t> colores;
        for (int32_t y = 0; y < 32; y++)
            for (int32_t x = 0; x < 32; x++) {
                const size_t i = size_t(y) * 32 + size_t(x);
                // The frame's outer pixels stay as they were.
                if (x == 0 || y == 0 || x == 31 || y == 31) {
                    EXPECT_EQ(im.indices[i], antes.indices[i]) << x << "," << y;
                    continue;
                }
                if (im.indices[i] == antes.indices[i]) continue;
                dibujados++;
                EXPECT_GE(im.indices[i], kBase);
                EXPECT_LT(im.indices[i], kBase + kNumColoresIcono);
                colores.insert(im.indices[i]);
            }
        // A picture, not a letter: a good part of the box, in more than one colour.
        EXPECT_GT(dibujados, 60);
        EXPECT_GE(colores.size(), 2u);
        EXPECT_TRUE(vistos.insert(im.indices).second) << "drawn like another button";
    }
}

TEST(IconosBotones, SinDibujoLaCajaQuedaComoEstaba) {
    for (const char* n : {"BCARACOMANDO", "", "bcuchillo"}) {
        ImagenGrl im = Caja(n);
        const std::vector<uint8_t> antes = im.indices;
        EXPECT_FALSE(DibujaIconoBoton(im, n, kBase)) << n;
        EXPECT_EQ(im.indices, antes) << n;
    }
    // A box too small for the pictures is not drawn on.
    ImagenGrl chica = MarcoGrl("BCUCHILLO", 16, 16, 2, 1, 1);
    const std::vector<uint8_t> antes = chica.indices;
    EXPECT_FALSE(DibujaIconoBoton(chica, "BCUCHILLO", kBase));
    EXPECT_EQ(chica.indices, antes);
}
