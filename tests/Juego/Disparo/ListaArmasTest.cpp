// The weapon list: kinds by item and side, the scan of the contents, the table of usable weapons,
// the best weapon, and the saved block with its checks.
#include "Juego/Disparo/ListaArmas.h"

#include "ApoyoDisparo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

namespace {

// Passed to GetTipoArma and SetTipo in the same way as the TPB_ codes; it gives kind 14 for an
// ALIADO and 13 for an ALEMAN.
constexpr uint32_t kGranadaGranadero = 92;

class ListaArmasTest : public ::testing::Test {
protected:
    // Takes a non-const list because saving may scan the contents first and so change the table
    // before writing it.
    std::vector<uint8_t> Graba(ListaArmas& l) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(l.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }

    ServiciosRegistrados registro;
    MundoDisparo mundo;
};

} // namespace

TEST_F(ListaArmasTest, TipoPrioridadYNecesidadesPorObjetoYBando) {
    struct Caso {
        uint32_t codigo;
        int32_t aliado, aleman;
    };
    // Kind 0 means that the item is no weapon for that side: a bazooka in ALEMAN hands, or a
    // magazine for both. The neutral side gets 0 for the whole list.
    const Caso casos[] = {{TPB_PISTOLA, 6, 2},         {TPB_RIFLE, 9, 7},      {TPB_RIFLE_FRANCO, 5, 8},
                          {TPB_BAZOOKA, 10, 0},        {TPB_METRALLETA, 1, 1}, {TPB_ARPON, 12, 11},
                          {kGranadaGranadero, 14, 13}, {TPB_CARGADOR, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(EntradaArma::GetTipoArma(int32_t(c.codigo), BANDO_ALIADO), c.aliado);
        EXPECT_EQ(EntradaArma::GetTipoArma(int32_t(c.codigo), BANDO_ALEMAN), c.aleman);
        EXPECT_EQ(EntradaArma::GetTipoArma(int32_t(c.codigo), BANDO_NEUTRAL), 0);
    }
    // Indexed by kind. The sniper rifles, 5 and 8, have the top value of 40, the harpoons, 11 and
    // 12, have 5, and kind 0 has 0, so any kind from 1 to 14 beats an item without one.
    const int32_t prioridades[22] = {0, 30, 10, 10, 10, 40, 10, 20, 40, 20, 30, 5, 5, 30, 30, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t t = 0; t < 22; t++) EXPECT_EQ(EntradaArma::GetPrioridad(t), prioridades[t]) << t;

    Bicho* aliado = mundo.Personaje("ALIADO1", BANDO_ALIADO, 0, 0);
    Bicho* aleman = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    EntradaArma e;
    e.SetTipo(TPB_RIFLE_FRANCO, aliado);
    EXPECT_EQ(e.tipo, 5);
    EXPECT_TRUE(e.necesitaMunicion && e.necesitaLinea);
    EXPECT_NE(e.disparo, nullptr);
    // The entry is reused on purpose: SetTipo must clear the ammunition need left by the ALIADO
    // rifle, because the ALEMAN one, kind 8, fires without a magazine.
    e.SetTipo(TPB_RIFLE_FRANCO, aleman);
    EXPECT_FALSE(e.necesitaMunicion);
    EXPECT_TRUE(e.necesitaLinea);
    e.SetTipo(kGranadaGranadero, aleman);
    EXPECT_TRUE(e.necesitaLinea);
    EXPECT_EQ(e.prioridad, 30);
}

TEST_F(ListaArmasTest, BazookaAlemanNoTieneTipoNiDisparo) {
    Bicho* aleman = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    mundo.Objeto("BAZOOKA1", TPB_BAZOOKA, aleman);
    ListaArmas l;
    l.Rellena(aleman);
    // An item without a kind still takes a place in the table, with a null disparo, so code that
    // walks the table must test that pointer.
    ASSERT_EQ(l.GetTabla().size(), 1u);
    const EntradaArma& e = *l.GetTabla()[0].arma;
    EXPECT_EQ(e.tipo, 0);
    EXPECT_EQ(e.prioridad, 0);
    EXPECT_EQ(e.disparo, nullptr);
    ParArma mejor;
    ASSERT_TRUE(l.GetMejor(mejor)) << "alone, it is still the best";
    EXPECT_EQ(mejor.arma, &e);
    mundo.Objeto("ARPON1", TPB_ARPON, aleman);
    // Rellena has already scanned in this tick, so without Tick the Refresca below would not see
    // the harpoon. Its priority of 5 then beats the bazooka's 0.
    l.Tick();
    l.Refresca(false);
    ASSERT_TRUE(l.GetMejor(mejor));
    EXPECT_EQ(mejor.arma->tipo, 11);
}

TEST_F(ListaArmasTest, RifleFrancoAliadoSinCargadorNuncaEsElMejor) {
    Bicho* aliado = mundo.Personaje("ALIADO1", BANDO_ALIADO, 0, 0);
    mundo.Objeto("RIFLE1", TPB_RIFLE_FRANCO, aliado, 0, 3);
    mundo.Objeto("PISTOLA1", TPB_PISTOLA, aliado);
    ListaArmas l;
    l.Rellena(aliado);
    ParArma mejor;
    // The rifle, at 40, stays the candidate over the pistol's 10, and having no ammunition makes
    // the whole search fail; GetMejor does not fall back to the next weapon.
    EXPECT_FALSE(l.GetMejor(mejor)) << "first in the table, nothing later scores above it";
    // The pistol is present and usable without a magazine, so the failure above comes from the
    // rifle alone.
    EXPECT_TRUE(l.FindPorTipo(6, mejor));
    EXPECT_TRUE(ListaArmas::TieneMunicion(mejor));

    struct Caso {
        int32_t balas, tipoCargador;
        bool mejorRifle;
    };
    // A magazine counts when it is of kind 2 and holds rounds: 5 rounds of kind 7 fail on the
    // kind, 0 rounds of kind 2 fail on the count, and 5 of kind 2 pass.
    const Caso casos[] = {{5, 7, false}, {0, 2, false}, {5, 2, true}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipoCargador * 10 + c.balas);
        const std::string nombre = "CARGADOR" + std::to_string(n++);
        Bicho* cargador = mundo.Objeto(nombre.c_str(), TPB_CARGADOR, aliado, c.balas, 0, c.tipoCargador);
        l.Tick();
        l.Refresca(false);
        const bool hay = l.GetMejor(mejor);
        // hay comes first because mejor is reused: after a failed search it says nothing about
        // this case.
        EXPECT_EQ(hay && mejor.arma->tipo == 5, c.mejorRifle);
        if (c.mejorRifle) {
            EXPECT_EQ(mejor.municion->item, cargador);
        }
        // Removed so that the next case sees just its own magazine.
        mundo.Quita(aliado, cargador);
    }
}

