// The carrier key, the weapon item table by carrier, and weapon items made in an inventory.
#include "ConstructorDatos/EscritorMacros.h"
#include "Juego/Armas/ArmaInventario.h"
#include "Juego/Armas/DatosArma.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "comun/MacrosObjetosPrueba.h"
#include "utils/GestorFicheros.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An owner of that side and type.
struct Dueno : Bicho {
    // The token names the weapons too: with the default SOLDADO3, the first weapon made for this
    // owner is called A_SOLDADO3.
    explicit Dueno(int32_t b, uint32_t t = 0, const char* token = "SOLDADO3") : Bicho(token) {
        bando = b;
        tipo = t;
    }
};

// Packs four letters with the first in the highest byte, so "RCAB" becomes 0x52434142. The text
// needs at least four characters.
uint32_t CodigoAyuda(const char* t) {
    return uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | uint32_t(t[3]);
}

} // namespace

// The key is a sum of bits. A plain carrier counts 1 and a crowd member 2; an ally adds 4, an
// enemy 8, and a Japanese enemy 16 in place of the 8. So a Japanese enemy is 16 + 1 = 17, and a
// marked enemy crowd member is 0x20 + 8 + 2 = 42. Neutral and missing owners carry high bits
// instead, which keeps them apart from both sides.
TEST(ArmaInventario, LaClaveDependeDelBandoLaChusmaYLaMarca) {
    const Dueno enemigo{BANDO_ALEMAN}, aliado{BANDO_ALIADO}, neutral{BANDO_NEUTRAL};
    const Dueno chusma{BANDO_ALEMAN, TPB_CHUSMA}, chusmaNeutral{BANDO_NEUTRAL, TPB_CHUSMA};
    struct Caso {
        const char* que;
        const Dueno* b;
        bool japones;
        uint32_t marca;
        uint32_t clave;
    };
    const Caso casos[] = {
        {"enemy", &enemigo, false, 0, 9},
        {"Japanese enemy", &enemigo, true, 0, 17},
        {"ally (Japanese ignored)", &aliado, true, 0, 5},
        {"enemy crowd", &chusma, false, 0, 10},
        {"neutral", &neutral, false, 0, 0x20000001},
        {"neutral crowd", &chusmaNeutral, false, 0, 0x20000002},
        {"no owner", nullptr, false, 0, 0x30000000},
        {"marked crowd", &chusma, false, 0x20, 42},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(GetClaveArmaBando(c.b, c.japones, c.marca), c.clave);
    }
}

