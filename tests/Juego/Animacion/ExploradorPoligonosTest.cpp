/*
 * Walks the floor polygons outward from the one the COMANDO character stands on and checks that
 * the search goes ring by ring, with and without a filter. Inicia makes the start polygon the
 * first ring, SiguienteAnillo replaces the current ring with the next, and GetPoligono reads it by
 * index until it returns null. The test keeps every polygon met and the ring before, so a repeated
 * or unconnected polygon is caught.
 */
#include "Juego/Animacion/ExploradorPoligonos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "comun/MundoPuerto.h"

#include <gtest/gtest.h>

#include <set>

namespace {

bool EsVecino(const PoligonoSuelo* a, const PoligonoSuelo* b) {
    for (uint16_t i = 0; i < a->numAristas; i++) {
        if (a->aristas[i].vecino == b) return true;
    }
    return false;
}

// The start polygon is not held to this filter: it is returned as the first ring even when its
// index is odd.
bool SoloPares(PoligonoSuelo* p) { return p->indice % 2 == 0; }

} // namespace

TEST_F(MundoPuerto, ExploradorVisitaCadaPoligonoUnaVezPorAnillos) {
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_NE(comando, nullptr);
    PoligonoSuelo* inicio = comando->poligono;
    ASSERT_NE(inicio, nullptr);

    for (bool conFiltro : {false, true}) {
        SCOPED_TRACE(conFiltro);
        ExploradorPoligonos e;
        EXPECT_EQ(e.Inicia(nullptr), 1);
        ASSERT_EQ(e.Inicia(inicio), 0);
        if (conFiltro) e.SetFiltro(SoloPares);
        EXPECT_EQ(e.GetPoligono(0), inicio);
        EXPECT_EQ(e.GetPoligono(1), nullptr);
        std::set<PoligonoSuelo*> vistos{inicio};
        std::vector<PoligonoSuelo*> previo{inicio};
        int anillos = 0;
        while (e.SiguienteAnillo()) {
            anillos++;
            // Stops a search that keeps returning rings, which would otherwise never leave the
            // loop.
            ASSERT_LT(anillos, 100000);
            std::vector<PoligonoSuelo*> actual;
            for (uint32_t i = 0; e.GetPoligono(i); i++) {
                PoligonoSuelo* p = e.GetPoligono(i);
                EXPECT_TRUE(vistos.insert(p).second);
                if (conFiltro) {
                    EXPECT_TRUE(SoloPares(p));
                }
                bool junto = false;
                for (PoligonoSuelo* q : previo) junto = junto || EsVecino(q, p);
                EXPECT_TRUE(junto);
                actual.push_back(p);
            }
            previo = actual;
        }
        // With the filter on, a start polygon without even neighbours rightly gives no ring at
        // all, so progress is required of the unfiltered walk only.
        if (!conFiltro) {
            EXPECT_GT(anillos, 0);
        }
        // Finished: stays finished until the next start.
        EXPECT_FALSE(e.SiguienteAnillo());
        EXPECT_FALSE(e.SiguienteAnillo());
        ASSERT_EQ(e.Inicia(inicio), 0);
        EXPECT_EQ(e.GetPoligono(0), inicio);
        e.Termina();
        EXPECT_EQ(e.activo, 0);
    }
}
