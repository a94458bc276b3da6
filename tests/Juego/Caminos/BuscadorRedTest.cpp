// The manoeuvre-graph search and the node sequence it fills: straight joins, bends too sharp to
// take, edges met at their same-numbered nodes, the destination behind the start, the saved form.
#include "Juego/Caminos/BuscadorRed.h"

#include "Juego/Caminos/EstadoRutaNodos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"

#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Nodes 0 (0,0), 1 (10,0), 2 (20,0), 3 (20,10), 4 (20,-3), 5 (30,0). Edges: 100 0-1 and 101 1-2
// straight; 102 1-3 leaving at 21.8 degrees, 103 1-4 at 16.7 degrees; 105 drawn from 5 back to 2.
class BuscadorRedTest : public ::testing::Test {
protected:
    // Node ids equal their row in pos, so the id lists the tests expect can be read straight off
    // the coordinates. Edge 105 is drawn from node 5 back to node 2 with west-pointing tangents; a
    // route arriving from node 2 therefore has to travel it against its drawing.
    void SetUp() override {
        grafo = lista.AddGrafo(0);
        const float pos[6][2] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, -3}, {30, 0}};
        for (int32_t i = 0; i < 6; i++) grafo->AddNodo(i)->SetPos(pos[i][0], pos[i][1], 0);
        const float este[2] = {10, 0}, oeste[2] = {-10, 0}, arriba[2] = {10, 4}, abajo[2] = {10, -3};
        grafo->AddTramo(100, 0, 1, este, este);
        grafo->AddTramo(101, 1, 2, este, este);
        grafo->AddTramo(102, 1, 3, arriba, arriba);
        grafo->AddTramo(103, 1, 4, abajo, abajo);
        grafo->AddTramo(105, 5, 2, oeste, oeste);
        mundo.grafosManiobras = &lista;
        // The world global is swapped for the fixture's own world, and the previous pointer is
        // kept so that TearDown can put it back for later tests.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Two pool nodes per edge: five edges give a pool of 10.
        ASSERT_EQ(BuscadorRed::InitNodos(2 * grafo->GetNumTramos()), 0);
    }
    void TearDown() override {
        BuscadorRed::LiberaNodos();
        g_Mundo = anterior;
        // lista is declared after mundo and so is destroyed first; clearing the pointer keeps
        // mundo from holding a dead address meanwhile.
        mundo.grafosManiobras = nullptr;
    }
    // Takes edge ids and parameters, and passes the same fixed point for start and destination
    // whatever the edge. Returns the search's code, 0 for a route found and 1 for none, and fills
    // ruta.
    int32_t Busca(int32_t desde, float t, uint8_t direccion, int32_t hasta, float tDestino, uint32_t opciones = 0) {
        const float punto[3] = {2, 0, 0};
        return BuscadorRed::Busca(grafo->FindArista(desde), t, direccion, punto, nullptr, grafo->FindArista(hasta),
                                  tDestino, punto, &ruta, opciones);
    }
    // Turns the route's node pointers into ids so a mismatch prints readably; a null entry shows
    // as -1 instead of being dereferenced.
    std::vector<int32_t> Nodos() const {
        std::vector<int32_t> ids;
        for (const NodoManiobras* n : ruta.nodos) ids.push_back(n ? n->GetId() : -1);
        return ids;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    ListaGrafosManiobras lista;
    GrafoManiobras* grafo = nullptr;
    EstadoRutaNodos ruta;
};