// A weapon code has meaning only together with the carrier's key: code 4 is PISTOLA for an ally,
// but has no row for an enemy. A missing row gives the name "ERROR ARMAINVENTARIO" and type 0, not
// a null pointer, so callers tell failure by the type.
TEST(ArmaInventario, CadaDuenoTieneSuItemDeArma) {
    const Dueno enemigo{BANDO_ALEMAN}, aliado{BANDO_ALIADO};
    const Dueno chusma{BANDO_ALEMAN, TPB_CHUSMA}, chusmaAliada{BANDO_ALIADO, TPB_CHUSMA};
    struct Caso {
        const Dueno* b;
        bool japones;
        uint32_t marca;
        int32_t arma;
        const char* item;
        int32_t tipo;
    };
    const Caso casos[] = {
        {&chusma, false, 0, 6, "PISTOLAALEMANA", TPB_PISTOLA},
        {&enemigo, false, 0, 7, "RIFLEALEMAN", TPB_RIFLE},
        {&enemigo, true, 0, 7, "RIFLEJAPO", TPB_RIFLE},
        {&enemigo, true, 0, 8, "RIFLEFRANCOJA", TPB_RIFLE_FRANCO},
        {&aliado, false, 0, 4, "PISTOLA", TPB_PISTOLA},
        {&chusmaAliada, false, 0, 9, "RIFLE", TPB_RIFLE},
        {&enemigo, false, 0, 13, "GRANADAGRANADERO", kTipoGranadaGranadero},
        {&chusma, false, 0x20, 17, "METRALLETA", TPB_METRALLETA},
        {&enemigo, false, 0, 4, "ERROR ARMAINVENTARIO", 0},
        {nullptr, false, 0, 2, "ERROR ARMAINVENTARIO", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item + std::string(" ") + std::to_string(c.arma));
        EXPECT_STREQ(GetNombreItemArmaBando(c.b, c.arma, c.japones, c.marca), c.item);
        EXPECT_EQ(GetTipoItemArmaBando(c.b, c.arma, c.japones, c.marca), uint32_t(c.tipo));
    }
    // The reverse way, from item type to weapon code. The same type can have a different code for
    // each carrier, as the harpoon does with 11 for the enemy and 12 for the ally; 0 means that
    // the carrier has no row for that type.
    EXPECT_EQ(GetCodigoArmaBando(&chusma, TPB_PISTOLA, false, 0), 6);
    EXPECT_EQ(GetCodigoArmaBando(&enemigo, TPB_ARPON, false, 0), 11);
    EXPECT_EQ(GetCodigoArmaBando(&aliado, TPB_ARPON, false, 0), 12);
    EXPECT_EQ(GetCodigoArmaBando(&aliado, TPB_BOTIQUIN, false, 0), 0);
}

TEST(ArmaInventario, CodigoDeAyudaSinMirarMayusculas) {
    EXPECT_EQ(GetIndiceArma("ALECABO.ANI"), CodigoAyuda("RCAB"));
    EXPECT_EQ(GetIndiceArma("AleFus.ani"), CodigoAyuda("RSOL"));
    EXPECT_EQ(GetIndiceArma("sacerdote.ani"), CodigoAyuda("MISI"));
    // Unknown, empty and null names all give 0, so a caller needs no check of its own before
    // asking.
    EXPECT_EQ(GetIndiceArma("NoExiste.ani"), 0u);
    EXPECT_EQ(GetIndiceArma(""), 0u);
    EXPECT_EQ(GetIndiceArma(nullptr), 0u);
}

using ArmasEnInventario = PruebaMacrosObjetos;

TEST_F(ArmasEnInventario, ElRifleDelEnemigoEntraEnSuContenido) {
    Dueno soldado{BANDO_ALEMAN};
    ContenidoBicho contenido;
    contenido.Init(&soldado);
    soldado.contenido = &contenido;
    soldado.pos[0] = 12.5f, soldado.pos[1] = -3.25f;
    Bicho* rifle = nullptr;
    // The return value tells of failure: false means that the weapon was made, true that it was
    // not.
    ASSERT_FALSE(DaArmaInventario(&soldado, 7, false, &rifle, 0));
    ASSERT_NE(rifle, nullptr);
    EXPECT_STREQ(rifle->GetNombreToken(), "A_SOLDADO3");
    EXPECT_EQ(rifle->tipo, uint32_t(TPB_RIFLE));
    // The weapon takes the position its owner has at the moment of the call, so the position must
    // be set before.
    EXPECT_FLOAT_EQ(rifle->pos[0], 12.5f);
    EXPECT_FLOAT_EQ(rifle->pos[1], -3.25f);
    EXPECT_TRUE(soldado.HasContenidoTipo(TPB_RIFLE));
    // The contents are declared after the soldier and therefore destroyed first. Clearing the
    // pointer keeps the soldier from holding the address of a dead object during its own
    // destruction.
    soldado.contenido = nullptr;
}

