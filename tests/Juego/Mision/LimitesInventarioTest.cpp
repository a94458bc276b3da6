// Inventory limits: the parameter of each type, clips by weapon kind, missing parameters, and the
// values kept from the mission load.
#include "Juego/Mision/LimitesInventario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "utils/ParametrosGlobales.h"

#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

namespace {

class LimitesInventario : public ::testing::Test {
protected:
    void SetUp() override {
        Escribe("( MAXPISTOLASFUSIONABLES INT 3 ) ( MAXUNIFORMES INT 2 ) ( MAXMUNICIONRIFLE INT 30 )"
                " ( MAXMUNICIONARPON INT 6 ) ( MINRETALESUNIFORME INT 1 ) ( MAXRETALESUNIFORME INT 4 )");
    }
    void TearDown() override { OlvidaLimitesInventario(); }
    void Escribe(const std::string& nombrados) { ASSERT_TRUE(parametros.Escribe(nombrados)); }

    ParametrosPrueba parametros;
};

TEST_F(LimitesInventario, PorTipoYCargadorPorArma) {
    CargaLimitesInventario();
    struct Caso {
        uint32_t tipo;
        int32_t fusionables, municion;
    };
    const Caso casos[] = {
        {TPB_PISTOLA, 3, 0},
        {TPB_TRAJEGENERICO, 2, 0},
        {TPB_RIFLE, 0, 30},
        {TPB_ARPON, 0, 6},
        // Clips are limited only through their weapon kind; an unknown type has no limit.
        {TPB_CARGADOR, 0, 0},
        {9999, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(GetMaxFusionables(c.tipo), c.fusionables);
        EXPECT_EQ(GetMaxMunicion(c.tipo), c.municion);
    }
    EXPECT_EQ(GetMinRetalesUniforme(), 1);
    EXPECT_EQ(GetMaxRetalesUniforme(), 4);

    Bicho cargador("CARGADOR");
    DatosEspecificos datos;
    cargador.tipo = TPB_CARGADOR;
    cargador.datosTipo = &datos;
    const struct { int32_t arma, maximo; } armas[] = {{3, 30}, {5, 6}, {1, 0}, {6, 0}, {-1, 0}};
    for (const auto& a : armas) {
        datos.palabras[2] = a.arma;
        EXPECT_EQ(GetMaxMunicionCargador(&cargador), a.maximo) << a.arma;
    }
    cargador.tipo = TPB_RIFLE;
    datos.palabras[2] = 3;
    EXPECT_EQ(GetMaxMunicionCargador(&cargador), 0);
    EXPECT_EQ(GetMaxMunicionCargador(nullptr), 0);
    cargador.datosTipo = nullptr;
}

TEST_F(LimitesInventario, ValoresDeLaCargaHastaLaSiguiente) {
    CargaLimitesInventario();
    Escribe("( MAXPISTOLASFUSIONABLES INT 9 )");
    // The values read at the mission load hold until the next load.
    EXPECT_EQ(GetMaxFusionables(TPB_PISTOLA), 3);
    CargaLimitesInventario();
    EXPECT_EQ(GetMaxFusionables(TPB_PISTOLA), 9);
    // A parameter the file lacks is no limit.
    EXPECT_EQ(GetMaxFusionables(TPB_TRAJEGENERICO), 0);
    EXPECT_EQ(GetMaxMunicion(TPB_RIFLE), 0);
    g_ParametrosGlobales = nullptr;
    CargaLimitesInventario();
    EXPECT_EQ(GetMaxFusionables(TPB_PISTOLA), 0);
}

} // namespace
