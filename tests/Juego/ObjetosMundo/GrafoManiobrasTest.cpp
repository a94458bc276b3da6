// The manoeuvre graph's reader: normal and other edges, node lists, lengths, zones, the end of
// the reading at an empty element and the taken edges.
#include "Juego/ObjetosMundo/GrafoManiobras.h"

#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

namespace {

// Stands in for the world's scenario lookup. Load receives it as a function, so the graphs can be
// read without a world; -1 means the name is unknown.
int32_t IndicePorNombre(const char* nombre) {
    if (std::strcmp(nombre, "ESC_A") == 0) return 0;
    if (std::strcmp(nombre, "ESC_B") == 0) return 1;
    return -1;
}

class GrafoManiobrasTest : public PruebaNodosMsb {
protected:
    // Returns -1 when the text itself does not parse, which keeps a mistake in a test's text apart
    // from a result of 0 from Load.
    int32_t Carga(const char* texto) {
        NodoMsb* n = Nodo(texto);
        if (!n) return -1;
        return lista.Load(n->FindTag("RAILES_NUEVOS"), IndicePorNombre);
    }
    ListaGrafosManiobras lista;
};

// Nodes 1 (0,0), 2 (10,0), 3 (10,10), 4 (20,0): a straight normal edge 1-2, a "normal" manoeuvre
// edge 2-3, a manoeuvre edge 3-4, and a rail edge 1-4.
constexpr const char* kRed =
    "[ .RAILES_NUEVOS ( [ .ESCENARIO ESC_B\n"
    "  .NODOS ( [ .ID 1 .POS ( 0 0 0 ) ] [ .ID 2 .POS ( 10 0 0 ) ] [ .ID 3 .POS ( 10 10 0 ) ]\n"
    "    [ .ID 4 .POS ( 20 0 0 ) ] )\n"
    "  .ARISTAS ( [ .TIPO NORMAL .ID 7 .NODO0 1 .NODO1 2 .R1 ( 10 0 ) .R4 ( 10 0 ) ]\n"
    "    [ .TIPO normal .ID 8 .MANIOBRAS 1 .NODO0 2 .NODO1 3 .R1 ( 0 10 ) .R4 ( 0 10 ) ]\n"
    "    [ .TIPO NORMAL .ID 9 .MANIOBRAS 1 .NODO0 3 .NODO1 4 .R1 ( 10 -10 ) .R4 ( 10 -10 ) ]\n"
    "    [ .TIPO RAIL .ID 10 .NODO0 1 .NODO1 4 ] ) ] ) ]";

TEST_F(GrafoManiobrasTest, ReadsNodesEdgesAndLengths) {
    ASSERT_EQ(Carga(kRed), 0);
    ASSERT_EQ(lista.GetNumGrafos(), 1);
    // Graphs are looked up by the index their scenario name resolves to, not by their place in the
    // list: the only graph here is ESC_B, so it answers to 1 and not to 0.
    EXPECT_EQ(lista.FindPorSector(0), nullptr);
    GrafoManiobras* g = lista.FindPorSector(1);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetNumNodos(), 4);
    ASSERT_EQ(g->GetNumTramos(), 4);

    TramoRed* recto = g->FindArista(7);
    ASSERT_NE(recto, nullptr);
    EXPECT_EQ(recto->tipo, 0);
    EXPECT_EQ(recto->nodo0, g->FindNodo(1));
    EXPECT_EQ(recto->nodo1, g->FindNodo(2));
    // Nodes 1 and 2 lie at (0, 0) and (10, 0), so a straight edge measures 10.
    EXPECT_NEAR(recto->longitud, 10.0f, 0.01f);
    EXPECT_EQ(g->FindArista(8)->tipo, 0) << "the kind is compared without case";

    // The other kind keeps its ids, gets no nodes, no place in the lists and no length.
    TramoRed* rail = g->FindArista(10);
    EXPECT_EQ(rail->tipo, 1);
    EXPECT_EQ(rail->idNodo0, 1);
    EXPECT_EQ(rail->idNodo1, 4);
    EXPECT_EQ(rail->nodo0, nullptr);
    EXPECT_EQ(rail->longitud, FLT_MAX);
    const NodoManiobras* n1 = g->FindNodo(1);
    // Edges 7 and 10 both name node 1, but only the normal one is entered in its list.
    ASSERT_EQ(n1->tramos.size(), 1u);
    EXPECT_EQ(n1->tramos[0], recto);
    EXPECT_EQ(g->FindNodo(2)->tramos.size(), 2u);
    EXPECT_EQ(g->FindArista(99), nullptr);
}

