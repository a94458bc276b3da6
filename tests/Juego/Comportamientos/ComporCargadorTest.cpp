// Ammunition items: their keys, the kind by name, the info text with the kind's limit and the
// saved block.
#include "Juego/Comportamientos/ComporCargador.h"
#include "Juego/Comportamientos/ComporCajaGranadas.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

namespace {

// Takes the ammunition item from description text to info text to saved bytes. The tests build
// their items locally and attach them to one shared owner, `dueno`, whose type word and data
// pointer then refer to the item. The current world is global state: SetUp installs this fixture's
// world and writes two ammunition limits, which the info text later shows, and TearDown puts the
// former world back. An item goes through Init, SetBicho and PostInit in that order, and lets go
// of the owner with QuitaBicho before it leaves scope.
class ComporCargadorTest : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistraBichos(mundo, {&dueno});
        anteriorMundo = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_TRUE(parametros.Escribe("( MAXMUNICIONPISTOLA INT 25 ) ( MAXMUNICIONMETRALLETA INT 96 )"));
    }
    void TearDown() override {
        // The data pointer may still aim into an item that was local to the test body, so it is
        // cleared here.
        dueno.datosTipo = nullptr;
        g_Mundo = anteriorMundo;
        PruebaNodosMsb::TearDown();
    }

    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    Bicho dueno{"CARGADOR_1"};
    ParametrosPrueba parametros;
};

} // namespace

