// The graphic that comes to rest and disappears: when it goes, drawn or not, a failed launch, and
// its saved form.
#include "Juego/Efectos/PegableYDesaparecible.h"

#include "MundoEfectos.h"
#include "Juego/Partida/EstadoPartida.h"

namespace {

// Launches a graphic that comes to rest, counts down and then reports that it has finished. The
// tests use Lanza, then Update for each tick, with HaTerminado as the query for the end. They
// check that neither the draw stamp nor the network flag changes the tick on which it goes. A
// saved graphic is also reloaded, and damaged copies of its block must be refused.
const float kPos[3] = {10.0f, 20.0f, 0.0f};

TEST(PegableYDesaparecible, SinAnimacionNoSeLanza) {
    PEGABLE_Y_DESAPARECIBLE p;
    EXPECT_EQ(p.Lanza("", nullptr, 0, kPos, 0), 1);
    EXPECT_FALSE(p.IsActivo());
    EXPECT_EQ(p.Lanza(nullptr, nullptr, 0, kPos, 0), 1);
}

TEST(PegableYDesaparecible, SePegaYDesapareceCienTicksDespues) {
    // Drawn or not, in a network game or not: the same tick, so that no run or machine drifts.
    struct Caso {
        const char* que;
        bool red;
        int32_t sello;
    };
    const Caso casos[] = {
        {"drawn, single player", false, 0},
        {"undrawn, single player", false, -1},
        {"drawn, network", true, 0},
        {"undrawn, network", true, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The partida state is global, so the flag is set for each case and cleared after the loop
        // to keep it from later tests.
        GetEstadoPartida().red = c.red;
        PEGABLE_Y_DESAPARECIBLE p;
        ASSERT_EQ(p.Lanza("FAROLA_POSTE.ABI", nullptr, 1, kPos, 0x40000000u), 0);
        EXPECT_EQ(p.grafico.radio, 8);
        EXPECT_EQ(p.grafico.altura, 70);
        EXPECT_EQ(p.grafico.luces, 0);
        EXPECT_FALSE(p.HaTerminado()); // still falling
        p.Update();
        ASSERT_EQ(p.pegado, 1);
        EXPECT_EQ(p.grafico.luces, 1);
        EXPECT_EQ(p.grafico.tipoLista, 2);
        // Set once the graphic is at rest and left alone through the countdown, so each case is
        // wholly drawn or wholly undrawn.
        p.grafico.selloDibujo = c.sello;
        int ticks = 0;
        while (!p.HaTerminado() && ticks < 1000) {
            p.Update();
            ticks++;
        }
        // The Update that brought it to rest is not counted; the countdown takes this many further
        // ones.
        EXPECT_EQ(ticks, PEGABLE_Y_DESAPARECIBLE::kCuentaDesaparicion);
    }
    GetEstadoPartida().red = false;
}

TEST(PegableYDesaparecible, SeGuardaYSeRecupera) {
    PEGABLE_Y_DESAPARECIBLE p;
    ASSERT_EQ(p.Lanza("FAROLA_POSTE.ABI", nullptr, 1, kPos, 0x40000000u), 0);
    p.Update();
    p.Update();
    StreamBytes s;
    ASSERT_EQ(p.Serializa(1, &s), 0);
    // Base, stuck byte, countdown, the graphic's 188 bytes and its flash presence word.
    EXPECT_EQ(s.datos.size(), 9u + 1u + 4u + 188u + 4u);
    const std::vector<uint8_t> bytes = s.datos;
    PEGABLE_Y_DESAPARECIBLE c;
    ASSERT_EQ(c.Serializa(0, &s), 0);
    EXPECT_EQ(c.GetId(), p.GetId());
    EXPECT_EQ(c.pegado, 1);
    // The first Update brought it to rest with a count of 100, and the second took one off.
    EXPECT_EQ(c.cuenta, 99);
    EXPECT_STREQ(c.grafico.nombre, "FAROLA_POSTE.ABI");
    EXPECT_EQ(c.grafico.angulo, 0x40000000u);
    EXPECT_FLOAT_EQ(c.grafico.pos[1], 20.0f);
    EXPECT_EQ(c.grafico.luces, 1);
    EXPECT_EQ(c.grafico.tipoLista, 2);

    struct Caso {
        const char* que;
        size_t posicion;
        uint8_t valor;
        size_t cortar;
    };
    // The whole block has 206 bytes. Cutting 100 leaves 106, which ends inside the graphic's
    // bytes, and offset 10 is the first byte of the countdown, after the 9 of the base and the
    // stuck byte.
    const Caso casos[] = {
        {"short", 0, 0, 1},
        {"short fields", 0, 0, 100},
        {"countdown above 100", 10, 101, 0},
        {"a flash effect", bytes.size() - 4, 1, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        StreamBytes m;
        m.datos = bytes;
        // A value of 0 means that the case changes no byte and only cuts the block.
        if (k.valor) {
            m.datos[k.posicion] = k.valor;
        }
        m.datos.resize(m.datos.size() - k.cortar);
        PEGABLE_Y_DESAPARECIBLE r;
        EXPECT_EQ(r.Serializa(0, &m), 1);
        EXPECT_FALSE(r.IsActivo());
    }
}

} // namespace
