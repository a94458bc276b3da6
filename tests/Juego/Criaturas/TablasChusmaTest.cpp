// Crowd parameter tables: reading with defaults, look-ups and the saved block.
#include "Juego/Criaturas/TablasChusma.h"

#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One text with vision, weapon and crowd lists is loaded, and the records, the defaults for
// omitted fields and the links from crowd kind to vision and weapon are compared. Load fills the
// tables once and returns 0, or 1 when it refuses or a needed list is missing. Serializa with 1
// writes the tables and with 0 reads them into another object, where the links must point into
// that object's own tables. Names differ in case between the text and the look-ups, so matching
// must ignore case.
constexpr const char* kFichero =
    "[ .TIPOS_VISTA ( [ .NOMBRE SOLO_NOMBRE ] [ .NOMBRE LEJOS .RANGO_LARGO 2000 ] ) "
    ".TIPOS_ARMA ( [ .NOMBRE BAZ .SHOOT BaZooKa .MUNICION_FINITA no ] [ .NOMBRE NADA .MUNICION_FINITA NOPE ] "
    "[ .NOMBRE RARO .SHOOT LANZALLAMAS ] ) "
    ".TIPOS_CHUSMA ( [ .NOMBRE MILICIANO .VISTA lejos .ARMA baz .ANIM CORRE ] [ .NOMBRE MILICIANO .VISTA NINGUNA ] "
    "[ .NOMBRE UN_NOMBRE_DE_CUARENTA_CARACTERES_MAS_O_MENOS ] ) ]";

class TablasChusmaTest : public PruebaNodosMsb {
protected:
    void TearDown() override {
        // Release must also accept tables that were never filled, since one of the tests leaves t
        // unloaded.
        t.Release();
        PruebaNodosMsb::TearDown();
    }
    TablasChusma t;
};

TEST_F(TablasChusmaTest, ValoresYValoresPorDefecto) {
    ASSERT_EQ(t.Load(Nodo(kFichero)), 0);
    const TipoVistaChusma* v = t.FindVista("solo_nombre");
    ASSERT_NE(v, nullptr);
    // SOLO_NOMBRE gives only its name, so these six values are the defaults.
    const float esperados[6] = {300, 800, 1200, 80, 60, 30};
    const float leidos[6] = {v->rangoCorto,    v->rangoNormal,    v->rangoLargo,
                             v->amplitudCorta, v->amplitudNormal, v->amplitudLarga};
    for (int i = 0; i < 6; i++) EXPECT_EQ(leidos[i], esperados[i]) << i;

    struct Caso {
        const char* nombre;
        int32_t shoot;
        uint8_t finita;
    };
    // Only BAZ writes "no" and gets 0; NOPE and an omitted flag both give 1. LANZALLAMAS leaves
    // shoot at 0, as does giving no value.
    const Caso casos[] = {{"BAZ", 36, 0}, {"NADA", 0, 1}, {"RARO", 0, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TipoArmaChusma* a = t.FindTipoArma(c.nombre);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->shoot, c.shoot);
        EXPECT_EQ(a->municionFinita, c.finita);
        EXPECT_EQ(a->cadencia, 30);
        EXPECT_EQ(a->alcanceMax, 600.0f);
    }

    const TipoChusma* m = t.FindTipo("miliciano");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->anim, "CORRE") << "the first of two with the same name";
    EXPECT_EQ(m->tipoVista, t.FindVista("LEJOS"));
    EXPECT_EQ(m->tipoArma, t.FindTipoArma("BAZ"));
    EXPECT_EQ(t.GetTipo(1)->tipoVista, nullptr) << "an unknown vision name";
    EXPECT_STREQ(t.GetTipo(1)->arma, "ARMA_NULA");
    // The name has 44 characters and is cut to 31, which with the terminator take 32 bytes.
    EXPECT_EQ(std::strlen(t.GetTipo(2)->nombre), 31u);

    // A second load is refused and keeps the tables.
    EXPECT_EQ(t.Load(Nodo("[ .TIPOS_VISTA ( [ ] ) .TIPOS_ARMA ( [ ] ) .TIPOS_CHUSMA ( [ ] ) ]")), 1);
    EXPECT_NE(t.FindTipo("MILICIANO"), nullptr);
}

TEST_F(TablasChusmaTest, SinArmasNoSeEncuentraNada) {
    const char* casos[] = {
        "[ .TIPOS_VISTA ( [ .NOMBRE V ] ) .TIPOS_CHUSMA ( [ .NOMBRE C ] ) ]",
        "[ .TIPOS_VISTA ( [ .NOMBRE V ] ) .TIPOS_ARMA ( ) .TIPOS_CHUSMA ( [ .NOMBRE C ] ) ]",
        "[ .TIPOS_VISTA ( [ .NOMBRE V ] ) .TIPOS_ARMA ( [ .NOMBRE A ] ) ]",
    };
    for (const char* c : casos) {
        SCOPED_TRACE(c);
        TablasChusma u;
        EXPECT_EQ(u.Load(Nodo(c)), 1);
        EXPECT_FALSE(u.IsCargada());
        EXPECT_EQ(u.FindTipo("C"), nullptr);
        EXPECT_NE(u.FindVista("V"), nullptr) << "the vision types were read";
        // The failed load kept its vision types, so the object still has something to release.
        u.Release();
    }
}

TEST_F(TablasChusmaTest, GrabaYRestauraConRellenoACero) {
    ASSERT_EQ(t.Load(Nodo(kFichero)), 0);
    StreamGrabacionEscritura w(1024, 1024);
    ASSERT_EQ(t.Serializa(1, &w), 0);
    const auto b = BytesEscritos(w);
    // The records are 3 weapons and 2 visions of 56 bytes and 3 crowd kinds of 128, 698 bytes with
    // the tag, headers and closing word.
    ASSERT_EQ(b.size(), 4u + 2 + 8 + 3 * 56 + 8 + 2 * 56 + 8 + 3 * 128 + 4);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "PRCH");
    // The three bytes after the first weapon's ammunition flag.
    const size_t relleno = 4 + 2 + 8 + 41;
    EXPECT_EQ(b[relleno] | b[relleno + 1] | b[relleno + 2], 0);

    TablasChusma r;
    auto lector = Lector(b);
    ASSERT_EQ(r.Serializa(0, lector.get()), 0);
    ASSERT_TRUE(r.IsCargada());
    const TipoChusma* m = r.FindTipo("MILICIANO");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tipoVista, r.FindVista("LEJOS"));
    EXPECT_EQ(m->tipoArma, r.GetArma(0));
    EXPECT_EQ(m->tipoArma->shoot, 36);
    EXPECT_EQ(m->tipoVista->rangoLargo, 2000.0f);
    r.Release();

    // A weapon count beyond what the stream holds fails and leaves nothing.
    std::vector<uint8_t> corto(b.begin(), b.begin() + 6);
    // The eight bytes are two little-endian words, 16777216 and 1, with no record behind them.
    corto.insert(corto.end(), {0, 0, 0, 1, 1, 0, 0, 0});
    auto lc = Lector(corto);
    EXPECT_EQ(r.Serializa(0, lc.get()), 1);
    EXPECT_FALSE(r.IsIniciada());
}

} // namespace
