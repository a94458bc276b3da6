// Escape points: names resolved against the position bank once the map is ready, and restored
// from a saved game by name.
#include "Juego/Geometria/Transfer.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/GestorPuntosHuida.h"
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using GestorPuntosHuidaTest = PruebaNodosMsb;

// Load reports 1 when the node has no POSICIONES list and 0 when it has one, even an empty one,
// and IsCargado follows that result. The names are only stored at this stage: ( A b A ) gives 3,
// with the repeat and the case kept, because no bank is consulted yet.
TEST_F(GestorPuntosHuidaTest, SinPosicionesNoCarga) {
    struct Caso {
        const char* texto;
        int resultado;
        size_t nombres;
    };
    const Caso casos[] = {
        {"[ .OTRA 1 ]", 1, 0},
        {"[ .POSICIONES ( ) ]", 0, 0},
        {"[ .POSICIONES ( A b A ) ]", 0, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        NodoMsb* n = Nodo(c.texto);
        ASSERT_NE(n, nullptr);
        GestorPuntosHuida g;
        g.Init();
        EXPECT_EQ(g.Load(n), c.resultado);
        EXPECT_EQ(g.IsCargado(), c.resultado == 0);
        EXPECT_EQ(g.GetNombres().size(), c.nombres);
    }
    GestorPuntosHuida g;
    EXPECT_EQ(g.Load(nullptr), 1);
}

TEST_F(GestorPuntosHuidaTest, ResuelveEnElBancoYSaltaLosDesconocidos) {
    NodoMsb* banco = Nodo("( [ .NOMBRE MUELLE ] [ .NOMBRE Torre ] )");
    ASSERT_NE(banco, nullptr);
    BancoPosiciones b;
    ASSERT_EQ(b.Load(banco), 0);
    GestorPuntosHuida g;
    ASSERT_EQ(g.Load(Nodo("[ .POSICIONES ( torre NADIE muelle TORRE ) ]")), 0);
    // Resuelve matches names without regard to case and keeps the order of the list, not of the
    // bank, so Torre comes first here although MUELLE is first in the bank. The pending names are
    // used up by the call.
    g.Resuelve(&b);
    EXPECT_TRUE(g.GetNombres().empty());
    ASSERT_EQ(g.GetPuntos().size(), 3u) << "a name given twice is found twice; unknown names are left out";
    EXPECT_STREQ(g.GetPuntos()[0]->GetNombre(), "Torre");
    EXPECT_STREQ(g.GetPuntos()[1]->GetNombre(), "MUELLE");
    // Equal pointers show that the points refer to the bank's own entries, so the bank has to
    // outlive the manager.
    EXPECT_EQ(g.GetPuntos()[2], g.GetPuntos()[0]);
    EXPECT_EQ(g.FindPorNombre("mUeLLe"), g.GetPuntos()[1]);
    EXPECT_EQ(g.FindPorNombre("NADIE"), nullptr);
}

TEST_F(MundoPuerto, PuntosHuidaSobrevivenALaPartida) {
    GestorPuntosHuida* g = mundo.gestoresMapa ? mundo.gestoresMapa->puntosHuida.get() : nullptr;
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetPuntos().size(), 3u);
    StreamGrabacionEscritura w(256, 256);
    // A first argument of 1 writes and 0 reads. Reading takes no bank argument; the names are
    // looked up in the world's bank, which is why the restored pointers can equal the originals.
    ASSERT_EQ(g->Serializa(1, &w), 0);
    const std::vector<uint8_t> d = BytesEscritos(w);
    GestorPuntosHuida cargado;
    auto r = Lector(d);
    ASSERT_EQ(cargado.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(cargado.GetPuntos(), g->GetPuntos());

    // A name the bank does not know fails the load and empties the list.
    StreamGrabacionEscritura wm(64, 64);
    // The block is written by hand in the order the reader expects: loaded byte, count, then the
    // names. The byte says 1, yet the manager must end up not loaded.
    uint8_t cargadoByte = 1;
    int32_t cuenta = 1;
    char nombre[32] = "NO_EXISTE";
    wm.SerializaUint8(1, cargadoByte);
    wm.SerializaInt32(1, cuenta);
    ASSERT_EQ(SerializaNombre(1, nombre, &wm), 0);
    const std::vector<uint8_t> malo = BytesEscritos(wm);
    GestorPuntosHuida roto;
    auto rm = Lector(malo);
    EXPECT_EQ(roto.Serializa(0, rm.get()), 1);
    EXPECT_FALSE(roto.IsCargado());
    EXPECT_TRUE(roto.GetPuntos().empty());
}
