// The per-scenario mask and noise tables: their ticks, the senses' early tests against the world's
// tables, and the saved blocks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/TablaEscenarios.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks two tables that keep one entry per scenario: the kinds of entity that can be seen there,
// and how noisy it is. The fixture builds three sectors, hangs both tables on a small world and
// makes that world the global one, because the static TestMascaraBicho and TestEscenarioBicho are
// handed a character and no table. Tests fill a table with Update or UpdateRuidos, then read it
// directly or through those two calls. The last test saves and reloads both kinds of table.
class TablaEscenariosPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 4}, {1, 0, 4}, {1, 0, 4}}), 0);
        mundo.tablaSectores = &sectores;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->mascaras = std::make_unique<TablaEscenarios>(TablaEscenarios::MASCARAS);
        mundo.gestoresMapa->ruidos = std::make_unique<TablaEscenarios>(TablaEscenarios::RUIDOS);
        ASSERT_EQ(mundo.gestoresMapa->mascaras->InitMascaras(3), 0);
        ASSERT_EQ(mundo.gestoresMapa->ruidos->InitRuidos(3), 0);
        // Kept so that TearDown can put the previous global world back; otherwise later tests
        // would see a pointer to a destroyed fixture.
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        // The global goes back first, so g_Mundo no longer leads to the managers when they are
        // deleted. The pointers are then cleared because mundo itself lives on until the fixture
        // is destroyed.
        g_Mundo = anterior;
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.tablaSectores = nullptr;
    }
    // The sector index doubles as the scenario number in these tests: whatever stands on
    // Poligono(1) counts for scenario 1.
    PoligonoSuelo* Poligono(int32_t sector) { return sectores.GetSector(sector)->GetPoligono(0); }
    TablaEscenarios& Mascaras() { return *mundo.gestoresMapa->mascaras; }
    TablaEscenarios& Ruidos() { return *mundo.gestoresMapa->ruidos; }

    TablaSectores sectores;
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST_F(TablaEscenariosPrueba, MascarasPorEscenarioYPruebaDeVista) {
    Bicho a, b;
    Dummy d;
    Vista vista;
    vista.flags = Vista::FL_ACTIVA;
    vista.mascara = 0x2;
    // Each scenario's mask is the union of its entities' kind masks, word by word.
    a.SetBitsTipo(0x2);
    // Masks are read back in 32-bit words. Bit 33 falls in word 1 as bit 1, giving 0x2 there,
    // while the 0x4 stays in word 0.
    b.SetBitsTipo(uint64_t(0x1) << 33 | 0x4);
    a.escenario = 0;
    b.escenario = 2;
    // b shows through a dummy standing in scenario 1.
    d.flags = Dummy::FL_DUMMY_ACTIVO | Dummy::FL_DUMMY_VISIBLE;
    d.poligono = Poligono(1);
    b.dummy = &d;
    ListaEnlazada<Bicho*> visi;
    ASSERT_TRUE(visi.Add(&a));
    ASSERT_TRUE(visi.Add(&b));
    Mascaras().Update(visi);
    EXPECT_EQ(Mascaras().GetMascara(0, 0), 0x2u);
    EXPECT_EQ(Mascaras().GetMascara(0, 1), 0u);
    // b counts twice, in its own scenario 2 and in scenario 1 where its dummy stands, so both hold
    // the same two words.
    for (int32_t e : {1, 2}) {
        EXPECT_EQ(Mascaras().GetMascara(e, 0), 0x4u) << e;
        EXPECT_EQ(Mascaras().GetMascara(e, 1), 0x2u) << e;
    }
    // Scenarios outside 0 to 2 read as an empty mask, on either side of the range.
    EXPECT_EQ(Mascaras().GetMascara(3, 0), 0u);
    EXPECT_EQ(Mascaras().GetMascara(-1, 1), 0u);

    // Only a: scenario 1 is now empty, and a watcher there with its vision on skips it.
    visi.RemoveElemento(&b);
    Mascaras().Update(visi);
    EXPECT_EQ(Mascaras().GetMascara(1, 1), 0u);
    Bicho vigia;
    vigia.vista = &vista;
    // The watcher's mask 0x2 meets the 0x2 that a left in scenario 0, so looking is worthwhile.
    vigia.escenario = 0;
    EXPECT_TRUE(TablaEscenarios::TestMascaraBicho(&vigia));
    vigia.escenario = 1;
    EXPECT_FALSE(TablaEscenarios::TestMascaraBicho(&vigia));
    // Through its active dummy the watcher's scenario is the dummy's.
    Dummy enCero;
    // Being active is enough for the watcher's own dummy; unlike b's dummy above, it is not
    // flagged visible. The watcher's escenario is still 1, which is empty, so a true result can
    // only come from the dummy's polygon in scenario 0.
    enCero.flags = Dummy::FL_DUMMY_ACTIVO;
    enCero.poligono = Poligono(0);
    vigia.dummy = &enCero;
    EXPECT_TRUE(TablaEscenarios::TestMascaraBicho(&vigia));
    // Kinds that meet nothing, and a vision switched off.
    vista.mascara = 0;
    EXPECT_FALSE(TablaEscenarios::TestMascaraBicho(&vigia));
    vista.mascara = ~uint64_t(0);
    vista.flags = 0;
    EXPECT_FALSE(TablaEscenarios::TestMascaraBicho(&vigia));
    // enCero is destroyed before vigia, and d before b, as locals go in reverse order. Clearing
    // the links keeps either character from holding a dangling dummy when its own turn comes.
    vigia.vista = nullptr;
    vigia.dummy = nullptr;
    b.dummy = nullptr;
}