TEST_F(ListaArmasTest, PrioridadesIgualesGuardanLaPrimera) {
    Bicho* aleman = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    Bicho* a = mundo.Objeto("PISTOLA1", TPB_PISTOLA, aleman);
    mundo.Objeto("PISTOLA2", TPB_PISTOLA, aleman);
    ListaArmas l;
    l.Rellena(aleman);
    ParArma mejor;
    // Both pistols have priority 10. A later weapon must score strictly higher to replace the
    // candidate, so the first stays; the rifle added below, with 20, wins although it comes last.
    ASSERT_TRUE(l.GetMejor(mejor));
    EXPECT_EQ(mejor.arma->item, a);
    mundo.Objeto("FUSIL1", TPB_RIFLE, aleman);
    l.Tick();
    l.Refresca(false);
    ASSERT_TRUE(l.GetMejor(mejor));
    EXPECT_EQ(mejor.arma->tipo, 7);
}

TEST_F(ListaArmasTest, EscaneaUnaVezPorTickYCreceLaTabla) {
    Bicho* aleman = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    ListaArmas l;
    l.Rellena(aleman);
    EXPECT_TRUE(l.GetTabla().empty());
    Bicho* pistola = mundo.Objeto("PISTOLA1", TPB_PISTOLA, aleman);
    // Rellena counted as this tick's scan. The result tells whether the table changed, so false
    // covers both a skipped scan and one that found nothing new.
    EXPECT_FALSE(l.Refresca(false)) << "already scanned this tick";
    EXPECT_TRUE(l.GetTabla().empty());
    l.Tick();
    EXPECT_TRUE(l.Refresca(false));
    EXPECT_EQ(l.GetTabla().size(), 1u);
    l.Tick();
    EXPECT_FALSE(l.Refresca(false)) << "nothing changed";
    mundo.Quita(aleman, pistola);
    // The scan for this tick is used up, so the true argument is needed to force another and
    // notice the removal.
    EXPECT_TRUE(l.Refresca(true));
    EXPECT_TRUE(l.GetTabla().empty());

    for (int i = 0; i < 9; i++) mundo.Objeto(("FUSIL" + std::to_string(i)).c_str(), TPB_RIFLE, aleman);
    mundo.Objeto("CARGADOR_VACIO", TPB_CARGADOR, aleman, 0, 0, 2);
    l.Refresca(true);
    EXPECT_EQ(l.GetTabla().size(), 9u);
    // Capacity is kept apart from size: nine entries sit in room for twelve.
    EXPECT_EQ(l.GetCapacidadTabla(), 12u);
    EXPECT_EQ(l.GetNumMuniciones(), 0) << "an empty magazine is not listed";
    // Returns 0 on success and adds the weapon to the end of the table at once, without a
    // Refresca.
    EXPECT_EQ(l.SetArmaPropia(TPB_METRALLETA, aleman), 0);
    ASSERT_EQ(l.GetTabla().size(), 10u);
    EXPECT_EQ(l.GetTabla().back().arma, &l.propia);
    ParArma mejor;
    ASSERT_TRUE(l.GetMejor(mejor));
    EXPECT_EQ(mejor.arma, &l.propia) << "the machine gun's 30 beats the rifles' 20";
}

