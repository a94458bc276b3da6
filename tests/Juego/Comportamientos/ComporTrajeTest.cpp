// Costume items: their keys and names, the stack's entries and limit, the wear text, the record
// operations of a stack of uniforms and the saved block.
#include "Juego/Comportamientos/ComporTraje.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Animacion/TablaUniformes.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets a limit of 3 uniforms per stack and 4 wear points per uniform; the expected figures below
// come from these two unless a test writes other parameters. The owner is registered by name so
// that a saved block can find it again.
class ComporTrajeTest : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistraBichos(mundo, {&dueno});
        anteriorMundo = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_TRUE(parametros.Escribe("( MAXUNIFORMES INT 3 ) ( MAXRETALESUNIFORME INT 4 )"));
    }
    void TearDown() override {
        // The record it pointed at belongs to a costume local to the test, which is gone by now.
        dueno.datosTipo = nullptr;
        g_Mundo = anteriorMundo;
        PruebaNodosMsb::TearDown();
    }

    // Copies the whole array and not just the used part, so a comparison also proves that the
    // unused entries are empty.
    std::vector<int32_t> Entradas(ComporTraje& t) {
        const int32_t* u = t.GetDatos().Uniformes();
        return std::vector<int32_t>(u, u + DatosTraje::kMaxUniformes);
    }

    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    Bicho dueno{"UNIFORMES_1"};
    ParametrosPrueba parametros;
};

constexpr int32_t N = kUniformeNinguno;