// A zone spreads from one manoeuvre edge to the next through a shared node only if all the edges
// in that node's list are manoeuvre edges. Node 3 joins 8 and 9; node 2 also has the plain edge 7,
// which stops the spread. Edges without the flag keep -1.
TEST_F(GrafoManiobrasTest, ZonesStopAtNodesWithOtherEdges) {
    // Node 3 has only manoeuvre edges, node 2 also a normal one: 8 and 9 share a zone.
    ASSERT_EQ(Carga(kRed), 0);
    GrafoManiobras* g = lista.FindPorSector(1);
    EXPECT_EQ(g->FindArista(7)->zona, -1);
    EXPECT_EQ(g->FindArista(8)->zona, 0);
    EXPECT_EQ(g->FindArista(9)->zona, 0);

    // Two manoeuvre edges meeting only at a node with a plain edge form two zones.
    ASSERT_EQ(Carga("[ .RAILES_NUEVOS ( [ .ESCENARIO ESC_A\n"
                    "  .NODOS ( [ .ID 1 .POS ( 0 0 0 ) ] [ .ID 2 .POS ( 10 0 0 ) ] [ .ID 3 .POS ( 20 0 0 ) ]\n"
                    "    [ .ID 4 .POS ( 10 10 0 ) ] [ .ID 5 .POS ( 30 0 0 ) ] [ .ID 6 .POS ( 40 0 0 ) ] )\n"
                    "  .ARISTAS ( [ .ID 1 .MANIOBRAS 1 .NODO0 1 .NODO1 2 ] [ .ID 2 .MANIOBRAS 1 .NODO0 2 .NODO1 3 ]\n"
                    "    [ .ID 3 .NODO0 2 .NODO1 4 ] [ .ID 4 .NODO0 5 .NODO1 5 ]\n"
                    "    [ .TIPO RAIL .ID 5 .MANIOBRAS 1 .NODO0 6 .NODO1 1 ] ) ] ) ]"),
              0);
    g = lista.FindPorSector(0);
    // Edges 1 and 2 meet at node 2, where the plain edge 3 also ends, so each gets its own number,
    // counted from 0.
    EXPECT_EQ(g->FindArista(1)->zona, 0);
    EXPECT_EQ(g->FindArista(2)->zona, 1);
    EXPECT_EQ(g->FindNodo(5)->tramos.size(), 1u) << "an edge from a node to itself is listed once";
    EXPECT_TRUE(g->FindNodo(6)->tramos.empty()) << "a node with no normal edge has an empty list";
    EXPECT_EQ(g->FindArista(5)->zona, 2) << "a flagged edge of another kind, joined to nothing, is a zone alone";
}

TEST_F(GrafoManiobrasTest, AnElementWithoutEdgesEndsTheReading) {
    ASSERT_EQ(Carga("[ .RAILES_NUEVOS ( [ .ESCENARIO ESC_A .NODOS ( [ .ID 1 ] [ .ID 2 .POS ( 5 0 0 ) ] )\n"
                    "    .ARISTAS ( [ .ID 1 .NODO0 1 .NODO1 2 ] ) ]\n"
                    "  [ .ESCENARIO ESC_B .NODOS ( [ .ID 1 ] ) ]\n"
                    "  [ .ESCENARIO ESC_B .NODOS ( [ .ID 1 ] ) .ARISTAS ( [ .ID 1 ] ) ] ) ]"),
              0);
    // All three elements are counted as graphs, but the reading stops at the second, which has no
    // ARISTAS. The third stays empty, and sector 1 finds nothing although both elements name
    // ESC_B.
    EXPECT_EQ(lista.GetNumGrafos(), 3);
    ASSERT_NE(lista.FindPorSector(0), nullptr);
    EXPECT_EQ(lista.FindPorSector(1), nullptr);
    EXPECT_EQ(lista.GetGrafo(2)->GetNumTramos(), 0);
    // Only the first graph's nodes count. Global indices start at 0, so the node with id 2 has
    // index 1, and index 2 is past the end and gives null.
    EXPECT_EQ(lista.GetNumNodos(), 2);
    EXPECT_EQ(lista.GetNodoGlobal(1), lista.FindNodo(2));
    EXPECT_EQ(lista.GetIndiceNodo(lista.FindNodo(2)), 1);
    EXPECT_EQ(lista.GetNodoGlobal(2), nullptr);
}

TEST_F(GrafoManiobrasTest, StampsWrapAndEdgesAreTakenOnce) {
    ASSERT_EQ(Carga(kRed), 0);
    GrafoManiobras* g = lista.FindPorSector(1);
    TramoRed* t = g->FindArista(7);
    EXPECT_FALSE(t->TestExtremo(true)) << "a fresh edge is not visited";
    // One step before the largest value, so the first NuevaMarca reaches UINT32_MAX and the second
    // has to wrap. It skips 0, the stamp of an edge never visited, and returns 1. The stamps on
    // the edges are cleared at the same time, since an old one could otherwise equal a later mark
    // and pass for a visit.
    g->marcaVisita = UINT32_MAX - 1;
    g->NuevaMarca();
    t->MarcaVisita(true);
    EXPECT_TRUE(t->TestExtremo(true));
    EXPECT_EQ(g->NuevaMarca(), 1u);
    EXPECT_EQ(t->visita1, 0u);

    // Taking an edge succeeds once; a second try, or an id the graph does not have, gives false
    // and adds nothing to the list. LiberaOcupados uses that list to make the edges usable again,
    // then empties it.
    EXPECT_TRUE(g->OcupaTramo(7));
    EXPECT_FALSE(g->OcupaTramo(7));
    EXPECT_FALSE(g->OcupaTramo(99));
    EXPECT_EQ(g->GetOcupados(), std::vector<int32_t>{7});
    EXPECT_EQ(t->usable, 0);
    g->LiberaOcupados();
    EXPECT_EQ(t->usable, 1);
    EXPECT_TRUE(g->GetOcupados().empty());
}

} // namespace
