// The item tables: their rows, the look-ups by name and by id, the running index and full tables;
// the element vocabulary.
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Pantalla/AccionesInterfaz/AccionNombrada.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/TablasItems.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the tables from which the item buttons get their actions, in two families: single entries
// and group entries bound to a panel. A name or an id selects a row, and the row decides which
// class of action is created, which the tests find out with dynamic_cast. The element vocabulary
// is tested first and needs no tables. The panel here is only an address for the group entries to
// keep.
class PanelVacio : public SubInterfaz {};

// The item tables are global, so both are rebuilt before each test. This is what lets one test
// fill them up without disturbing the rest.
struct TablasItems : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(InitTablaItemsS(), 0);
        ASSERT_EQ(InitTablaItemsM(), 0);
    }
};

} // namespace

TEST(ElementosItems, IdsYNombres) {
    struct Caso {
        const char* nombre;
        int32_t id;
    } casos[] = {{"PISTOLA", 1},
                 {"pistola", 1},
                 {"AGACHARSEM", 10},
                 {"TRIBARRAS", 122},
                 {"BARRA_VIDA", 123},
                 {"RECBATCH", 131},
                 {"ESCALA_DE_SABANAS", 165},
                 {"NADA", 0},
                 {"", 0},
                 {nullptr, 0}};
    for (const Caso& c : casos) EXPECT_EQ(GetIdElemento(c.nombre), c.id) << (c.nombre ? c.nombre : "null");
    EXPECT_STREQ(GetNombreElemento(122), "TRIBARRAS");
    EXPECT_STREQ(GetNombreElemento(0), "Desconocido");
    // Id 165 has a name and 166 already gets the fallback text, the same one as id 0.
    EXPECT_STREQ(GetNombreElemento(166), "Desconocido");
    // The round trip also shows that names are unique: if two ids shared one, the look-up by name
    // would return the same id for both and one of them would fail.
    for (int32_t i = 1; i < kNumElementosItems; ++i) EXPECT_EQ(GetIdElemento(GetNombreElemento(i)), i);
}

TEST_F(TablasItems, NumerosYNombresPorIndice) {
    EXPECT_EQ(GetNumItemsS(), 108);
    EXPECT_EQ(GetNumItemsM(), 14);
    struct Caso {
        int32_t indice;
        const char* nombre;
    } casos[] = {{0, "IT_AGACHARSE_S"}, {53, "IT_DISFRAZSOLDADOJAPONES_S"}, {54, "IT_CUCHILLO_S"},
                 {99, "IT_PISTOLA_S"},  {107, "IT_RIFLECORTO_S"},           {108, nullptr},
                 {-1, nullptr}};
    // The running index crosses from one table into the next: the order table's 54 rows take 0 to
    // 53, and 54 is the first row after them. Past the last row, 107, the name is null, as it is
    // for a negative index.
    for (const Caso& c : casos) {
        const char* n = GetNombreItemS(c.indice);
        if (c.nombre)
            EXPECT_STREQ(n, c.nombre) << c.indice;
        else
            EXPECT_EQ(n, nullptr) << c.indice;
    }
    EXPECT_STREQ(GetNombreItemM(0), "IT_AGACHARSE_M");
    EXPECT_STREQ(GetNombreItemM(13), "IT_PISTOLA_M");
    EXPECT_EQ(GetNombreItemM(14), nullptr);

    // Ids are unique in each family, and the gaps hold no row.
    std::set<int32_t> ids;
    for (int32_t i = 0; i < GetNumItemsS(); ++i) {
        auto e = CreaAccionNombrada(GetNombreItemS(i));
        ASSERT_NE(e, nullptr) << GetNombreItemS(i);
        // insert reports false in second when the id was already there, so a duplicate fails at
        // the row that repeats it.
        EXPECT_TRUE(ids.insert(e->id).second) << e->id;
        EXPECT_GT(e->elemento, 0);
    }
    for (int32_t hueco : {13, 19, 23, 36, 40, 54, 68, 116, 0}) EXPECT_EQ(ids.count(hueco), 0u) << hueco;
    // The numbers fit together: ids up to 115 less the seven gaps between 13 and 68 leave 108, the
    // number of rows.
    EXPECT_EQ(*ids.rbegin(), 115);
}