TEST_F(ComporCargadorTest, ClavesYTipoPorNombre) {
    struct Caso {
        const char* texto;
        int32_t balas, unidades, tipo;
    };
    const Caso casos[] = {
        {"[ .NUMBALAS 30 .NUMUNIDADES 2 .TIPO_CARGADOR cargador_zeta ]", 30, 2, 4},
        // The longer name is not taken for the shorter.
        {"[ .TIPO_CARGADOR CARGADOR_RIFLE ]", 0, 1, 2},
        {"[ .TIPO_CARGADOR CARGADOR_RIFLECORTO ]", 0, 1, 3},
        {"[ .TIPO_CARGADOR Cargador_Bazooka ]", 0, 1, 7},
        {"[ .TIPO_CARGADOR CARGADOR_ARPON ]", 0, 1, 5},
        // Unknown, a prefix, empty or absent: a pistol magazine.
        {"[ .TIPO_CARGADOR CARGADOR_MORTERO ]", 0, 1, 1},
        {"[ .TIPO_CARGADOR CARGADOR_RIF ]", 0, 1, 1},
        {"[ .NUMBALAS 8 ]", 8, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        NodoMsb* n = Nodo(c.texto);
        ASSERT_NE(n, nullptr);
        ComporCargador a;
        // Dirties the bullet word first: the rows without .NUMBALAS expect 0, so Init has to write
        // the default itself.
        a.datos.palabras[0] = 77;
        ASSERT_EQ(a.Init(n), 0);
        EXPECT_TRUE(a.IsActivo());
        EXPECT_EQ(a.GetBalas(), c.balas);
        EXPECT_EQ(a.GetUnidades(), c.unidades);
        EXPECT_EQ(a.GetTipoCargador(), c.tipo);
    }
    // A null name gives the same answer as an unknown one.
    EXPECT_EQ(ComporCargador::TipoPorNombre(nullptr), 1);
}

TEST_F(ComporCargadorTest, TextoConElLimiteDeSuTipo) {
    struct Caso {
        int32_t balas, tipo;
        const char* texto;
    };
    // The text is a tab, the digits 999, the bullets, a slash and the limit. Eight bullets of kind
    // 1 give 999, 8 and /25, with the 25 written in SetUp; kind 4 takes the 96.
    const Caso casos[] = {
        {8, 1, "\t9998/25"},
        // More than the limit: no clamping.
        {120, 4, "\t999120/96"},
        // A kind without a limit.
        {3, 6, "\t9993/0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ComporCargador a;
        ASSERT_EQ(a.Init(nullptr), 0);
        ASSERT_EQ(a.SetBicho(&dueno), 0);
        EXPECT_EQ(dueno.tipo, uint32_t(TPB_CARGADOR));
        EXPECT_EQ(dueno.datosTipo, &a.datos);
        // Word 0 is the bullet count and word 2 the kind, so a row sets the state directly,
        // without a description.
        a.datos.palabras[0] = c.balas;
        a.datos.palabras[2] = c.tipo;
        a.PostInit();
        EXPECT_EQ(a.GetBalas(), c.balas);
        char texto[32] = "x";
        ASSERT_TRUE(a.GetTextoInfo(texto, sizeof texto));
        EXPECT_STREQ(texto, c.texto);
        char corto[4];
        // Four bytes cannot hold even the shortest row, seven characters and a terminator, so the
        // call must report failure.
        EXPECT_FALSE(a.GetTextoInfo(corto, sizeof corto));
        // The next round attaches a new item to the same owner, and this one is about to be
        // destroyed.
        a.QuitaBicho();
    }
}

TEST_F(ComporCargadorTest, BloqueGuardado) {
    ComporCargador a;
    ASSERT_EQ(a.Init(Nodo("[ .NUMBALAS 12 .NUMUNIDADES 3 .TIPO_CARGADOR CARGADOR_ZETA ]")), 0);
    ASSERT_EQ(a.SetBicho(&dueno), 0);
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    // The frame's block, then 12 bytes: bullets, units, kind.
    ASSERT_GE(bytes.size(), 12u);
    // Taken from the end, so the length of the block in front does not matter. The words are
    // little-endian: 12, 3 and 4 in four bytes apiece.
    const std::vector<uint8_t> cola(bytes.end() - 12, bytes.end());
    EXPECT_EQ(cola, (std::vector<uint8_t>{12, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));

    // A load types its owner again.
    a.QuitaBicho();
    // Wiped so that the type and flag checks below prove what the load writes.
    dueno.tipo = 0;
    dueno.flagsC = 0;
    ComporCargador b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.GetBicho(), &dueno);
    EXPECT_EQ(dueno.tipo, uint32_t(TPB_CARGADOR));
    EXPECT_EQ(dueno.datosTipo, &b.datos);
    EXPECT_EQ(dueno.flagsC & 0x20u, 0x20u);
    EXPECT_EQ(b.GetBalas(), 12);
    EXPECT_EQ(b.GetUnidades(), 3);
    EXPECT_EQ(b.GetTipoCargador(), 4);
    b.QuitaBicho();

    // Cut inside the item data: the load fails inactive.
    const std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 2);
    ComporCargador c;
    auto r2 = Lector(corto);
    EXPECT_EQ(c.Serializa(0, r2.get()), 1);
    EXPECT_FALSE(c.IsActivo());
    c.QuitaBicho();
    dueno.datosTipo = nullptr;
}

TEST_F(ComporCargadorTest, CajaDeGranadasSinDatos) {
    ComporCajaGranadas caja;
    ASSERT_EQ(caja.Init(nullptr), 0);
    // Planted so that the null check below proves that SetBicho clears the pointer.
    dueno.datosTipo = reinterpret_cast<DatosEspecificos*>(&dueno); // left by a former owner
    ASSERT_EQ(caja.SetBicho(&dueno), 0);
    EXPECT_EQ(dueno.tipo, 63u);
    EXPECT_EQ(dueno.datosTipo, nullptr);
    EXPECT_EQ(dueno.flagsC & 0x80000u, 0x80000u);
    // A second owner is refused and left as it was.
    Bicho otro{"CAJA_2"};
    // The box already has an owner, so the call returns 1 and the newcomer keeps its type and
    // flags.
    EXPECT_EQ(caja.SetBicho(&otro), 1);
    EXPECT_EQ(otro.tipo, 0u);
    EXPECT_EQ(otro.flagsC & 0x80000u, 0u);
    caja.QuitaBicho();
    EXPECT_EQ(caja.GetBicho(), nullptr);
}
