// Barbed wire: what cuts it and what does not, its waiting places, its saved block; the plain
// fence's marking.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Comportamientos/ComporValla.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A square floor of 100 by 100, a bank with two named waiting places and an entity standing on the
// floor. The tests read the wire's effect in three places: its own data, the flags of the entity
// and the flags of the floor polygon.
class Alambradas : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        // The table, the scenario name and g_Mundo are in place before the bank loads, since its
        // positions name the scenario PRUEBA and lie on this floor.
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        gestores.bancoPosiciones = std::make_unique<BancoPosiciones>();
        ASSERT_EQ(gestores.bancoPosiciones->Load(Nodo("( [ .NOMBRE UNO .POS [ .ESC PRUEBA .XYZ ( 10 10 0 ) ] ]"
                                                      " [ .NOMBRE DOS .POS [ .ESC PRUEBA .XYZ ( 20 10 0 ) ] ] )")),
                  0);
        mundo.gestoresMapa = &gestores;
        suelo = tabla->GetSector(0)->FindPoligono(50, 50);
        ASSERT_NE(suelo, nullptr);
        // Set by hand because the entity is not loaded from a description. It is the same polygon
        // object whose flags the tests inspect.
        alambre.poligono = suelo;
        RegistraBichos(mundo, {&alambre});
    }
    void TearDown() override {
        // The world is emptied and its borrowed pointers cleared before the fixture's members are
        // destroyed. The wire c is declared last, so it goes first, while its entity and the floor
        // still exist.
        VaciaBichos(mundo);
        mundo.gestoresMapa = nullptr;
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // Runs the three steps in order: read the description, take the owner, then PostInit. The
    // default waiting list has lower-case names that must still find UNO and DOS in the bank, and
    // NADIE, which the bank does not have.
    void Crea(const char* texto = "[ .ESC 0 .POSA ( 10 50 0 ) .POSB ( 90 50 0 ) .POSESPERA ( uno NADIE dos ) ]") {
        ASSERT_EQ(c.Init(Nodo(texto)), 0);
        ASSERT_EQ(c.SetBicho(&alambre), 0);
        c.PostInit();
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GestoresMapa gestores;
    Bicho alambre{"ALAMBRE"};
    ComporAlambrada c;
};

} // namespace

TEST_F(Alambradas, LasLecturasQueFallan) {
    const char* malas[] = {
        "[ .POSA ( 10 50 0 ) .POSB ( 90 50 0 ) .ESC 3 ]",  // no such scenario
        "[ .ESC 0 .POSB ( 90 50 0 ) ]",                    // no POSA
        "[ .ESC 0 .POSA ( 10 50 0 ) .POSB ( 190 50 0 ) ]", // POSB off the floor
        "[ .ESC 0 .POSA ( 10 50 ) .POSB ( 90 50 0 ) ]",    // two numbers
    };
    for (const char* t : malas) {
        // A new object for each text, so a failed read leaves nothing behind that could help the
        // next one.
        ComporAlambrada x;
        EXPECT_EQ(x.Init(Nodo(t)), 1) << t;
    }
}

TEST_F(Alambradas, BloqueaHastaQueLaCortanUnaVez) {
    Crea();
    EXPECT_EQ(alambre.tipo, 31u);
    EXPECT_EQ(alambre.datosTipo, &c.datos);
    EXPECT_TRUE(suelo->flags & ComporAlambrada::kPoligonoAlambrada);
    EXPECT_TRUE(alambre.flagsB & ComporAlambrada::kFlagAlambrada);
    EXPECT_TRUE(alambre.flagsA & ComporAlambrada::kFlagCortable);
    // The last listed place first; a name the bank lacks stays null.
    ASSERT_EQ(c.datos.esperas.size(), 3u);
    EXPECT_EQ(c.datos.esperas[0], gestores.bancoPosiciones->FindTransfer("DOS"));
    EXPECT_EQ(c.datos.esperas[1], nullptr);
    EXPECT_EQ(c.datos.esperas[2], gestores.bancoPosiciones->FindTransfer("UNO"));
    EXPECT_NE(c.datos.esperas[0], nullptr);

    struct Caso {
        // The collision type of whoever touches the wire decides the result: 0 to 3 cut it, while
        // 4, 5 and 7 leave it whole.
        uint32_t colision;
        bool corta;
    } casos[] = {{4, false}, {5, false}, {7, false}, {0, true}, {1, true}, {2, true}, {3, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.colision);
        // A cut changes three things and happens once, so the cut mark, the polygon flag and the
        // entity flag are all set back before each row. Without this, the rows after the first cut
        // would test a wire that is already cut.
        c.datos.cortada = 0;
        suelo->flags |= ComporAlambrada::kPoligonoAlambrada;
        alambre.flagsA |= ComporAlambrada::kFlagCortable;
        Bicho choca("CHOCA");
        choca.tipoColision = k.colision;
        // The message's parameter is the touching entity itself, passed as an integer.
        c.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&choca));
        EXPECT_EQ(c.datos.cortada, k.corta ? 1 : 0);
        EXPECT_EQ((suelo->flags & ComporAlambrada::kPoligonoAlambrada) == 0, k.corta);
        EXPECT_EQ((alambre.flagsA & ComporAlambrada::kFlagCortable) == 0, k.corta);
    }
    // Cut already: a second cut changes nothing, even on a polygon closed again.
    suelo->flags |= ComporAlambrada::kPoligonoAlambrada;
    // The last row, type 3, left cortada at 1, so this use finds the wire already cut and the
    // polygon flag just set by hand must survive.
    c.Mensaje(MSG_USADO, 0);
    EXPECT_TRUE(suelo->flags & ComporAlambrada::kPoligonoAlambrada);
    c.Mensaje(156, 1);
    EXPECT_EQ(c.datos.avisada, 1);
    // A touch that brings no entity must be tolerated; returning from the call is the whole check.
    c.Mensaje(MSG_TOCADO, 0);
}

