// The model tables and the weapon item table: lookups by model name, help codes, uniforms, and
// the item a carrier of each side gets for a weapon code.
#include "Juego/Armas/DatosArma.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each character passes through uint8_t first. Where char is signed, a value above 0x7F would
// otherwise be extended with ones and overwrite the higher bytes.
uint32_t C4(const char* t) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
           uint32_t(uint8_t(t[3]));
}

} // namespace

// Names match whatever their case. A row may have weapon 0, as MecanicoAzul.ani does, so a true
// result says that the model is known and not that it is armed.
TEST(DatosArma, FilasPorNombreSinCaso) {
    struct Caso {
        const char* nombre;
        int32_t arma, bando, uniforme;
        uint8_t hielo, japones, ss, sinVoz;
        int32_t rango;
        const char* codigo;
    };
    const Caso casos[] = {
        {"ALECABO.ANI", 2, 1, 3, 0, 0, 0, 0, 2, "RCAB"},
        // Stands twice; the first row (machine-gunner's uniform, pistol) wins.
        {"AlePistDelgado.ani", 2, 1, 0, 0, 0, 0, 0, 1, "RSOL"},
        {"FrancotHielo.ani", 8, 1, 27, 1, 0, 0, 0, 1, "RFRA"},
        {"OficialSS.ani", 2, 1, 23, 0, 0, 1, 0, 3, "ROFI"},
        {"JapoIgnifugo.ani", 0, 1, 17, 0, 1, 0, 1, 1, "RSOL"},
        {"JapoBuzo.ani", 11, 1, kSinUniforme, 0, 1, 0, 0, 0, "RSOL"},
        {"Oficinista.ani", 0, 1, 36, 0, 0, 0, 0, 1, "RSOL"},
        {"aliBazokero.ANI", 10, 0, 0, 0, 0, 0, 0, 1, "CCHB"},
        {"GurkaSinMangasF.ani", 9, 0, kSinUniforme, 0, 1, 0, 0, 0, "GRKA"},
        {"MecanicoAzul.ani", 0, 0, kSinUniforme, 0, 0, 0, 0, 0, "CCHU"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosArma d;
        // A value that no case expects, so a lookup that forgot to fill in the uniform would show
        // up.
        d.uniforme = 99;
        ASSERT_TRUE(DatosArma::FindPorNombre(d, c.nombre));
        EXPECT_EQ(d.arma, c.arma);
        EXPECT_EQ(d.bando, c.bando);
        EXPECT_EQ(d.uniforme, c.uniforme);
        EXPECT_EQ(d.hielo, c.hielo);
        EXPECT_EQ(d.japones, c.japones);
        EXPECT_EQ(d.ss, c.ss);
        EXPECT_EQ(d.sinVozDeImpacto, c.sinVoz);
        EXPECT_EQ(d.rango, c.rango);
        EXPECT_EQ(d.codigoTexto, C4(c.codigo));
    }
}

TEST(DatosArma, NombreDesconocidoDaElRegistroVacio) {
    // A name must match whole, so "alecabo" without its extension fails. Sacerdote.ani fails too,
    // although it has a help code, because it is not in the model tables. The cast gives the list
    // a single element type; a bare nullptr would stop its deduction.
    for (const char* nombre : {"", "nadie.ani", "alecabo", "Sacerdote.ani", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(nombre ? nombre : "(null)");
        DatosArma d;
        // Old values that a failed lookup must partly reset: the weapon goes to 0 and the side to
        // 2, which is neither of the two sides used by the rows above. The uniform keeps its 5, so
        // callers must look at the result before reading it.
        d.arma = 7, d.bando = 1, d.uniforme = 5;
        EXPECT_FALSE(DatosArma::FindPorNombre(d, nombre));
        EXPECT_EQ(d.arma, 0);
        EXPECT_EQ(d.bando, 2);
        EXPECT_EQ(d.uniforme, 5); // Clear leaves the rest
        EXPECT_EQ(GetTipoArmaPorNombre(nombre), 0);
    }
}

// GetNombre goes from weapon and side back to a model name, and returns null where it has none to
// give.
TEST(DatosArma, NombreDeUnBazooka) {
    DatosArma d;
    d.arma = 10, d.bando = 0;
    EXPECT_STREQ(DatosArma::GetNombre(d), "AliBazokero.ani");
    d.bando = 1; // no enemy model carries one
    EXPECT_EQ(DatosArma::GetNombre(d), nullptr);
    // Side 1 does have models with weapon 2, ALECABO.ANI among them, yet the answer is still null.
    // The reverse lookup can't be used as a general inverse of FindPorNombre.
    d.arma = 2;
    EXPECT_EQ(DatosArma::GetNombre(d), nullptr);
    d.arma = 0;
    EXPECT_EQ(DatosArma::GetNombre(d), nullptr);
}

TEST(DatosArma, CodigoDeAyudaPorOrdenDeTablas) {
    // Help-code table first: the corporal's code there, the priest's only there.
    EXPECT_EQ(GetIndiceArma("alecabo.ani"), C4("RCAB"));
    EXPECT_EQ(GetIndiceArma("sacerdote.ani"), C4("MISI"));
    EXPECT_EQ(GetIndiceArma("LamaDelgado.ani"), C4("CIVI"));
    // Only in the model tables.
    EXPECT_EQ(GetIndiceArma("AleFrancot.ani"), C4("RFRA"));
    // The help code comes from the model's row when the first table lacks the name, so a model
    // needs an entry there only if its row doesn't give the wanted code.
    EXPECT_EQ(GetIndiceArma("PresoIngles.ani"), C4("PRAL"));
    EXPECT_EQ(GetIndiceArma("nadie.ani"), 0u);
    EXPECT_EQ(GetIndiceArma(nullptr), 0u);
}

TEST(DatosArma, NombreDeUniforme) {
    char b[32];
    // The buffer starts uninitialised, so the test must stop here on failure, before the text is
    // compared.
    ASSERT_TRUE(GetNombreUniformeArma(b, sizeof b, "AleIceZ.ani"));
    EXPECT_STREQ(b, "UNIFORME_METRALLERO_NIEVE");
    ASSERT_TRUE(GetNombreUniformeArma(b, sizeof b, "oficinista.ani"));
    EXPECT_STREQ(b, "UNIFORME_OFICINISTA");
    // Cut to the buffer, always terminated.
    char corto[6];
    // With no zero byte in the buffer beforehand, the terminator can only come from the function.
    // Six bytes hold five letters and the zero, hence "UNIFO".
    std::memset(corto, 'x', sizeof corto);
    ASSERT_TRUE(GetNombreUniformeArma(corto, sizeof corto, "aleofi.ani"));
    EXPECT_STREQ(corto, "UNIFO");
    // No uniform item: kind 37, unknown model, no room.
    EXPECT_FALSE(GetNombreUniformeArma(b, sizeof b, "Smith.ani"));
    EXPECT_FALSE(GetNombreUniformeArma(b, sizeof b, "nadie.ani"));
    // With size 0 there is no room even for the terminator, so the call can only report failure.
    EXPECT_FALSE(GetNombreUniformeArma(b, 0, "aleofi.ani"));
}

// The same weapon item can stand under several codes: PISTOLAALEMANA is code 2 for a plain enemy
// and 6 for an enemy crowd member. The mark changes the key as well, so a plain enemy with 0x20
// has 9 + 32 = 41, which has no row for code 20.
TEST(DatosArma, ItemDeArmaPorBando) {
    Bicho aleman, aliado, chusmaAlemana, neutral;
    aleman.bando = BANDO_ALEMAN;
    aliado.bando = BANDO_ALIADO;
    chusmaAlemana.bando = BANDO_ALEMAN;
    chusmaAlemana.tipo = TPB_CHUSMA;
    neutral.bando = BANDO_NEUTRAL;
    struct Caso {
        const char* que;
        const Bicho* b;
        int32_t arma;
        bool japones;
        uint32_t marca;
        const char* item;
        uint32_t tipo;
    };
    const Caso casos[] = {
        {"enemy pistol", &aleman, 2, false, 0, "PISTOLAALEMANA", TPB_PISTOLA},
        {"Japanese pistol", &aleman, 2, true, 0, "PISTOLAJAPO", TPB_PISTOLA},
        {"Japanese sniper", &aleman, 8, true, 0, "RIFLEFRANCOJA", TPB_RIFLE_FRANCO},
        {"ally's flag ignored", &aliado, 4, true, 0, "PISTOLA", TPB_PISTOLA},
        {"enemy crowd", &chusmaAlemana, 6, false, 0, "PISTOLAALEMANA", TPB_PISTOLA},
        {"enemy grenadier", &aleman, 13, false, 0, "GRANADAGRANADERO", 92},
        {"marked crowd", &chusmaAlemana, 17, false, 0x20, "METRALLETA", TPB_METRALLETA},
        {"marked Japanese crowd", &chusmaAlemana, 20, true, 0x20, "BAZOOKA", TPB_BAZOOKA},
        {"marked, not crowd", &aleman, 20, false, 0x20, "ERROR ARMAINVENTARIO", 0},
        {"code of another key", &aleman, 4, false, 0, "ERROR ARMAINVENTARIO", 0},
        {"neutral carrier", &neutral, 2, false, 0, "ERROR ARMAINVENTARIO", 0},
        {"no carrier", nullptr, 2, false, 0, "ERROR ARMAINVENTARIO", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_STREQ(GetNombreItemArmaBando(c.b, c.arma, c.japones, c.marca), c.item);
        EXPECT_EQ(GetTipoItemArmaBando(c.b, c.arma, c.japones, c.marca), c.tipo);
        // Where a row exists, type and key must lead back to the same code, which holds only while
        // a key doesn't list one of these types under two codes. Failed cases have type 0 and
        // nothing to turn back.
        if (c.tipo) {
            EXPECT_EQ(GetCodigoArmaBando(c.b, c.tipo, c.japones, c.marca), c.arma);
        }
    }
    EXPECT_EQ(GetClaveArmaBando(&neutral, false, 0), 0x20000001u);
    // The mark is added even without a carrier, so the key is 0x30000000 + 0x20.
    EXPECT_EQ(GetClaveArmaBando(nullptr, false, 0x20), 0x30000020u);
    EXPECT_EQ(GetCodigoArmaBando(&neutral, TPB_PISTOLA, false, 0), 0);
    // The model's weapon for a carrier: side and crowd only.
    EXPECT_EQ(GetNombreArmaBando(&aleman, "AleFus.ani"), TPB_RIFLE);
    EXPECT_EQ(GetNombreArmaBando(&aliado, "AliFus1.ani"), 0u); // code 9 is an allied crowd's
    // Must come after the loop above, whose cases point to this same object and expect a plain
    // ally. As crowd its key goes from 5 to 6, and code 9 now finds the rifle.
    aliado.tipo = TPB_CHUSMA;
    EXPECT_EQ(GetNombreArmaBando(&aliado, "AliFus1.ani"), TPB_RIFLE);
    EXPECT_EQ(GetNombreArmaBando(&aleman, "AliFus1.ani"), 0u);
    EXPECT_EQ(GetNombreArmaBando(nullptr, "AleFus.ani"), 0u);
}
