// The route network: reading nodes, edges and passages over the demo's quay, direction tests with
// wire fences, timers, and the edges' saved state with its refusals.
#include "comun/JuegoInstalado.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"
#include "comun/FicheroMemoria.h"
#include "utils/DocumentoMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Three quay points of the demo's outdoor sector, on floor polygons.
constexpr const char* kNodos = "( [ .TOKEN N1 .ID 1 .POS ( 150 300 0 ) ] [ .TOKEN N2 .ID 2 .POS ( 650 150 0 ) ]"
                               " [ .TOKEN N3 .ESC EXTERIOR .ID 3 .POS ( 1120 50 0 ) ] )";

// Loads small missions written in the test into a real world, with that world installed as g_Mundo
// for the length of the test. Carga wraps the given nodes and edges in a mission with one scenario
// and one banked position, POS_A, and loads it. The parsed documents stay in docs until TearDown,
// which releases the world first, while g_Mundo still points at it, and then frees them.
class MapaInvasionMundo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
    // The outdoor scenario is named EXTERIOR, the default of a node's ESC.
    int Carga(const std::string& nodos, const std::string& aristas) {
        // POS_A is the only name in the position bank, so any other name in an edge's POSICIONES
        // is unknown.
        const std::string t = "[ .ESCENARIOS ( [ .NOMBRE EXTERIOR .TIPO \"2D\" .SECTORES \"PUERTO00.SEC\" ] )"
                              " .BANCOPOSICIONES ( [ .NOMBRE POS_A .POS [ .ESC EXTERIOR .XYZ ( 150 300 0 ) ] ] )"
                              " .MAPA_INVASION [ .NODOS " +
                              nodos + " .ARISTAS " + aristas + " ] ]";
        DocumentoMsb* d = g_ParserMsb->ParseTexto(t.c_str(), nullptr);
        // A text that does not parse gives -1, so a test expecting the loader's refusal, 1, cannot
        // pass because of a typing slip in the mission.
        if (!d) return -1;
        docs.push_back(d);
        return mundo.LoadMision(d->GetRaiz(), nullptr, "DATA\\MISIONES\\PUERTO\\");
    }
    MapaInvasion& Mapa() { return *mundo.GetMapaInvasion(); }

    JuegoInstalado juego;
    ::Mundo mundo;
    ::Mundo* anterior = nullptr;
    std::vector<DocumentoMsb*> docs;
};

// The reader takes its data from a saved block, so the raw bytes are first written to a stream,
// saved as a block into a memory file and loaded back from there. This lets a test hand over
// damaged or shortened records inside a well-formed block.
std::unique_ptr<StreamGrabacionLectura> LectorDe(const void* datos, int32_t n) {
    StreamGrabacionEscritura copia(16, 16);
    copia.Write(datos, n);
    FicheroMemoria f;
    copia.SaveBloque(&f);
    // Saving leaves the file position after the block; without the rewind the load would start at
    // the end.
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

// Serializa takes 1 to write and 0 to read. The bytes are copied out because the stream and its
// buffer end with this function.
std::vector<uint8_t> GrabaRed(MapaInvasion& m) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(m.Serializa(1, &w), 0);
    const auto* p = static_cast<const uint8_t*>(w.GetDatos());
    return std::vector<uint8_t>(p, p + w.GetTamano());
}

} // namespace