TEST_F(TablasItems, CreaPorNombreSinMayusculas) {
    auto p = CreaAccionNombrada("it_pistola_s");
    // The class shows the kind of row. This one carries two orders, one for pressing and one for
    // releasing.
    auto* pistola = dynamic_cast<AccionNombradaConmuta*>(p.get());
    ASSERT_NE(pistola, nullptr);
    EXPECT_EQ(pistola->valida, 1);
    EXPECT_STREQ(pistola->nombre, "IT_PISTOLA_S");
    EXPECT_EQ(pistola->id, 1);
    EXPECT_EQ(pistola->elemento, GetIdElemento("PISTOLA"));
    EXPECT_EQ(pistola->ordenPulsar, GetTipoOrdenDeNombre("V_DESENFUNDA_PISTOLA"));
    EXPECT_EQ(pistola->ordenSoltar, GetTipoOrdenDeNombre("V_ENFUNDA_ARMA"));
    EXPECT_EQ(pistola->GetIndiceAccion(), 6);

    auto a = CreaAccionNombrada("IT_PRISMATICOS_S");
    // This kind carries an action index for the press and an order only for the release.
    auto* acc = dynamic_cast<AccionNombradaAccion*>(a.get());
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->indiceAccion, 47);
    EXPECT_EQ(acc->ordenSoltar, GetTipoOrdenDeNombre("V_GUARDA_PRISMATICOS"));

    auto o = CreaAccionNombrada("IT_ZODIAK_S");
    auto* zodiak = dynamic_cast<AccionNombradaOrden*>(o.get());
    ASSERT_NE(zodiak, nullptr);
    EXPECT_EQ(zodiak->tipoOrden, GetTipoOrdenDeNombre("V_SUELTA_BICHO_DESDE_JUEGO"));
    // The snow disguise shares the plain disguise's element.
    EXPECT_EQ(CreaAccionNombrada("IT_DISFRAZSOLDADONIEVE_S")->elemento, GetIdElemento("DISFRAZSOLDADO"));

    // The single look-up does not find a name ending in _M, and an unknown, empty or null name
    // gives null too.
    for (const char* n : {"IT_LEVANTARSE_M", "IT_NADA_S", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(CreaAccionNombrada(n), nullptr);

    PanelVacio multiple;
    auto g = CreaAccionNombradaB("it_agacharse_levantarse_m", &multiple);
    auto* grupo = dynamic_cast<AccionNombradaBOrden*>(g.get());
    ASSERT_NE(grupo, nullptr);
    // The group action keeps the panel's address, so the panel has to outlive it. Here it is
    // declared first and therefore destroyed last.
    EXPECT_EQ(grupo->panel, &multiple);
    EXPECT_EQ(grupo->id, 4);
    EXPECT_EQ(grupo->tipoOrden, GetTipoOrdenDeNombre("V_AGACHA_LEVANTA"));
    auto gp = CreaAccionNombradaB("IT_PISTOLA_M", &multiple);
    ASSERT_NE(dynamic_cast<AccionNombradaBConmuta*>(gp.get()), nullptr);
    EXPECT_EQ(gp->GetIndiceAccion(), 3);
    // The families do not mix: a single item's name is unknown to the group look-up.
    EXPECT_EQ(CreaAccionNombradaB("IT_PISTOLA_S", &multiple), nullptr);
}

TEST_F(TablasItems, CreaPorIdSinIniciar) {
    EXPECT_EQ(CreaAccionNombradaDeId(13), nullptr);
    EXPECT_EQ(CreaAccionNombradaDeId(0), nullptr);
    EXPECT_EQ(CreaAccionNombradaDeId(116), nullptr);
    auto p = CreaAccionNombradaDeId(1);
    auto* pistola = dynamic_cast<AccionNombradaConmuta*>(p.get());
    ASSERT_NE(pistola, nullptr);
    // Creating by id gives an object of the right class but not filled in: valida and id stay 0,
    // whereas creation by name sets both.
    EXPECT_EQ(pistola->valida, 0);
    EXPECT_EQ(pistola->id, 0);
    // The temporary action lives until the end of the whole expression, so the cast pointer is
    // still good when it is compared with null.
    EXPECT_NE(dynamic_cast<AccionNombradaAccion*>(CreaAccionNombradaDeId(2).get()), nullptr);
    EXPECT_NE(dynamic_cast<AccionNombradaOrden*>(CreaAccionNombradaDeId(4).get()), nullptr);
    EXPECT_NE(dynamic_cast<AccionNombradaBConmuta*>(CreaAccionNombradaBDeId(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<AccionNombradaBOrden*>(CreaAccionNombradaBDeId(14).get()), nullptr);
    EXPECT_EQ(CreaAccionNombradaBDeId(15), nullptr);
}

TEST_F(TablasItems, UnaTablaLlenaRechazaLaFila) {
    // The single order table holds 54 rows; 62 more fill it, the next is refused.
    for (int32_t i = 54; i < kMaxItemsS; ++i) ASSERT_EQ(AddItemOrdenS("IT_RELLENO_S", 200 + i, 1, 1), 0) << i;
    // A full table answers 1 and takes nothing, so the caller has to look at the result.
    EXPECT_EQ(AddItemOrdenS("IT_RELLENO_S", 999, 1, 1), 1);
    // Exactly kMaxItemsM rows are accepted, which also shows that the build leaves this group
    // table empty; from there on each add returns 1.
    for (int32_t i = 0; i < kMaxItemsS; ++i)
        ASSERT_EQ(AddItemAccionM("IT_RELLENO_M", 100 + i, 1, 0, 1), i < kMaxItemsM ? 0 : 1);
    // A row added to the order table is reached by name.
    EXPECT_NE(CreaAccionNombrada("it_relleno_s"), nullptr);
    // Building again starts from the rows above.
    ASSERT_EQ(InitTablaItemsS(), 0);
    ASSERT_EQ(InitTablaItemsM(), 0);
    EXPECT_EQ(GetNumItemsS(), 108);
    EXPECT_EQ(GetNumItemsM(), 14);
    // The counts alone would not show which rows were left, so the filler name is looked up as
    // well and must be gone.
    EXPECT_EQ(CreaAccionNombrada("IT_RELLENO_S"), nullptr);
}