TEST_F(ListaArmasTest, BloqueGrabaYCargaYCompruebaLoLeido) {
    Bicho* aliado = mundo.Personaje("ALIADO1", BANDO_ALIADO, 0, 0);
    mundo.Objeto("RIFLE1", TPB_RIFLE_FRANCO, aliado, 0, 3);
    mundo.Objeto("CARGADOR1", TPB_CARGADOR, aliado, 5, 0, 2);
    mundo.Objeto("METRALLETA1", TPB_METRALLETA, aliado);
    ListaArmas l;
    l.Rellena(aliado);
    l.SetArmaPropia(TPB_PISTOLA, aliado);
    l.Tick();
    const std::vector<uint8_t> bytes = Graba(l);
    ListaArmas c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0) << r->GetError();
    // The rifle, the machine gun and the own weapon, in that order; the magazine is counted among
    // the munitions, not in the table. The indices below depend on this order.
    EXPECT_EQ(c.GetTabla().size(), 3u);
    EXPECT_EQ(c.GetNumMuniciones(), 1);
    ASSERT_NE(c.GetTabla()[1].arma->disparo, nullptr);
    EXPECT_EQ(c.GetTabla()[1].arma->disparo->dueno, aliado);
    EXPECT_EQ(c.GetTabla()[2].arma, &c.propia);
    EXPECT_EQ(Graba(c), bytes);
    ParArma mejor;
    ASSERT_TRUE(c.GetMejor(mejor));
    EXPECT_EQ(mejor.arma->tipo, 5);

    // Counts, kinds and presence words from the stream are checked.
    auto Falla = [&](std::vector<uint8_t> b, const char* por) {
        SCOPED_TRACE(por);
        ListaArmas m;
        auto rm = Lector(b);
        EXPECT_NE(m.Serializa(0, rm.get()), 0);
        EXPECT_TRUE(rm->HayError());
        EXPECT_EQ(m.valido, 0);
        EXPECT_TRUE(m.GetTabla().empty());
    };
    // Header: valid byte, owner "ALIADO1" (4 + 8), three words; then the own weapon's entry:
    // valid byte, mark, owner (12), no item (an empty name, 5), kind, type, two bytes, priority,
    // presence word.
    const size_t propia = 1 + 12 + 12;
    // The own entry starts at 25, and 1 + 4 + 12 + 5 more bytes put its kind at 47.
    const size_t tipoPropia = propia + 1 + 4 + 12 + 5;
    ASSERT_EQ(bytes[tipoPropia], 6); // the ALIADO pistol
    // Valid kinds end at 21, so 22 is the first one past the range. 0 is within it, but the
    // entry's presence word still announces a firing object, which kind 0 does not have.
    for (int32_t malo : {22, -1, 0}) {
        std::vector<uint8_t> b = bytes;
        // Overwrites the four bytes lowest first: 22 becomes 22, 0, 0, 0. The cast to unsigned
        // makes shifting -1 give four 0xFF bytes.
        for (int i = 0; i < 4; i++) b[tipoPropia + size_t(i)] = uint8_t(uint32_t(malo) >> (8 * i));
        Falla(b, malo == 0 ? "a firing object for kind 0" : "kind out of range");
    }
    // The own entry is saved alone to measure it, since the count of weapon entries comes straight
    // after it.
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(l.propia.Serializa(1, &w), 0);
    const size_t cuenta = propia + size_t(w.GetTamano());
    ASSERT_EQ(bytes[cuenta], 2); // two weapon entries
    // One count is the largest positive 32-bit value, the other is -1 when read as signed, so both
    // an upper and a lower bound are tested.
    for (uint32_t malo : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
        std::vector<uint8_t> b = bytes;
        for (int i = 0; i < 4; i++) b[cuenta + size_t(i)] = uint8_t(malo >> (8 * i));
        Falla(b, "weapon entry count");
    }
    {
        // The last pair (the own weapon) names an owner no entry has.
        std::vector<uint8_t> b = bytes;
        ASSERT_EQ(b[b.size() - 23], 'A');
        b[b.size() - 23] = 'B';
        Falla(b, "a pair that matches no entry");
    }
    // Lengths of 1, 8, 15 and so on, so that cuts fall inside different fields.
    for (size_t n = 1; n < bytes.size(); n += 7)
        Falla(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)), "cut");
}

TEST_F(ListaArmasTest, GrabarTrasCambiarElContenidoGuardaParesCoherentes) {
    Bicho* aleman = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
    mundo.Objeto("PISTOLA1", TPB_PISTOLA, aleman);
    ListaArmas l;
    l.Rellena(aleman);
    // A weapon arrives after the last scan: the save scans before writing the entries.
    mundo.Objeto("FUSIL1", TPB_RIFLE, aleman);
    // Lets the save scan again; otherwise Rellena's scan would still stand for this tick and the
    // rifle would be left out.
    l.Tick();
    const std::vector<uint8_t> bytes = Graba(l);
    ListaArmas c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0) << r->GetError();
    // Two entries and two pairs: the saved table was built from the same scan as the entries.
    // Saving c again must then give equal bytes.
    EXPECT_EQ(c.GetNumArmas(), 2);
    EXPECT_EQ(c.GetTabla().size(), 2u);
    EXPECT_EQ(Graba(c), bytes);
}
