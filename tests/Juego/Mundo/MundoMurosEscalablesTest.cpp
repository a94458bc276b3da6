// The harbour's climbable wall becomes one selection area when the map is prepared.
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/MuroEscalable.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "comun/MundoPuerto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gathers the map's areas of the climbable-wall type, expects a single one, then checks that it
// stands on the edge between two neighbouring floor polygons. Those are found by position, at
// (230, 100) and (330, 100).
TEST_F(MundoPuerto, ElMuroDelEscalonEsUnMuroEscalable) {
    std::vector<Area*> muros;
    for (Area* a : mundo.areas)
        if (a->tipo == MuroEscalable::kTipo) muros.push_back(a);
    ASSERT_EQ(muros.size(), 1u) << "the step wall is marked on both sides: one wall";
    Sector* s = mundo.GetSector(uint32_t(mundo.FindIndiceEscenario("PUERTO1")));
    ASSERT_NE(s, nullptr);
    PoligonoSuelo* escalon = s->FindPoligono(230, 100);
    PoligonoSuelo* plataforma = s->FindPoligono(330, 100);
    ASSERT_TRUE(escalon && plataforma);
    AristaPoligono* pared = escalon->FindAristaHacia(plataforma);
    ASSERT_TRUE(pared && pared->gemela);
    ASSERT_NE(muros[0]->volumen, nullptr);
    const AristaPoligono* sobre = static_cast<Pared*>(muros[0]->volumen)->arista;
    // The two polygons meet in a pair of twin edges, one for each side. The single wall may keep
    // either of them, so the check does not depend on which side was met first.
    EXPECT_TRUE(sobre == pared || sobre == pared->gemela);
    EXPECT_EQ(std::string(muros[0]->nombre).rfind("MUROESCALABLE", 0), 0u);
}

} // namespace