TEST_F(MapaInvasionMundo, LeeNodosAristasYPasos) {
    // Each edge tries one reading rule: 10 a one-way edge with an unknown position, 11 a route
    // name that is too long, 12 an edge from a node to itself, 13 and 14 passages whose target
    // does not exist.
    ASSERT_EQ(Carga(kNodos, "( [ .ID 10 .NODO_A 1 .NODO_B 2 .IDA 0 .POSICIONES ( NADIE POS_A ) ]"
                            "  [ .ID 11 .NODO_A 2 .NODO_B 3 .RUTA ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ]"
                            "  [ .ID 12 .NODO_A 3 .NODO_B 3 ]"
                            "  [ .ID 13 .NODO_A 1 .NODO_B 3 .TRANSFER NADIE .RUTA R ]"
                            "  [ .ID 14 .NODO_A 1 .NODO_B 3 .ALAMBRADA_IDA NADIE ] )"),
              0);
    MapaInvasion& m = Mapa();
    EXPECT_TRUE(m.IsCargado());
    ASSERT_EQ(m.GetNumNodos(), 3);
    ASSERT_EQ(m.GetNumAristas(), 5);
    // Indexes outside the list give null at both ends, here 3 of 3 nodes and -1 for the edges.
    EXPECT_EQ(m.GetNodo(3), nullptr);
    EXPECT_EQ(m.GetArista(-1), nullptr);
    NodoMapaInvasion* n3 = m.GetNodo(2);
    EXPECT_NE(n3->pos.poligono, nullptr); // the default scenario
    EXPECT_EQ(m.FindNodoPorToken("N3"), n3);

    // IDA false: only from B to A.
    AristaMapaInvasion* e10 = m.FindAristaPorId(10);
    EXPECT_FALSE(e10->PermiteSentido(0));
    EXPECT_TRUE(e10->PermiteSentido(1));
    // A name the bank lacks stays as an empty slot.
    EXPECT_EQ(e10->GetTipoPaso(), PASO_POSICIONES);
    ASSERT_EQ(e10->GetNumPosiciones(), 2);
    EXPECT_EQ(e10->GetPosicion(0), nullptr);
    ASSERT_NE(e10->GetPosicion(1), nullptr);
    EXPECT_STREQ(e10->GetPosicion(1)->GetNombre(), "POS_A");
    EXPECT_EQ(e10->GetPosicion(2), nullptr);

    AristaMapaInvasion* e11 = m.FindAristaPorId(11);
    EXPECT_EQ(e11->GetTipoPaso(), PASO_RUTA);
    // The name has 36 characters; 31 are kept, which with the terminator fill the 32 bytes a route
    // takes in the saved record.
    EXPECT_EQ(std::strlen(e11->GetRuta()), 31u);

    // A self edge is read but joins no list and allows nothing.
    AristaMapaInvasion* e12 = m.FindAristaPorId(12);
    ASSERT_NE(e12, nullptr);
    EXPECT_FALSE(e12->PermiteSentido(0));
    EXPECT_FALSE(e12->PermiteSentido(1));
    for (const AristaMapaInvasion* e : n3->IteraAristas()) EXPECT_NE(e, e12);
    // Edges 11, 13 and 14 touch node 3 and stand in the order they were read, so 11 comes first.
    ASSERT_EQ(n3->IteraAristas().size(), 3u);
    EXPECT_EQ(n3->IteraAristas()[0], e11);

    // A passage naming nothing leaves none, and the first passage key present counts.
    EXPECT_EQ(m.FindAristaPorId(13)->GetTipoPaso(), PASO_NINGUNO);
    EXPECT_EQ(m.FindAristaPorId(14)->GetTipoPaso(), PASO_NINGUNO);
    // The fence flag is left clear too when the fence is not found, so the edge carries no
    // restriction that depends on a missing entity.
    EXPECT_EQ(m.FindAristaPorId(14)->flags & AristaMapaInvasion::kAlambradaIda, 0u);
}