// Each weapon made for one character gets a name of its own (a save names entities by token).
TEST_F(ArmasEnInventario, CadaArmaDelMismoDuenoTieneSuNombre) {
    Dueno soldado{BANDO_ALEMAN};
    ContenidoBicho contenido;
    contenido.Init(&soldado);
    soldado.contenido = &contenido;
    Bicho *rifle = nullptr, *pistola = nullptr, *otro = nullptr;
    // The order of these three calls fixes the names checked below. The number counts the owner's
    // weapons of all types together, so the second rifle is A3_ and not A2_; the first weapon has
    // no number.
    ASSERT_FALSE(DaArmaInventario(&soldado, 7, false, &rifle, 0));
    ASSERT_FALSE(DaArmaInventario(&soldado, 2, false, &pistola, 0));
    ASSERT_FALSE(DaArmaInventario(&soldado, 7, false, &otro, 0));
    ASSERT_NE(rifle, nullptr);
    ASSERT_NE(pistola, nullptr);
    ASSERT_NE(otro, nullptr);
    EXPECT_STREQ(rifle->GetNombreToken(), "A_SOLDADO3");
    EXPECT_STREQ(pistola->GetNombreToken(), "A2_SOLDADO3");
    EXPECT_STREQ(otro->GetNombreToken(), "A3_SOLDADO3");
    // The new weapon can be found by its token at once, with no call to AplicaColas in between.
    EXPECT_EQ(mundo.FindBicho("A2_SOLDADO3"), pistola);
    soldado.contenido = nullptr;
}

TEST_F(ArmasEnInventario, SinFilaONombreInseguroNoHayItem) {
    Dueno neutral{BANDO_NEUTRAL};
    // Code 7 has a row for an enemy, so for these two owners only the space or the bracket in the
    // token can make the call fail.
    Dueno espacio{BANDO_ALEMAN, 0, "MAL TOKEN"};
    Dueno corchete{BANDO_ALEMAN, 0, "MAL]TOKEN"};
    ContenidoBicho contenido;
    contenido.Init(&espacio);
    espacio.contenido = &contenido;
    // Starts as a non-null value that is never dereferenced, so the null check below proves that a
    // failed call clears the output.
    Bicho* item = reinterpret_cast<Bicho*>(1);
    EXPECT_TRUE(DaArmaInventario(&neutral, 2, false, &item, 0));
    EXPECT_EQ(item, nullptr);
    // Both the owner and the output pointer may be null; the call then just reports failure.
    EXPECT_TRUE(DaArmaInventario(nullptr, 2, false, nullptr, 0));
    EXPECT_TRUE(DaArmaInventario(&espacio, 7, false, nullptr, 0));
    EXPECT_TRUE(DaArmaInventario(&corchete, 7, false, nullptr, 0));
    // A refused weapon must leave no trace, neither in the owner's contents nor among the members
    // of the world.
    EXPECT_FALSE(espacio.HasContenidoTipo(TPB_RIFLE));
    mundo.AplicaColas();
    EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 0);
    espacio.contenido = nullptr;
}

TEST_F(ArmasEnInventario, UnModeloDesconocidoNoDaArma) {
    Dueno soldado{BANDO_ALEMAN};
    ContenidoBicho contenido;
    contenido.Init(&soldado);
    soldado.contenido = &contenido;
    // Starts as true so that the check shows the call writing false when it fails.
    bool tiene = true;
    EXPECT_TRUE(DaArmaABicho(&soldado, "NoExiste.ani", &tiene));
    EXPECT_FALSE(tiene);
    EXPECT_EQ(GetTipoArmaPorNombre("NoExiste.ani"), 0);
    EXPECT_EQ(GetNombreArmaBando(&soldado, "NoExiste.ani"), 0u);
    // Starts with text in it: on an unknown model the function must empty the buffer as well as
    // return false, so that no old name is left to read.
    char uniforme[32] = "x";
    EXPECT_FALSE(GetNombreUniformeArma(uniforme, sizeof(uniforme), "NoExiste.ani"));
    EXPECT_STREQ(uniforme, "");
    mundo.AplicaColas();
    EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 0);
    soldado.contenido = nullptr;
}