TEST_F(Alambradas, ElBloqueGuardadoVuelveIgualYElDanadoSeRechaza) {
    Crea();
    // Sets avisada to 1 before saving, so that its trip through the block can be checked on the
    // copy.
    c.Mensaje(156, 1);
    StreamGrabacionEscritura w(128, 128);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporAlambrada copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    // Compares pointers: the copy looks the names up in the same bank, so it must get the same
    // place objects, with null again in the middle.
    EXPECT_EQ(copia.datos.esperas, c.datos.esperas);
    ASSERT_EQ(copia.datos.nombresEspera.size(), 3u);
    // The name is kept even though it found no place; saving the copy again depends on it to give
    // the same bytes.
    EXPECT_STREQ(copia.datos.nombresEspera[1].data(), "NADIE");
    EXPECT_EQ(copia.datos.posB.poligono, suelo);
    EXPECT_EQ(copia.datos.avisada, 1);
    // Loading attaches the copy to ALAMBRE, so the entity's data pointer moves from c to the copy.
    // The copy lives in this test alone and lets go of the entity below, before it is destroyed.
    EXPECT_EQ(alambre.datosTipo, &copia.datos);
    StreamGrabacionEscritura w2(128, 128);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    copia.ClearBicho();

    // The count follows the active byte and the owner's token (length word, "ALAMBRE").
    const size_t cuenta = 1 + 4 + 8;
    int32_t n = 0;
    // The count starts at byte 13: one active byte, four of length and eight for ALAMBRE with its
    // final zero. That offset is not aligned for a 32-bit read, hence memcpy.
    std::memcpy(&n, bytes.data() + cuenta, 4);
    ASSERT_EQ(n, 3);
    // One negative count and two that claim far more places than the three saved. Each must be
    // refused, leaving the behaviour inactive and the list empty.
    for (int32_t mala : {-1, 1025, 1000}) {
        auto v = bytes;
        std::memcpy(v.data() + cuenta, &mala, 4);
        ComporAlambrada x;
        auto rr = Lector(v);
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << mala;
        EXPECT_FALSE(x.IsActivo());
        EXPECT_TRUE(x.datos.esperas.empty());
        x.ClearBicho();
    }
    // Cuts at 1, 6, 11, 16 bytes and so on. The first keeps just the active byte, 6 and 11 end
    // inside the owner's token, 16 ends inside the count, and the later ones fall in the rest of
    // the data.
    for (size_t largo = 1; largo < bytes.size(); largo += 5) {
        ComporAlambrada x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
        // The load may have taken the owner before it failed, so the link is dropped before x is
        // destroyed.
        x.ClearBicho();
    }
}

TEST_F(Alambradas, LaVallaSeMarcaConCincuentaYUnoOConOrdenesOchoYNueve) {
    // Event 51 marks the fence whatever the order, here 0. Event 6 marks it with orders 8 and 9
    // but not with 7 or 22, and event 46 does not mark it even with order 8.
    struct Caso {
        int32_t evento;
        int32_t orden;
        bool marca;
    } casos[] = {{51, 0, true}, {6, 8, true}, {6, 9, true}, {6, 7, false}, {6, 22, false}, {46, 8, false}};
    for (const Caso& k : casos) {
        // A new fence for each row, since a mark left by one row would hide a missing one in the
        // next.
        ComporValla v;
        PlantillaOrden o;
        o.Set(k.orden);
        v.Mensaje(k.evento, reinterpret_cast<intptr_t>(&o));
        EXPECT_EQ(v.marcada, k.marca ? 1 : 0) << k.evento << " " << k.orden;
    }
    ComporValla v;
    // Event 6 reads the order behind its parameter, so a null one must leave the fence unmarked.
    v.Mensaje(6, 0);
    EXPECT_EQ(v.marcada, 0);
    // The model name rides in the saved block.
    Bicho dueno("VALLA");
    dueno.escenario = 0;
    ASSERT_EQ(v.Init(Nodo("[ .ESC PRUEBA .POSINI ( 10 10 0 ) .POSFIN ( 90 10 0 ) .ABI VALLA.ABI ]")), 0);
    EXPECT_STREQ(v.abi, "VALLA.ABI");
    StreamGrabacionEscritura w(128, 128);
    ASSERT_EQ(v.Serializa(1, &w), 0);
    ComporValla otra;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(otra.Serializa(0, r.get()), 0);
    EXPECT_STREQ(otra.abi, "VALLA.ABI");
    // The loaded fence must end on the live polygon object of the current world, not on a copy of
    // it.
    EXPECT_EQ(otra.sector, suelo);
}