std::vector<uint8_t> GrabaTraje(Compor& c) {
    StreamGrabacionEscritura w(16, 16);
    // EXPECT and not ASSERT, because a fatal check can only be used in a function that returns
    // void.
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(ComporTrajeTest, TiposYRangosPorNombre) {
    struct Caso {
        const char* nombre;
        int32_t valor;
    };
    // Matching ignores case and takes the whole name: UNIFORMES is not UNIFORME. Unknown, empty
    // and null names all give 6, the same value as the two names for no costume.
    const Caso tipos[] = {{"TRAJENIEVE", 0},  {"trajebuzo", 1},
                          {"TrajePreso", 2},  {"VESTIDORAVEVUR", 3},
                          {"UNIFORME", 4},    {"TRAJENIEVEALIADO", 5},
                          {"NINGUNTRAJE", 6}, {"TRAJENINGUNO", 6},
                          {"UNIFORMES", 6},   {"", 6},
                          {nullptr, 6}};
    for (const Caso& c : tipos) EXPECT_EQ(ComporTraje::GetTipoTraje(c.nombre), c.valor) << (c.nombre ? c.nombre : "-");
    // Here the fallback is 0, so an unknown rank cannot be told from RANGO_NINGUNO.
    const Caso rangos[] = {{"RANGO_NINGUNO", 0}, {"rango_soldado", 1}, {"RANGO_CABO", 2},
                           {"RANGO_OFICIAL", 3}, {"RANGO_GENERAL", 0}, {nullptr, 0}};
    for (const Caso& c : rangos) EXPECT_EQ(ComporTraje::GetRango(c.nombre), c.valor) << (c.nombre ? c.nombre : "-");
}

TEST_F(ComporTrajeTest, ClavesYEntradasDeLaPila) {
    struct Caso {
        const char* texto;
        // Units are clipped to the range 1 to 3, while the wear is the number asked for times 4
        // without clipping.
        int32_t tipo, rango, unidades, desgaste;
        std::vector<int32_t> entradas;
    };
    // Taken from the table by name, so the expected entries do not depend on the table's
    // numbering.
    const int32_t m = GetIdUniforme("UNIFORME_METRALLERO");
    const int32_t ss = GetIdUniforme("UNIFORME_SOLDADO_SS");
    // Asking for 3 gives 3 units and 3 * 4 = 12 wear. Asking for 9 gives 3 units but 36 wear, and
    // -4 gives 1 unit with -16. A wear of -1 marks a uniform that does not wear.
    const Caso casos[] = {
        {"[ .TIPOTRAJE UNIFORME .RANGO RANGO_SOLDADO .TIPOUNIFORME UNIFORME_METRALLERO .NUMUNIDADES 3 ]",
         4,
         1,
         3,
         12,
         {m, m, m, N, N, N, N, N, N, N}},
        // No units is one; more than the stack limit is the limit; the wear counts the units asked.
        {"[ .TIPOTRAJE UNIFORME .TIPOUNIFORME UNIFORME_SOLDADO_SS .NUMUNIDADES 0 ]",
         4,
         0,
         1,
         0,
         {ss, N, N, N, N, N, N, N, N, N}},
        {"[ .TIPOTRAJE UNIFORME .TIPOUNIFORME UNIFORME_SOLDADO_SS .NUMUNIDADES -4 ]",
         4,
         0,
         1,
         -16,
         {ss, N, N, N, N, N, N, N, N, N}},
        {"[ .TIPOTRAJE UNIFORME .TIPOUNIFORME UNIFORME_METRALLERO .NUMUNIDADES 9 ]",
         4,
         0,
         3,
         36,
         {m, m, m, N, N, N, N, N, N, N}},
        // Does not wear.
        {"[ .TIPOTRAJE UNIFORME .TIPOUNIFORME UNIFORME_METRALLERO .NUMUNIDADES 3 .SEGASTA 0 ]",
         4,
         0,
         3,
         -1,
         {m, m, m, N, N, N, N, N, N, N}},
        // Defaults: no costume, no uniform type.
        {"[ ]", 6, 0, 1, 4, {N, N, N, N, N, N, N, N, N, N}},
        {"[ .TIPOTRAJE TRAJEBUZO .TIPOUNIFORME UNIFORME_INVENTADO ]", 1, 0, 1, 4, {N, N, N, N, N, N, N, N, N, N}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ComporTraje t;
        ASSERT_EQ(t.Init(Nodo(c.texto)), 0);
        EXPECT_TRUE(t.IsActivo());
        t.PostInit();
        DatosTraje& d = t.GetDatos();
        EXPECT_EQ(d.Tipo(), c.tipo);
        EXPECT_EQ(d.Rango(), c.rango);
        EXPECT_EQ(d.Unidades(), c.unidades);
        EXPECT_EQ(d.Desgaste(), c.desgaste);
        EXPECT_EQ(d.RetalesPorUnidad(), 4);
        EXPECT_EQ(d.Zona(), -1);
        EXPECT_EQ(Entradas(t), c.entradas);
        // The first entry is the uniform in use; the others wait behind it.
        EXPECT_EQ(d.GetUniforme(), c.entradas[0]);
    }
}

TEST_F(ComporTrajeTest, TextosCortadosYBanderas) {
    ComporTraje t;
    // Longer than the zone name can hold, and not a known uniform either, so one string tests both
    // the cut and the fallback.
    const std::string largo(60, 'Z');
    ASSERT_EQ(t.Init(Nodo(("[ .TIPOTRAJE TRAJEPRESO .ESDENIEVE 1 .ESJAPONES 1 .ZONAPRESO " + largo + " .TIPOUNIFORME " +
                           largo + " ]")
                              .c_str())),
              0);
    EXPECT_EQ(t.GetDatos().EsDeNieve(), 1);
    EXPECT_EQ(t.GetDatos().EsJapones(), 1);
    // 40 of the 60 letters are kept, and the result still ends properly, since it is read back as
    // a C string.
    EXPECT_EQ(std::string(t.GetDatos().nombreZona), std::string(40, 'Z'));
    EXPECT_EQ(t.GetDatos().GetUniforme(), N);
    // No mission: a named zone that cannot be looked up is none.
    t.PostInit();
    EXPECT_EQ(t.GetDatos().Zona(), -1);
}

TEST_F(ComporTrajeTest, TextoDelDesgaste) {
    struct Caso {
        const char* texto;
        const char* parametros;
        const char* info; // null: none
    };
    // With 3 units the text shows 3/3, units over limit, and 300, which is the wear of 12 as a
    // percentage of one unit's 4. With 2 units the wear is 8, hence 200.
    const Caso casos[] = {
        {"[ .TIPOTRAJE UNIFORME .NUMUNIDADES 3 ]", nullptr, "\t9993/3      300"},
        {"[ .TIPOTRAJE UNIFORME .NUMUNIDADES 2 ]", nullptr, "\t9992/3      200"},
        {"[ .TIPOTRAJE UNIFORME .NUMUNIDADES 3 .SEGASTA 0 ]", nullptr, nullptr},
        {"[ .TIPOTRAJE TRAJENIEVE ]", nullptr, nullptr},
        // Without a wear per unit there is nothing to show and nothing to divide by.
        {"[ .TIPOTRAJE UNIFORME ]", "( MAXUNIFORMES INT 3 )", nullptr},
        {"[ .TIPOTRAJE UNIFORME ]", "( MAXUNIFORMES INT 3 ) ( MAXRETALESUNIFORME INT -2 )", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.parametros) {
            // Parameters written here stay in force for the following cases, so the cases that
            // rely on the fixture's values must come before those that bring their own.
            ASSERT_TRUE(parametros.Escribe(c.parametros));
        }
        ComporTraje t;
        ASSERT_EQ(t.Init(Nodo(c.texto)), 0);
        t.PostInit();
        // The mark shows whether a refused call leaves the caller's buffer alone.
        char texto[40] = "x";
        EXPECT_EQ(t.GetTextoInfo(texto, sizeof texto), c.info != nullptr);
        if (c.info) {
            EXPECT_STREQ(texto, c.info);
            // Six bytes cannot hold the text: the call must refuse. What it leaves in the short
            // buffer is not checked.
            char corto[6];
            EXPECT_FALSE(t.GetTextoInfo(corto, sizeof corto));
        } else {
            EXPECT_STREQ(texto, "x");
        }
    }
}

TEST_F(ComporTrajeTest, OperacionesDeLaPila) {
    DatosTraje a, b;
    for (int32_t i = 0; i < 8; i++) a.Uniformes()[i] = i;
    a.Unidades() = 8;
    for (int32_t i = 0; i < 4; i++) b.Uniformes()[i] = 20 + i;
    b.Unidades() = 4;
    // The front entry moves behind the last used one: 0 goes to index 7, and index 8 stays empty
    // although the array goes on to ten.
    a.RotaUniformes();
    EXPECT_EQ(a.GetUniforme(), 1);
    EXPECT_EQ(a.Uniformes()[7], 0);
    EXPECT_EQ(a.Uniformes()[8], N);
    // Eight and four keep ten.
    a.JuntaUniformes(b);
    EXPECT_EQ(a.Unidades(), 10);
    EXPECT_EQ(a.Uniformes()[8], 20);
    EXPECT_EQ(a.Uniformes()[9], 21);
    EXPECT_FALSE(a.AddUniforme(30));
    EXPECT_EQ(a.Unidades(), 10);
    // A units word out of range rotates and adds within the ten entries.
    DatosTraje c;
    // A count of 1000 is treated as a full stack, so adding is refused; a count of -5 is treated
    // as an empty one, so the new uniform lands at index 0 and the count becomes 1.
    c.Unidades() = 1000;
    c.RotaUniformes();
    EXPECT_FALSE(c.AddUniforme(3));
    c.Unidades() = -5;
    EXPECT_TRUE(c.AddUniforme(3));
    EXPECT_EQ(c.Unidades(), 1);
    EXPECT_EQ(c.GetUniforme(), 3);
}

TEST_F(ComporTrajeTest, SiguienteYSacaUniforme) {
    struct Caso {
        std::vector<int32_t> entradas;
        bool cambia;
        std::vector<int32_t> despues;
    };
    // The stack rotates until another type reaches the front. From 5 5 7 that takes two turns, 5 7
    // 5 and then 7 5 5; from 5 7 7 it takes one.
    const Caso siguientes[] = {
        {{5, 5, 7}, true, {7, 5, 5}},
        {{5, 7, 7}, true, {7, 7, 5}},
        // A stack of one type turns full circle and stays as it was.
        {{5, 5, 5}, false, {5, 5, 5}},
        {{5}, false, {5}},
    };
    for (const Caso& c : siguientes) {
        DatosTraje d;
        for (size_t i = 0; i < c.entradas.size(); i++) d.Uniformes()[i] = c.entradas[i];
        d.Unidades() = int32_t(c.entradas.size());
        EXPECT_EQ(d.SiguienteUniforme(), c.cambia);
        // Compares just the used entries; the rest of the ten are of no interest here.
        EXPECT_EQ(std::vector<int32_t>(d.Uniformes(), d.Uniformes() + d.NumUsados()), c.despues);
    }
    // Taking one out: rotate once, the last entry leaves.
    DatosTraje d;
    for (int32_t t : {1, 2, 3}) d.Uniformes()[t - 1] = t;
    d.Unidades() = 3;
    // 1 2 3 turns into 2 3 1, and the 1 at the end is taken out. The caller gets what was at the
    // front, and the order of the others is kept.
    EXPECT_EQ(d.SacaUniforme(), 1);
    EXPECT_EQ(d.Unidades(), 2);
    EXPECT_EQ(d.Uniformes()[0], 2);
    EXPECT_EQ(d.Uniformes()[1], 3);
    EXPECT_EQ(d.Uniformes()[2], N);
    EXPECT_EQ(d.SacaUniforme(), 2);
    // The last unit stays.
    EXPECT_EQ(d.SacaUniforme(), N);
    EXPECT_EQ(d.Unidades(), 1);
    EXPECT_EQ(d.GetUniforme(), 3);
}

TEST_F(ComporTrajeTest, ElObjetoEsUnTraje) {
    ComporTraje t;
    ASSERT_EQ(t.Init(Nodo("[ .TIPOTRAJE UNIFORME ]")), 0);
    ASSERT_EQ(t.SetBicho(&dueno), 0);
    EXPECT_EQ(dueno.tipo, uint32_t(TPB_TRAJEGENERICO));
    // The owner points straight into the behaviour's record, so the link must be undone before the
    // behaviour goes away.
    EXPECT_EQ(dueno.datosTipo, &t.GetDatos());
    EXPECT_EQ(dueno.flagsExtra & 0x40000u, 0x40000u);
    EXPECT_EQ(t.GetDatos().GetObjetoTraje(), &dueno);
    // The stacking rules read the record's words.
    EXPECT_EQ(dueno.datosTipo->palabras[0], 4);
    Bicho otro{"OTRO"};
    // A behaviour that already has an owner refuses a second one, and must do so before touching
    // it: the refused entity keeps its null record and clear flags.
    EXPECT_EQ(t.SetBicho(&otro), 1);
    EXPECT_EQ(otro.datosTipo, nullptr);
    EXPECT_EQ(otro.flagsExtra, 0u);
    t.QuitaBicho();
    EXPECT_EQ(t.GetBicho(), nullptr);
    EXPECT_EQ(dueno.datosTipo, nullptr);
}

TEST_F(ComporTrajeTest, BloqueGuardado) {
    ComporTraje a;
    ASSERT_EQ(a.Init(Nodo("[ .TIPOTRAJE UNIFORME .RANGO RANGO_CABO .ESDENIEVE 1 .TIPOUNIFORME UNIFORME_CABO "
                          ".NUMUNIDADES 2 ]")),
              0);
    a.PostInit();
    ASSERT_EQ(a.SetBicho(&dueno), 0);
    const auto bytes = GrabaTraje(a);
    // The active byte, the owner, 32 bytes, the object (the same name), the ten entries.
    ASSERT_GT(bytes.size(), 73u);
    // 1 active byte + 32 bytes of words + 10 entries of 4 bytes = 73. What remains is the same
    // name reference twice, so half of it is the length of one.
    const size_t ref = (bytes.size() - 73) / 2;
    // The division rounds down, so this catches an odd remainder that would shift the offsets
    // below.
    ASSERT_EQ(bytes.size(), 73 + 2 * ref);
    const std::vector<uint8_t> bloque(bytes.begin() + 1 + ptrdiff_t(ref), bytes.begin() + 33 + ptrdiff_t(ref));
    // Eight little-endian words. In order they hold type 4, rank 2, snow 1, zone -1, wear 8 (2
    // units * 4), wear per unit 4, units 2, and a zero.
    EXPECT_EQ(bloque, (std::vector<uint8_t>{4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff,
                                            8, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 0,    0,    0,    0}));
    ComporTraje inactivo;
    // Without Init the block is a single zero byte, with no owner and no record behind it.
    EXPECT_EQ(GrabaTraje(inactivo), std::vector<uint8_t>{0});

    // A load types its owner again and saves the same bytes.
    a.QuitaBicho();
    // Cleared by hand, so the type found after the load can only have been set by the load.
    dueno.tipo = 0;
    ComporTraje b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.GetBicho(), &dueno);
    EXPECT_EQ(dueno.tipo, uint32_t(TPB_TRAJEGENERICO));
    EXPECT_EQ(dueno.datosTipo, &b.GetDatos());
    EXPECT_EQ(b.GetDatos().GetObjetoTraje(), &dueno);
    EXPECT_EQ(b.GetDatos().Desgaste(), 8);
    EXPECT_EQ(b.GetDatos().Uniformes()[1], GetIdUniforme("UNIFORME_CABO"));
    EXPECT_EQ(GrabaTraje(b), bytes);
    b.QuitaBicho();

    // Units beyond the ten entries, or a cut block: the load fails inactive with a clean record.
    for (int32_t unidades : {11, -1}) {
        std::vector<uint8_t> malo = bytes;
        // Units are the seventh word of the block, so they start 6 * 4 = 24 bytes into it, after
        // the active byte and the owner's reference.
        const size_t p = 1 + ref + 24;
        // Written byte by byte, lowest first, to match the stream. The cast to unsigned gives the
        // shift of -1 a defined result.
        for (int k = 0; k < 4; k++) malo[p + size_t(k)] = uint8_t(uint32_t(unidades) >> (8 * k));
        ComporTraje c;
        auto rc = Lector(malo);
        EXPECT_EQ(c.Serializa(0, rc.get()), 1) << unidades;
        EXPECT_FALSE(c.IsActivo());
        EXPECT_EQ(c.GetDatos().Unidades(), 1);
        c.QuitaBicho();
    }
    // Three bytes short, so the cut falls inside the last uniform entry, after everything else has
    // been read.
    const std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 3);
    ComporTraje d;
    auto rd = Lector(corto);
    EXPECT_EQ(d.Serializa(0, rd.get()), 1);
    EXPECT_FALSE(d.IsActivo());
    d.QuitaBicho();
    dueno.datosTipo = nullptr;
}

