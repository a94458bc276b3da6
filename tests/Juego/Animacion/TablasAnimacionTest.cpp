// Animation-state names: the look-ups, the dependent-state map and the order-type categories.
#include "Juego/Animacion/TablasAnimacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each use leaves a module-level id named like its argument, compared below with 864 and 495.
ID_ANIMACION(FLOTAR);
ID_ANIMACION(LLEV_POR_COMANDO_QUIETO);

TEST(TablasAnimacion, FindIdAnimacionIgnoraCaso) {
    struct Caso {
        const char* nombre;
        int32_t id;
    };
    const Caso casos[] = {
        {"abrir_puerta", 0}, {"Flotar", 864}, {"ANDAR", 13}, {"andar_", -1}, {"FACTOR_CORPULENCIA", -1}, {"", -1},
        {"CORRER", 29},      {"VOLAR", 795},  {"FLOTA", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(FindIdAnimacion(c.nombre), c.id);
    }
    EXPECT_EQ(FindIdAnimacion(nullptr), -1);
}

TEST(TablasAnimacion, CadaNombreSeEncuentraEnSuIndice) {
    for (int32_t i = 0; i < NUM_ANIMACIONES; i++) {
        const char* n = GetNombreAnimacion(i);
        ASSERT_NE(n, nullptr);
        // 31 characters and the terminator fit in 32 bytes.
        EXPECT_LE(std::strlen(n), 31u) << n;
        // A repeated name would fail here, since the look-up can return only one of its indices.
        EXPECT_EQ(FindIdAnimacion(n), i) << n;
        std::string minus(n);
        // The cast matters because tolower is undefined for negative values other than EOF.
        for (char& c : minus) c = char(std::tolower(uint8_t(c)));
        EXPECT_EQ(FindIdAnimacion(minus.c_str()), i) << n;
    }
    EXPECT_STREQ(GetNombreAnimacion(864), "FLOTAR");
    EXPECT_EQ(GetNombreAnimacion(865), nullptr);
    EXPECT_EQ(GetNombreAnimacion(-1), nullptr);
}

TEST(TablasAnimacion, IdsDeModuloFijadosAntesDeMain) {
    EXPECT_EQ(FLOTAR, 864);
    EXPECT_EQ(LLEV_POR_COMANDO_QUIETO, 495);
    // The table holds 32 pairs, 0 to 31, and ends with this sentinel.
    EXPECT_EQ(ParesAnimacionDependiente[32].estado, FIN_PARES_ANIMACION);
    EXPECT_EQ(ParesAnimacionDependiente[0].estado, 510);
}

TEST(TablasAnimacion, AnimacionDependiente) {
    // The map has to be built before the look-ups that follow.
    InitMapaAnimacionDependiente();
    struct Caso {
        const char* estado;
        int32_t dependiente;
    };
    const Caso casos[] = {
        {"LLEVAR_MUERTO_INQUIETO", 495},         {"ANDAR", 777}, {"CORRER", -1}, {"QUIETO_EN_AGUA_ELEFANTE", 779},
        {"COMZA_ANDAR_GIRO_180_IZQ_BIDON", 499},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        EXPECT_EQ(GetAnimacionDependiente(FindIdAnimacion(c.estado)), c.dependiente);
    }
    EXPECT_EQ(GetAnimacionDependiente(-1), -1);
    EXPECT_EQ(GetAnimacionDependiente(865), -1);
    int32_t conDependiente = 0;
    for (int32_t s = 0; s < NUM_ANIMACIONES; s++) conDependiente += GetAnimacionDependiente(s) != -1;
    // The count equals the number of pairs, so no state is listed twice: a duplicate would bring
    // it below 32.
    EXPECT_EQ(conDependiente, 32);
}

TEST(TablasAnimacion, CategoriasOrden) {
    InitCategoriasOrden();
    // Category 0 is also the answer for types outside the table, negative ones included.
    // Neighbours need not agree: 20 gives 1 and 22 gives 0.
    const int32_t casos[][2] = {{20, 1}, {341, 9}, {22, 0}, {350, 0}, {351, 0}, {-5, 0}, {0, 0}, {221, 6}, {27, 8}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(GetCategoriaOrden(c[0]), c[1]);
    }
}

} // namespace