// A located noise marks its scenario with 1, one without a polygon marks nothing, and a noise with
// copia set raises the whole table to 2, including the 1 already left by suelto. Each update
// starts from a clean table, so an empty list brings every entry back to 0.
TEST_F(TablaEscenariosPrueba, UnRuidoContinuoMarcaTodosLosEscenariosCon2) {
    Ruido suelto, otro, continuo;
    suelto.poligono = Poligono(1);
    otro.poligono = nullptr;
    continuo.copia = 1;
    Ruidos().UpdateRuidos({&suelto, &otro});
    EXPECT_EQ(Ruidos().GetRuido(0), 0);
    EXPECT_EQ(Ruidos().GetRuido(1), 1);
    EXPECT_EQ(Ruidos().GetRuido(2), 0);
    Ruidos().UpdateRuidos({&suelto, &continuo, &otro});
    for (int32_t e : {0, 1, 2}) EXPECT_EQ(Ruidos().GetRuido(e), 2) << e;
    Ruidos().UpdateRuidos({});
    for (int32_t e : {0, 1, 2}) EXPECT_EQ(Ruidos().GetRuido(e), 0) << e;

    // The listener is the character on a polygon, else what it is in.
    Bicho oyente, vehiculo;
    Oido oido;
    oido.estado = 1;
    vehiculo.poligono = Poligono(1);
    vehiculo.oido = &oido;
    // oyente is given no polygon or hearing of its own, so the test falls to vehiculo, which is
    // also what comes back in quien. The result is 0 at first because the last update emptied the
    // table.
    oyente.dentroDe = &vehiculo;
    const Bicho* quien = nullptr;
    EXPECT_EQ(TablaEscenarios::TestEscenarioBicho(&oyente, &quien), 0);
    EXPECT_EQ(quien, &vehiculo);
    Ruidos().UpdateRuidos({&suelto});
    EXPECT_EQ(TablaEscenarios::TestEscenarioBicho(&oyente, &quien), 1);
    // The noise in scenario 1 is still there; switching the hearing off is what turns the result
    // from 1 to 0.
    oido.estado = 0;
    EXPECT_EQ(TablaEscenarios::TestEscenarioBicho(&oyente, &quien), 0);
    vehiculo.oido = nullptr;
    oyente.dentroDe = nullptr;
}