TEST_F(BuscadorRedTest, JoinsOnlyNearlyStraightEdges) {
    struct Caso {
        const char* nombre;
        int32_t desde;
        float t;
        uint8_t direccion;
        int32_t hasta;
        float tDestino;
        uint32_t opciones;
        int32_t resultado;
        std::vector<int32_t> tramos, nodos;
    };
    // Direction 1 travels toward the edge's second node, 0 toward its first. In "leaving by the
    // entry end", edge 101 is left at node 2, where only 105 continues to the dead end 5, so edge
    // 100 back at node 1 can't be reached. Ignoring direction opens node 1 and gives the nodes 2,
    // 1, 0.
    const Caso casos[] = {
        {"straight on", 100, 0.2f, 1, 101, 0.5f, 0, 0, {100, 101}, {0, 1, 2}},
        {"a gentle fork", 100, 0.2f, 1, 103, 0.5f, 0, 0, {100, 103}, {0, 1, 4}},
        {"a bend of 20 degrees or more", 100, 0.2f, 1, 102, 0.5f, 0, 1, {}, {}},
        {"ahead on the start edge", 100, 0.2f, 1, 100, 0.8f, 0, 0, {100}, {0, 1}},
        {"the start edge drawn the other way", 101, 0.9f, 0, 100, 0.1f, 0, 0, {101, 100}, {2, 1, 0}},
        // Entered at its node 1, the edge drawn backward is travelled toward node 0.
        {"met at the same-numbered node", 100, 0.2f, 1, 105, 0.3f, 0, 0, {100, 101, 105}, {0, 1, 2, 5}},
        {"behind on the start edge", 100, 0.8f, 1, 100, 0.2f, 0, 1, {}, {}},
        {"behind, direction ignored", 100, 0.8f, 1, 100, 0.2f, BuscadorRed::kIgnoraSentido, 0, {100}, {0, 1}},
        {"leaving by the entry end", 101, 0.5f, 1, 100, 0.5f, 0, 1, {}, {}},
        {"any end with direction ignored",
         101,
         0.5f,
         1,
         100,
         0.5f,
         BuscadorRed::kIgnoraSentido,
         0,
         {101, 100},
         {2, 1, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Busca(c.desde, c.t, c.direccion, c.hasta, c.tDestino, c.opciones), c.resultado);
        // ruta is shared by all the cases, so its contents are compared only when a route was
        // expected.
        if (c.resultado) continue;
        EXPECT_EQ(ruta.tramos, c.tramos);
        EXPECT_EQ(Nodos(), c.nodos);
        EXPECT_EQ(ruta.sector, 0);
        EXPECT_EQ(ruta.tDestino, c.tDestino);
    }
}

TEST_F(BuscadorRedTest, HeldEdgesAndMissingArgumentsFail) {
    // Edge 101 is the only link between nodes 1 and 2, so holding it cuts off 105. It is released
    // again before the next calls, so that their failures come from the null edges alone.
    grafo->FindArista(101)->usable = 0;
    EXPECT_EQ(Busca(100, 0.2f, 1, 105, 0.3f), 1);
    grafo->FindArista(101)->usable = 1;
    const float p[3] = {};
    EXPECT_EQ(BuscadorRed::Busca(nullptr, 0, 1, p, nullptr, grafo->FindArista(101), 0, p, &ruta, 0), 1);
    EXPECT_EQ(BuscadorRed::Busca(grafo->FindArista(100), 0, 1, p, nullptr, nullptr, 0, p, &ruta, 0), 1);
    BuscadorRed::LiberaNodos();
    EXPECT_FALSE(BuscadorRed::IsListo());
    EXPECT_EQ(Busca(100, 0.2f, 1, 101, 0.5f), 1);
    // A pool of one node holds the start alone.
    ASSERT_EQ(BuscadorRed::InitNodos(1), 0);
    // Edge 101 would need a second pool node and fails, while a destination ahead on the start
    // edge needs no more than the start itself.
    EXPECT_EQ(Busca(100, 0.2f, 1, 101, 0.5f), 1);
    EXPECT_EQ(Busca(100, 0.2f, 1, 100, 0.5f), 0);
}

TEST_F(BuscadorRedTest, LeavingTheZone) {
    ASSERT_EQ(Busca(100, 0.2f, 1, 105, 0.3f), 0);
    EXPECT_FALSE(ruta.SaleDeClave()) << "the first edge is no manoeuvre edge";
    // The marks are changed after the search and no new one is run: the answer follows the edges'
    // present state. With only edge 100 in zone 3 the route leaves it at 101; with all three in
    // zone 3 it stays; moving the last to zone 4 makes it leave again.
    grafo->FindArista(100)->maniobra = 1;
    grafo->FindArista(100)->zona = 3;
    EXPECT_TRUE(ruta.SaleDeClave());
    for (int32_t id : {101, 105}) {
        grafo->FindArista(id)->maniobra = 1;
        grafo->FindArista(id)->zona = 3;
    }
    EXPECT_FALSE(ruta.SaleDeClave());
    grafo->FindArista(105)->zona = 4;
    EXPECT_TRUE(ruta.SaleDeClave());
}

TEST_F(BuscadorRedTest, NodeSequenceSavesAndRefusesBadCounts) {
    ASSERT_EQ(Busca(100, 0.2f, 1, 105, 0.3f), 0);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(ruta.Serializa(1, &w), 0);
    const std::vector<uint8_t> bien = BytesEscritos(w);
    // Here four nodes take 8 bytes each and three edges 4 bytes each, 101 bytes in all. The
    // corrupted offsets below depend on this layout.
    ASSERT_EQ(bien.size(), 1u + 4 + 4 + 4 + 4 * 8 + 4 + 4 + 3 * 4 + 36);

    EstadoRutaNodos copia;
    auto r = Lector(bien);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.tramos, ruta.tramos);
    // These are pointers, so the loaded nodes must be the very objects of the fixture's graph, not
    // equal copies.
    EXPECT_EQ(copia.nodos, ruta.nodos);
    EXPECT_EQ(copia.tInicio, ruta.tInicio);

    struct Caso {
        const char* nombre;
        size_t pos;
        std::vector<uint8_t> valor;
    };
    // Offset 45, where the edge count starts; its presence word follows at 49.
    const size_t tramos = 1 + 4 + 4 + 4 + 4 * 8;
    const Caso casos[] = {
        {"ready byte 2", 0, {2}},
        {"node count past the stream", 1, {0xff, 0xff, 0, 0}},
        {"negative node count", 1, {0xff, 0xff, 0xff, 0xff}},
        {"node presence 2", 9, {2}},
        {"nodes not one more than the edges", 1, {3, 0, 0, 0}},
        {"edge presence clear with edges", tramos + 4, {0}},
        {"node in a graph the world lacks", 13 + 4, {7}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> d = bien;
        // Bytes are overwritten in place and the length stays the same, so each refusal comes from
        // the altered value. A node count of 3, for instance, clashes with the three edges, which
        // need four nodes.
        for (size_t i = 0; i < c.valor.size(); i++) d[c.pos + i] = c.valor[i];
        EstadoRutaNodos mala;
        auto rm = Lector(d);
        EXPECT_EQ(mala.Serializa(0, rm.get()), 1);
        EXPECT_TRUE(rm->HayError());
        // A refused load must leave nothing half filled, even when the bad value comes after the
        // nodes, as the edge presence word does.
        EXPECT_EQ(mala.listo, 0);
        EXPECT_TRUE(mala.nodos.empty());
    }
}

} // namespace
