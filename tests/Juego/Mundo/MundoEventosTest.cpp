// The world's records of coming explosions: keys that count up, removal by key, and their part of
// a saved game with its damaged forms.
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/StreamsGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Gives each test a fresh world over one sector with a single walkable square. The world is made
// the global one for the length of the test, and the earlier pointer is put back afterwards.
class EventosMundo : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The world only borrows the table, which the unique_ptr keeps owning; TearDown clears the
        // pointer before the members are destroyed.
        mundo.tablaSectores = tabla.get();
    }
    void TearDown() override {
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    // Mode 1 writes through a stream writer; the tests below pass 0 to read the same part back.
    std::vector<uint8_t> Graba() {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(mundo.SerializaEventosMundo(1, &w), 0);
        return BytesEscritos(w);
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST_F(EventosMundo, LasClavesCuentanYQuitarSoloQuitaLaSuya) {
    const float p[3] = {10.0f, 20.0f, 0.0f};
    EXPECT_EQ(mundo.AddEventoMundo(0, nullptr, p, 100.0f, 95), -1) << "no floor, no record";
    // The refused call above used up no key, so the first real record still gets 0.
    EXPECT_EQ(mundo.AddEventoMundo(0, suelo, p, 100.0f, 95), 0);
    EXPECT_EQ(mundo.AddEventoMundo(0, suelo, p, 120.0f, 7), 1);
    EXPECT_EQ(mundo.AddEventoMundo(0, suelo, p, 130.0f, 8), 2);
    mundo.QuitaEventoMundo(1);
    // Removing a key twice, or one never given, must leave the other records as they are.
    mundo.QuitaEventoMundo(1);
    mundo.QuitaEventoMundo(99);
    ASSERT_EQ(mundo.GetEventosMundo().size(), 2u);
    EXPECT_EQ(mundo.GetEventosMundo()[0].clave, 0);
    EXPECT_EQ(mundo.GetEventosMundo()[1].clave, 2);
    EXPECT_FLOAT_EQ(mundo.GetEventosMundo()[1].radio, 130.0f);
    // A removed key is not given again.
    EXPECT_EQ(mundo.AddEventoMundo(0, suelo, p, 100.0f, 95), 3);
}

TEST_F(EventosMundo, LaPartidaLlevaLosRegistrosYElContador) {
    const float p[3] = {10.0f, 20.0f, 3.0f};
    mundo.AddEventoMundo(0, suelo, p, 100.0f, 95);
    mundo.AddEventoMundo(0, suelo, p, 110.0f, 96);
    // Leaves the counter at 2 with only key 1 stored, so a counter rebuilt from the number of
    // records would give itself away.
    mundo.QuitaEventoMundo(0);
    const std::vector<uint8_t> a = Graba();
    // The counter, the count and one record of 36 bytes.
    ASSERT_EQ(a.size(), 8u + 36u);
    // A second, empty world shares the same sector table, so the polygon it reads back can be
    // compared by pointer with the one saved.
    Mundo otro;
    g_Mundo = &otro;
    otro.tablaSectores = tabla.get();
    auto r = Lector(a);
    ASSERT_EQ(otro.SerializaEventosMundo(0, r.get()), 0) << r->GetError();
    ASSERT_EQ(otro.GetEventosMundo().size(), 1u);
    EXPECT_EQ(otro.GetEventosMundo()[0].clave, 1);
    EXPECT_EQ(otro.GetEventosMundo()[0].poligono, suelo);
    EXPECT_FLOAT_EQ(otro.GetEventosMundo()[0].pos[2], 3.0f);
    EXPECT_EQ(otro.GetEventosMundo()[0].valor, 96);
    // The keys go on from where the saved run left them, so none clashes with a saved soldier's.
    EXPECT_EQ(otro.AddEventoMundo(0, suelo, p, 100.0f, 95), 2);
    otro.tablaSectores = nullptr;
    g_Mundo = &mundo;

    // Each case overwrites one 32-bit value in the good bytes: the counter is at 0, the count at
    // 4, and the single record starts at 8 with its key, its polygon index 20 bytes further on. A
    // count of 2 asks for 72 bytes where 36 remain, and polygon 5 does not exist in a sector that
    // has only polygon 0.
    struct Dano {
        const char* caso;
        size_t offset;
        int32_t valor;
    };
    for (const Dano& d :
         {Dano{"negative counter", 0, -1}, Dano{"count beyond the part", 4, 2}, Dano{"negative count", 4, -1},
          Dano{"negative key", 8, -4}, Dano{"no polygon", 8 + 20, -1}, Dano{"polygon outside its sector", 8 + 20, 5}}) {
        SCOPED_TRACE(d.caso);
        // Starts from the good bytes again, so a failure comes from this one value.
        std::vector<uint8_t> b = a;
        std::memcpy(&b[d.offset], &d.valor, 4);
        auto rb = Lector(b);
        EXPECT_NE(mundo.SerializaEventosMundo(0, rb.get()), 0);
        EXPECT_TRUE(rb->HayError());
    }
}
