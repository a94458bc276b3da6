// Springboards: the record on the owner, which way the board faces over land and water, and the
// saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporTrampolin.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// A quarter turn when the full 32-bit range is one whole turn: four of them wrap to 0. A board
// facing +y has one quarter, one facing -y has three.
constexpr uint32_t kCuartoTrampolin = 0x40000000u;

// Land south of y 150, water north of it; a second land strip further north (y 300..400).
class TrampolinMundo : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 600 0\nV 0 150\nV 600 150\nV 0 300\nV 600 300\n"
                                  "V 0 400\nV 600 400\n"
                                  "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 2 3 5 4 ALTURA -40 SUELO 2 FLAGS TRANSITABLE\n"
                                  "POLIGONO 4 5 7 6 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&trampolin});
    }
    void TearDown() override {
        // The component lets go of the entity first, while the entity is still registered and
        // g_Mundo still points to this world.
        if (c.GetBicho()) c.QuitaBicho();
        trampolin.compor = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // Puts a new board on the same component, so the previous one is taken off first. The entity
    // gets its midpoint and polygon before Init, SetBicho and PostInit run: ends (200,150) and
    // (400,150) give (300,150), right on the shore line.
    void Crea(float ax, float ay, float bx, float by) {
        if (c.GetBicho()) c.QuitaBicho();
        char t[160];
        std::snprintf(t, sizeof t, "[ .POS_A ( %g %g 0 ) .POS_B ( %g %g 0 ) ]", ax, ay, bx, by);
        trampolin.pos[0] = (ax + bx) / 2, trampolin.pos[1] = (ay + by) / 2, trampolin.pos[2] = 0;
        trampolin.poligono = tabla->GetSector(0)->FindPoligono(trampolin.pos[0], trampolin.pos[1]);
        ASSERT_EQ(c.Init(Nodo(t)), 0);
        ASSERT_EQ(c.SetBicho(&trampolin), 0);
        trampolin.compor = &c;
        c.PostInit();
    }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho trampolin{"TRAMPOLIN_1"};
    ComporTrampolin c;
};

} // namespace

TEST_F(TrampolinMundo, MiraAlAguaYSiHaceFaltaCambiaSusExtremos) {
    // From A to B along +x the left normal is +y, and along -x it is -y. In the second row the
    // left normal points at land, so the ends trade places to face the water; in the third both
    // sides are water, so the ends stay and the board faces -y.
    const struct {
        const char* que;
        float ax, ay, bx, by;
        uint32_t angulo;
        float aFinal;
    } casos[] = {
        {"water at the middle plus the left normal", 200, 150, 400, 150, kCuartoTrampolin, 200},
        {"water on the other side swaps the ends", 400, 150, 200, 150, kCuartoTrampolin, 200},
        {"water on both sides faces the left normal", 400, 250, 200, 250, 3 * kCuartoTrampolin, 400},
        {"land on both sides keeps heading 0", 200, 50, 400, 50, 0, 200},
        {"land beside the board but no floor beyond keeps heading 0", 200, 399, 400, 399, 0, 200},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        Crea(k.ax, k.ay, k.bx, k.by);
        EXPECT_EQ(trampolin.tipo, 21u);
        EXPECT_EQ(trampolin.datosTipo, &c.datosTrampolin);
        EXPECT_TRUE(trampolin.flagsB & ComporTrampolin::kTrampolin);
        // The heading is compared within 64 units of a 2^32 turn, which leaves room for rounding.
        EXPECT_LE(DifAngulo(c.datosTrampolin.angulo, k.angulo), 64u);
        EXPECT_FLOAT_EQ(c.datosTrampolin.posA[0], k.aFinal);
    }
    // The last row's board is still attached here, because Crea only takes off the one before it.
    c.QuitaBicho();
    EXPECT_EQ(trampolin.tipo, 0u);
    EXPECT_EQ(trampolin.datosTipo, nullptr);
    EXPECT_FALSE(trampolin.flagsB & ComporTrampolin::kTrampolin);
}

TEST_F(TrampolinMundo, ElBloqueGuardadoVuelveIgualYDevuelveElTipo) {
    // This is the row that swaps its ends, so the block has to carry 200 and 400 in their final
    // order, not as the text gave them.
    Crea(400, 150, 200, 150);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporTrampolin copia;
    // Cleared so that the 21 checked below can only come from the load.
    trampolin.tipo = 0;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(trampolin.tipo, 21u);
    EXPECT_EQ(trampolin.datosTipo, &copia.datosTrampolin);
    EXPECT_EQ(copia.datosTrampolin.angulo, c.datosTrampolin.angulo);
    EXPECT_FLOAT_EQ(copia.datosTrampolin.posA[0], 200);
    EXPECT_FLOAT_EQ(copia.datosTrampolin.posB[0], 400);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // The entity outlives this local and its datosTipo points into it, so it must be released
    // before the test ends.
    copia.QuitaBicho();
}