TEST_F(TablaEscenariosPrueba, SinTablasDelMundoLasPruebasNoFiltran) {
    // With no tables to consult, both tests must let the character through to the full check
    // instead of making it blind or deaf. TearDown deletes the pointer again, which is harmless
    // once it is null.
    delete mundo.gestoresMapa;
    mundo.gestoresMapa = nullptr;
    Bicho b;
    Vista vista;
    vista.flags = Vista::FL_ACTIVA;
    vista.mascara = 0x2;
    Oido oido;
    oido.estado = 1;
    b.vista = &vista;
    b.oido = &oido;
    b.poligono = Poligono(2);
    b.escenario = 2;
    EXPECT_TRUE(TablaEscenarios::TestMascaraBicho(&b));
    // The second argument is optional: null means the caller does not want to know who listens.
    EXPECT_EQ(TablaEscenarios::TestEscenarioBicho(&b, nullptr), 1);
    b.vista = nullptr;
    b.oido = nullptr;
}

TEST_F(TablaEscenariosPrueba, BloquesGrabadosYCuentasComprobadas) {
    Ruido r;
    r.poligono = Poligono(2);
    Ruidos().UpdateRuidos({&r});
    Bicho b;
    b.escenario = 1;
    ListaEnlazada<Bicho*> visi;
    ASSERT_TRUE(visi.Add(&b));
    Mascaras().Update(visi);
    for (TablaEscenarios* t : {&Mascaras(), &Ruidos()}) {
        SCOPED_TRACE(int(t->GetTipo()));
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(t->Serializa(1, &w), 0);
        // For three scenarios the mask array takes 3 x 2 words x 4 bytes = 24 bytes and the noise
        // array 3 x 1 = 3, so the blocks are 33 and 12 bytes long.
        std::vector<uint8_t> d = BytesEscritos(w);
        // Active byte, count, array presence, the array.
        EXPECT_EQ(d.size(), 1u + 4u + 4u + (t->GetTipo() == TablaEscenarios::MASCARAS ? 24u : 3u));
        TablaEscenarios v(t->GetTipo());
        auto r1 = Lector(d);
        ASSERT_EQ(v.Serializa(0, r1.get()), 0) << r1->GetError();
        EXPECT_TRUE(v.IsActiva());
        EXPECT_EQ(v.GetNumElementos(), 3);
        EXPECT_EQ(v.GetMascara(1, 1), t->GetMascara(1, 1));
        EXPECT_EQ(v.GetRuido(2), t->GetRuido(2));
        StreamGrabacionEscritura w2(64, 64);
        ASSERT_EQ(v.Serializa(1, &w2), 0);
        // Saving the loaded table again must give identical bytes, which covers the entries not
        // compared one by one above.
        EXPECT_EQ(BytesEscritos(w2), d);

        // A count beyond what the stream holds, and one beyond the limit, fail and leave it off.
        for (int32_t cuenta : {4, 5000, -1}) {
            std::vector<uint8_t> mal = d;
            // The count starts at byte 1, right after the active byte; memcpy is used because that
            // offset is not aligned for an int32_t. With 4, the mask table would need 32 bytes of
            // array where only 24 follow. v is still active from the good load, so the first
            // failure has to switch it off.
            std::memcpy(&mal[1], &cuenta, 4);
            auto r2 = Lector(mal);
            EXPECT_NE(v.Serializa(0, r2.get()), 0) << cuenta;
            EXPECT_FALSE(v.IsActiva());
        }
    }
    // An inactive table is its byte alone.
    TablaEscenarios apagada(TablaEscenarios::RUIDOS);
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(apagada.Serializa(1, &w), 0);
    EXPECT_EQ(BytesEscritos(w), std::vector<uint8_t>{0});
}
