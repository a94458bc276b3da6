// Footsteps: the sounds of a terrain kind and the same choice in a replay.
#include "Juego/Sonidos/SonidosPasos.h"

#include "Juego/Geometria/PoligonoSuelo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

int32_t CodigoPaso(const char* c) {
    return int32_t(uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
                   uint32_t(uint8_t(c[3])));
}

std::vector<int32_t> Pasos(PoligonoSuelo& pol, int n, uint8_t segunda = 0) {
    std::vector<int32_t> r;
    const float pos[3] = {10, 20, 0};
    for (int i = 0; i < n; i++) {
        ReproduceSonidoPasos(pos, &pol, segunda, 1.0f);
        r.push_back(GetUltimoSonidoPasos());
    }
    return r;
}

TEST(SonidosPasos, TerrenoTresSuenaPsfYSeRepiteEnLaRepeticion) {
    PoligonoSuelo pol;
    pol.terreno = 3;
    ASSERT_EQ(CargaSonidosPasos(), 0);
    const std::vector<int32_t> primera = Pasos(pol, 40);
    const std::vector<int32_t> psf = {CodigoPaso("PSF1"), CodigoPaso("PSF2"), CodigoPaso("PSF3"), CodigoPaso("PSF4")};
    for (int32_t s : primera) EXPECT_NE(std::find(psf.begin(), psf.end(), s), psf.end());
    // All four are used over forty steps.
    for (int32_t s : psf) EXPECT_NE(std::find(primera.begin(), primera.end(), s), primera.end());
    // A new load seeds the generator again: the same steps, in either copy of the table.
    ASSERT_EQ(CargaSonidosPasos(), 0);
    EXPECT_EQ(Pasos(pol, 40, 1), primera);
}

TEST(SonidosPasos, TablaPorTerreno) {
    struct Caso {
        int32_t terreno;
        const char* primero;
    };
    const Caso casos[] = {{0, "PAT1"}, {1, "PAH1"},  {2, "PSF1"},  {4, "PAZ1"},  {5, "PAM1"},  {6, "PAT1"},
                          {7, "PAN1"}, {10, "PAH1"}, {11, "PSM1"}, {12, "PMR1"}, {13, "PAA1"}, {15, "PAG1"}};
    for (const Caso& c : casos) {
        int32_t codigos[4] = {};
        ASSERT_TRUE(GetSonidosPasos(c.terreno, codigos)) << c.terreno;
        EXPECT_EQ(codigos[0], CodigoPaso(c.primero)) << c.terreno;
        EXPECT_EQ(codigos[3], CodigoPaso(c.primero) + 3) << c.terreno;
    }
    int32_t codigos[4] = {};
    EXPECT_FALSE(GetSonidosPasos(16, codigos));
    EXPECT_FALSE(GetSonidosPasos(-1, codigos));

    // A terrain kind outside the table plays nothing; no polygon, nothing is asked.
    PoligonoSuelo raro;
    raro.terreno = 200;
    const int32_t antes = GetNumPasosPedidos();
    const int32_t ultimo = GetUltimoSonidoPasos();
    Pasos(raro, 3);
    EXPECT_EQ(GetUltimoSonidoPasos(), ultimo);
    EXPECT_EQ(GetNumPasosPedidos(), antes + 3);
    const float pos[3] = {};
    ReproduceSonidoPasos(pos, nullptr, 0, 1.0f);
    EXPECT_EQ(GetNumPasosPedidos(), antes + 3);
}

} // namespace