TEST_F(ComporTrajeTest, DesgastePorTick) {
    struct Caso {
        const char* texto;
        int32_t ticks;
        int32_t desgaste, unidades;
        bool gastado;
    };
    // Units follow the wear: from 12, four ticks leave 8, which still covers 3 units; the fifth
    // leaves 7 and drops one. At 0 the costume is worn out, but its count stays at 1.
    const Caso casos[] = {
        // 3 units of 4: a unit is lost below 8 and below 4; the last tick wears it out.
        {"[ .TIPOTRAJE UNIFORME .NUMUNIDADES 3 ]", 4, 8, 3, false},
        {"[ .TIPOTRAJE UNIFORME .NUMUNIDADES 3 ]", 5, 7, 2, false},
        {"[ .TIPOTRAJE UNIFORME .NUMUNIDADES 3 ]", 9, 3, 1, false},
        {"[ .TIPOTRAJE UNIFORME .NUMUNIDADES 3 ]", 12, 0, 1, true},
        {"[ .TIPOTRAJE TRAJENIEVE ]", 4, 0, 1, true},
        // Kinds that do not wear, and a uniform that never wears out.
        {"[ .TIPOTRAJE TRAJEBUZO ]", 10, 4, 1, false},
        {"[ .TIPOTRAJE VESTIDORAVEVUR ]", 10, 4, 1, false},
        {"[ .TIPOTRAJE UNIFORME .SEGASTA 0 ]", 10, -1, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.texto << " " << c.ticks);
        ComporTraje t;
        ASSERT_EQ(t.Init(Nodo(c.texto)), 0);
        t.PostInit();
        bool gastado = false;
        // Keeps the answer of the last tick, so a costume that wears out on exactly that tick is
        // told from one that is still good.
        for (int32_t i = 0; i < c.ticks; i++) gastado = t.GetDatos().Gasta();
        EXPECT_EQ(gastado, c.gastado);
        EXPECT_EQ(t.GetDatos().Desgaste(), c.desgaste);
        EXPECT_EQ(t.GetDatos().Unidades(), c.unidades);
    }
    // Without a wear per unit nothing wears and nothing is divided.
    ASSERT_TRUE(parametros.Escribe("( MAXUNIFORMES INT 3 )"));
    ComporTraje t;
    ASSERT_EQ(t.Init(Nodo("[ .TIPOTRAJE UNIFORME .NUMUNIDADES 2 ]")), 0);
    // Set by hand to a positive value, so a point taken off by mistake would show. With no wear
    // per unit the record must stay as it is.
    t.GetDatos().Desgaste() = 5;
    EXPECT_FALSE(t.GetDatos().Gasta());
    EXPECT_EQ(t.GetDatos().Desgaste(), 5);
}