TEST_F(MapaInvasionMundo, NodosYAristasIncompletosFallanLaMision) {
    struct Caso {
        const char* que;
        std::string nodos, aristas;
    };
    const std::string bien = "( [ .ID 10 .NODO_A 1 .NODO_B 2 ] )";
    const Caso casos[] = {
        {"a node without id", "( [ .TOKEN N1 .POS ( 150 300 0 ) ] )", "( )"},
        {"a node off every polygon", "( [ .ID 1 .POS ( -90000 -90000 0 ) ] )", "( )"},
        {"a scenario that does not exist", "( [ .ID 1 .ESC NINGUNO .POS ( 150 300 0 ) ] )", "( )"},
        {"an edge without id", kNodos, "( [ .NODO_A 1 .NODO_B 2 ] )"},
        {"an edge with an unknown node", kNodos, "( [ .ID 10 .NODO_A 1 .NODO_B 9 ] )"},
        {"an edge without node A", kNodos, "( [ .ID 10 .NODO_B 2 ] )"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Here 1 means the world refused the mission, and the failed section's name shows that the
        // network was the cause and not another part of the text.
        EXPECT_EQ(Carga(c.nodos, c.aristas), 1);
        EXPECT_STREQ(mundo.GetSeccionFallida(), "MAPA_INVASION");
        // Clears what the refused load left behind, so that the next case starts from an unloaded
        // world.
        mundo.LiberaSiCargado();
    }
    // The same nodes with a complete edge load after six refusals in the same world, so the
    // failures above come from the single thing each case leaves out.
    EXPECT_EQ(Carga(kNodos, bien), 0);
}

TEST(MapaInvasion, AlambradaDeIdaPasaSiempreDeVueltaSoloSiSePuede) {
    MapaInvasion m;
    // The two AddNodo calls are arguments of one call, so C++ does not fix which runs first.
    // Nothing here may rely on the index of A or B.
    AristaMapaInvasion* e = m.AddArista(1, m.AddNodo("A", PosMundo{}), m.AddNodo("B", PosMundo{}));
    Bicho valla("V");
    DatosAlambrada datos;
    valla.tipo = TPB_ALAMBRADA;
    valla.datosTipo = &datos;
    // There is no mission to resolve the fence by name, so the entity, the passage kind and the
    // flag are set by hand.
    e->bichoPaso = &valla;
    e->tipoPaso = PASO_ALAMBRADA;
    e->flags |= AristaMapaInvasion::kAlambradaIda;
    struct Caso {
        uint8_t cortada;
        int32_t sentido;
        bool permite;
    };
    // Direction 0, from A to B, passes whether or not the wire is cut. Direction 1 passes only
    // once cortada is 1.
    const Caso casos[] = {{0, 0, true}, {1, 0, true}, {0, 1, false}, {1, 1, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "cut " << int(c.cortada) << " direction " << c.sentido);
        datos.cortada = c.cortada;
        EXPECT_EQ(e->PermiteSentido(c.sentido), c.permite);
    }
    // Any other entity is no fence.
    valla.tipo = 0;
    // With the wire uncut, direction 1 was refused above; the changed type alone now lets it
    // through.
    datos.cortada = 0;
    EXPECT_TRUE(e->PermiteSentido(1));
}

TEST(MapaInvasion, TimersCuentanHastaCeroYLosApagadosNoCambian) {
    MapaInvasion m;
    NodoMapaInvasion* s = m.AddNodo("S", PosMundo{});
    AristaMapaInvasion* e[3];
    // The three edges share S as their first node, so its list holds them all and the loop below
    // sees each one.
    for (int i = 0; i < 3; i++) e[i] = m.AddArista(i, s, m.AddNodo("X", PosMundo{}));
    e[0]->timer = 0, e[1]->timer = 5, e[2]->timer = 1024;

    // A follower's choice: every edge counts down, the lowest as an unsigned word wins.
    AristaMapaInvasion* elegida = nullptr;
    uint32_t mejor = 0;
    for (AristaMapaInvasion* r : s->IteraAristas()) {
        // The timers 0, 5 and 1024 become 0, 4 and 1023. Zero stays at zero, because going lower
        // would reach -1, the value of a switched-off timer.
        const uint32_t t = r->DecrementaTimer();
        // The strict comparison keeps the earlier edge on a tie.
        if (!elegida || t < mejor) elegida = r, mejor = t;
    }
    EXPECT_EQ(elegida, e[0]);
    EXPECT_EQ(e[0]->GetTimer(), 0);
    // The chosen edge goes back to the maximum, 1024, which puts it behind edges that have been
    // waiting.
    elegida->ResetTimer();
    EXPECT_EQ(e[0]->GetTimer(), AristaMapaInvasion::GetTimerMax());

    e[1]->timer = AristaMapaInvasion::kTimerApagado;
    e[2]->timer = 1;
    // Read as unsigned, -1 is the largest word, so a switched-off edge loses to any running timer
    // without a special case.
    EXPECT_EQ(e[1]->DecrementaTimer(), 0xFFFFFFFFu);
    m.Actualiza();
    m.Actualiza();
    // Two ticks take 1024 to 1022, leave -1 alone, and bring 1 to 0, where the second tick no
    // longer changes it.
    EXPECT_EQ(e[0]->GetTimer(), 1022);
    EXPECT_EQ(e[1]->GetTimer(), -1);
    EXPECT_EQ(e[2]->GetTimer(), 0);
}

TEST(MapaInvasion, EstadoGrabadoSeReleeIgualYRechazaLoQueNoCabe) {
    MapaInvasion m;
    NodoMapaInvasion* a = m.AddNodo("A", PosMundo{});
    AristaMapaInvasion* e1 = m.AddArista(1, a, m.AddNodo("B", PosMundo{}));
    AristaMapaInvasion* e2 = m.AddArista(2, a, m.AddNodo("C", PosMundo{}));
    Transfer p1, p2;
    e1->SetPosiciones({&p1, &p2});
    e1->tipoPaso = PASO_POSICIONES;
    e1->timer = 700;
    e2->SetRuta("RONDA");
    e2->tipoPaso = PASO_RUTA;
    e2->timer = -1;

    const std::vector<uint8_t> antes = GrabaRed(m);
    // Each edge takes 48 bytes: 32 for the route name, then four words for timer, flags, passage
    // kind and position count.
    ASSERT_EQ(antes.size(), 2u * (32 + 16));
    // The last edge first.
    EXPECT_EQ(std::memcmp(antes.data(), "RONDA", 6), 0);

    MapaInvasion copia;
    NodoMapaInvasion* ca = copia.AddNodo("A", PosMundo{});
    AristaMapaInvasion* c1 = copia.AddArista(1, ca, copia.AddNodo("B", PosMundo{}));
    copia.AddArista(2, ca, copia.AddNodo("C", PosMundo{}));
    // Only the number of positions is saved, so the copy must already have its own before reading.
    // The route and the passage kinds are not set here; they have to come from the record for the
    // bytes to match.
    c1->SetPosiciones({&p1, &p2});
    auto r = LectorDe(antes.data(), int32_t(antes.size()));
    ASSERT_EQ(copia.Serializa(0, r.get()), 0);
    EXPECT_EQ(GrabaRed(copia), antes);

    // Word offsets within the first record (edge 2), then the value that does not fit; the count
    // of edge 1 lies in the second record.
    struct Caso {
        const char* que;
        size_t desplazamiento;
        int32_t valor;
    };
    // The limits are tried just outside: 1025 against a maximum of 1024, and 3 positions on an
    // edge that has 2. That last count lies at 48 + 44 = 92, since the record of edge 1 follows
    // that of edge 2.
    const Caso casos[] = {
        {"timer above the maximum", 32, 1025},
        {"timer below -1", 32, -2},
        {"unknown flag", 36, 16},
        {"passage kind 5", 40, 5},
        {"negative passage kind", 40, -1},
        {"negative position count", 44, -1},
        {"more positions than the edge", 48 + 44, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> d = antes;
        std::memcpy(d.data() + c.desplazamiento, &c.valor, 4);
        auto l = LectorDe(d.data(), int32_t(d.size()));
        // The same copy takes one refused record after another, and the good load further down
        // shows that its edges are still usable.
        EXPECT_EQ(copia.Serializa(0, l.get()), 1);
        EXPECT_TRUE(l->HayError());
    }
    // A route name without terminator loads terminated.
    std::vector<uint8_t> d = antes;
    // Fills the whole name field, so the last byte has to be given up for the terminator and 31
    // characters remain.
    std::memset(d.data(), 'X', 32);
    auto l = LectorDe(d.data(), int32_t(d.size()));
    ASSERT_EQ(copia.Serializa(0, l.get()), 0);
    EXPECT_EQ(std::strlen(copia.FindAristaPorId(2)->GetRuta()), 31u);
    // A short stream fails.
    auto corto = LectorDe(antes.data(), 40);
    EXPECT_EQ(copia.Serializa(0, corto.get()), 1);
}

TEST_F(MundoPuerto, LaRedDelMuelleSeLeeCuentaYSeGuardaIgual) {
    MapaInvasion* m = mundo.GetMapaInvasion();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsCargado());
    // The quay's three nodes and two edges, and the yard's pen: three nodes, the wire and a plain edge.
    ASSERT_EQ(m->GetNumNodos(), 6);
    ASSERT_EQ(m->GetNumAristas(), 4);
    ASSERT_EQ(m->FindAristaPorId(3)->GetTipoPaso(), PASO_ALAMBRADA);
    EXPECT_EQ(m->FindAristaPorId(3)->GetBichoPaso(false), mundo.FindBicho("ALAMBRADA_CORRAL"));
    AristaMapaInvasion* oeste = m->FindAristaPorId(1);
    AristaMapaInvasion* este = m->FindAristaPorId(2);
    EXPECT_FALSE(oeste->PermiteSentido(0));
    EXPECT_TRUE(oeste->PermiteSentido(1));
    ASSERT_EQ(este->GetTipoPaso(), PASO_POSICIONES);
    ASSERT_EQ(este->GetNumPosiciones(), 1);
    EXPECT_EQ(este->GetPosicion(0), mundo.gestoresMapa->bancoPosiciones->FindTransfer("POS_MUELLE"));
    EXPECT_EQ(m->FindNodoPorToken("MUELLE_CENTRO")->IteraAristas().size(), 2u);

    // From 1024, three ticks give 1021, a value that neither a fresh reset nor a switched-off
    // timer would show.
    oeste->ResetTimer();
    for (int i = 0; i < 3; i++) m->Actualiza();
    ASSERT_EQ(oeste->GetTimer(), 1021);
    StreamGrabacionEscritura w(4096, 4096);
    ASSERT_EQ(mundo.SerializaPartida(1, &w), 0) << w.GetError();
    const std::vector<uint8_t> a = BytesEscritos(w);
    // Moves the timer away from the saved value, so the 1021 found after loading can only come
    // from the record.
    oeste->ResetTimer();
    auto r = Lector(a);
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    ASSERT_NE(mundo.GetMapaInvasion(), nullptr);
    // The network and its edges are looked up again through the world; m, oeste and este date from
    // before the load and are not used past it.
    EXPECT_EQ(mundo.GetMapaInvasion()->FindAristaPorId(1)->GetTimer(), 1021);
    // The positions are the reloaded bank's.
    EXPECT_EQ(mundo.GetMapaInvasion()->FindAristaPorId(2)->GetPosicion(0),
              mundo.gestoresMapa->bancoPosiciones->FindTransfer("POS_MUELLE"));
    StreamGrabacionEscritura w2(4096, 4096);
    ASSERT_EQ(mundo.SerializaPartida(1, &w2), 0) << w2.GetError();
    // Saving again must give the same bytes, which also covers saved state that the checks above
    // do not look at.
    EXPECT_EQ(BytesEscritos(w2), a);
}
