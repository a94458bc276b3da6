// The demo world's water meshes: a scenario's named water speeds reach its scene's surfaces, and
// again after a colour change reloads the substitute water.
#include "comun/MundoPuerto.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GESuperficieAgua.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// The flow of every surface of the viewpoint, by name.
std::vector<std::pair<std::string, std::pair<float, float>>> Flujos(const GEEscena& e, uint32_t vista) {
    std::vector<std::pair<std::string, std::pair<float, float>>> r;
    ListaAguaCompartida l = e.agua.GetSuperficies(vista);
    if (!l) return r;
    for (const GESuperficieAgua& s : *l)
        r.push_back({std::string(s.nombre, strnlen(s.nombre, 8)), {s.flujoX, s.flujoY}});
    return r;
}

TEST_F(MundoPuerto, LasMallasDeAguaDelEscenarioFluyenEnSuEscena) {
    Escenario* e = mundo.FindEscenario("PUERTO1");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->escena, nullptr);
    ASSERT_TRUE(e->escena->agua.IsAbierta());
    using Flujo = std::vector<std::pair<std::string, std::pair<float, float>>>;
    const Flujo quietas = {{"MAR", {0.0f, 0.0f}}, {"ESPUMA", {0.0f, 0.0f}}};
    ASSERT_EQ(Flujos(*e->escena, 0), quietas);

    // Names match over 8 letters ignoring case; a view the scene lacks, or a name it lacks, moves nothing.
    e->mallasAgua = {
        {0, "mar", {2.0f, -3.0f}}, {7, "MAR", {9.0f, 9.0f}}, {0, "RIO", {5.0f, 5.0f}}, {-1, "ESPUMA", {1, 1}}};
    e->PasaMallasAEscena();
    const Flujo movidas = {{"MAR", {2.0f, -3.0f}}, {"ESPUMA", {0.0f, 0.0f}}};
    EXPECT_EQ(Flujos(*e->escena, 0), movidas);
    EXPECT_EQ(Flujos(*e->escena, 1), quietas) << "the other view keeps still";

    // A colour change reloads the substitute water, whose surfaces get the speeds again.
    ListaAguaCompartida antes = e->escena->agua.GetSuperficies(0);
    mundo.gestorEscenarios->AplicaCambioColor(e->indice, 1);
    ASSERT_NE(e->escena->agua.GetSuperficies(0), antes) << "the water was not read again";
    EXPECT_EQ(Flujos(*e->escena, 0), movidas);
}

} // namespace
