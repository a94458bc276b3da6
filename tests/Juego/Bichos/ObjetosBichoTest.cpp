// Item questions and stacking rules against the global parameters' limits, and firing zones.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mision/LimitesInventario.h"
#include "comun/ParametrosPrueba.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Global parameters with the limits the cases use, read from a file as the game does.
class Apilado : public ::testing::Test {
protected:
    void SetUp() override {
        // A mission loaded by an earlier test leaves its limits cached; these cases read their own.
        OlvidaLimitesInventario();
        // Asserted because the sums in the cases depend on these numbers. A fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(
            parametros.Escribe("( MAXPISTOLASFUSIONABLES INT 5 ) ( MAXMUNICIONPISTOLA INT 25 )"
                               " ( MAXUNIFORMES INT 4 ) ( MINRETALESUNIFORME INT 2 ) ( MAXRETALESUNIFORME INT 6 )"
                               " ( MAXJERINGUILLAS INT 9 ) ( MAXAMPOLLAS INT 3 )"));
    }
    // An item of the type whose first data words are given.
    Bicho* Objeto(uint32_t tipo, std::initializer_list<std::pair<int, int32_t>> palabras) {
        // The fixture owns both the item and its data, so the returned pointer is valid until the
        // test ends and must not be deleted.
        objetos.push_back(std::make_unique<Bicho>("OBJ"));
        Bicho* b = objetos.back().get();
        b->tipo = tipo;
        b->datosTipo = &datos.emplace_back();
        for (auto [i, v] : palabras) b->datosTipo->palabras[i] = v;
        return b;
    }

    ParametrosPrueba parametros;
    // Items keep pointers to these elements. A deque does not move its elements when it grows at
    // the end, whereas a vector could and would leave datosTipo dangling.
    std::deque<DatosEspecificos> datos;
    std::deque<std::unique_ptr<Bicho>> objetos;
};

} // namespace

TEST_F(Apilado, DosPistolasSoloSeJuntanDentroDelLimite) {
    // Confirms that the file was really read: the fallback passed is 0, so 25 can only come from
    // the parameters.
    ASSERT_EQ(g_ParametrosGlobales->GetParametroInt("MAXMUNICIONPISTOLA", 0), 25);
    // In a pistol, word 0 is the number of pistols and word 1 the rounds. Joining a and b gives 2
    // pistols and 20 rounds, within the limits of 5 and 25.
    Bicho* a = Objeto(TPB_PISTOLA, {{0, 1}, {1, 10}});
    Bicho* b = Objeto(TPB_PISTOLA, {{0, 1}, {1, 10}});
    Bicho* c = Objeto(TPB_PISTOLA, {{0, 1}, {1, 16}});
    Bicho* ilimitada = Objeto(TPB_PISTOLA, {{0, 1}, {1, MUNICION_ILIMITADA}});
    EXPECT_TRUE(PuedeJuntarObjetos(a, b));
    EXPECT_TRUE(PuedenJuntarse(a, b));
    EXPECT_FALSE(PuedeJuntarObjetos(a, c)); // 26 rounds
    EXPECT_FALSE(PuedeJuntarObjetos(a, a));
    EXPECT_FALSE(PuedeJuntarObjetos(a, ilimitada));
    EXPECT_FALSE(PuedeJuntarObjetos(ilimitada, a));
    EXPECT_FALSE(EsObjetoApilable(ilimitada));
    EXPECT_TRUE(EsObjetoApilable(a));
    EXPECT_TRUE(IsDivisible(a));
    EXPECT_FALSE(IsDivisible(Objeto(TPB_PISTOLA, {{1, 1}})));
    // The stack count limit holds too.
    Bicho* cinco = Objeto(TPB_PISTOLA, {{0, 5}, {1, 1}});
    EXPECT_FALSE(PuedeJuntarObjetos(a, cinco));
}

TEST_F(Apilado, CargadoresYArmas) {
    Bicho* pistola = Objeto(TPB_PISTOLA, {{0, 1}, {1, 10}});
    // In a magazine, word 0 holds the rounds, word 1 the number of magazines and word 2 the weapon
    // kind, which must match for rounds to move.
    Bicho* cargador = Objeto(TPB_CARGADOR, {{0, 15}, {1, 1}, {2, 1}});
    Bicho* otro = Objeto(TPB_CARGADOR, {{0, 10}, {1, 1}, {2, 1}});
    Bicho* deRifle = Objeto(TPB_CARGADOR, {{0, 5}, {1, 1}, {2, 3}});
    EXPECT_TRUE(PuedeJuntarObjetos(pistola, cargador)); // 25
    EXPECT_TRUE(PuedeJuntarObjetos(cargador, otro));    // 25 rounds, the limit
    EXPECT_FALSE(PuedeJuntarObjetos(cargador, cargador));
    // The rounds would fit, 10 + 5 = 15, so the refusal comes from the weapon kind.
    EXPECT_FALSE(PuedeJuntarObjetos(pistola, deRifle));
    EXPECT_TRUE(PuedeJuntarObjetos(cargador, pistola));
    EXPECT_EQ(GetMunicionObjeto(cargador), 15);
    EXPECT_EQ(GetCantidadObjeto(cargador), 1);
    // Adds the magazine's 15 rounds to the pistol's 10 but leaves the magazine as it was. A caller
    // has to dispose of the magazine itself, or the rounds exist twice.
    AddMunicionDeCargador(pistola, cargador);
    EXPECT_EQ(GetMunicion(pistola), 25);
    EXPECT_EQ(GetMunicionObjeto(cargador), 15);
    AddMunicionDeCargador(pistola, deRifle);
    EXPECT_EQ(GetMunicion(pistola), 25);
    // Unlike the call on a pistol, this one empties the source: 15 + 10 = 25 rounds and 1 + 1 = 2
    // magazines end up in the first, and 0 rounds in the second.
    JuntaCargadores(cargador, otro);
    EXPECT_EQ(GetMunicionObjeto(cargador), 25);
    EXPECT_EQ(GetCantidadObjeto(cargador), 2);
    EXPECT_EQ(GetMunicionObjeto(otro), 0);
    // With another weapon kind nothing moves, so the rifle magazine keeps its 5 rounds.
    JuntaCargadores(cargador, deRifle);
    EXPECT_EQ(GetMunicionObjeto(deRifle), 5);
}

TEST_F(Apilado, TraposDeOtraClaveEntranEnUnUniformePeroNoAlReves) {
    // Uniform: sub-kind 4, key 1, 3 pieces, 1 uniform. Rags: 2 pieces, key 2.
    Bicho* uniforme = Objeto(TPB_TRAJEGENERICO, {{0, 4}, {1, 1}, {4, 3}, {6, 1}});
    Bicho* trapos = Objeto(TPB_TRAPOS, {{0, 2}, {1, 2}});
    Bicho* muchos = Objeto(TPB_TRAPOS, {{0, 4}, {1, 1}});
    // The order of the arguments matters. With the uniform first, 3 + 2 = 5 pieces is within 6 and
    // the differing keys are accepted; with the rags first, the keys must match.
    EXPECT_TRUE(PuedeJuntarObjetos(uniforme, trapos));
    EXPECT_FALSE(PuedeJuntarObjetos(trapos, uniforme));
    EXPECT_FALSE(PuedeJuntarObjetos(uniforme, muchos)); // 7 > 6
    EXPECT_FALSE(PuedeJuntarObjetos(muchos, uniforme));
    Bicho* mismaClave = Objeto(TPB_TRAPOS, {{0, 3}, {1, 1}});
    // Rags may come first here because both keys are 1, and 3 + 3 = 6 pieces just reaches the
    // limit.
    EXPECT_TRUE(PuedeJuntarObjetos(mismaClave, uniforme));
    Bicho* otroUniforme = Objeto(TPB_TRAJEGENERICO, {{0, 4}, {1, 1}, {6, 3}});
    Bicho* deOtraClave = Objeto(TPB_TRAJEGENERICO, {{0, 4}, {1, 2}, {6, 1}});
    EXPECT_TRUE(PuedeJuntarObjetos(uniforme, otroUniforme)); // 4 uniforms
    // Only 2 uniforms would result, well within 4, so it is the key that refuses. The tolerance
    // shown to rags does not extend to a second uniform.
    EXPECT_FALSE(PuedeJuntarObjetos(uniforme, deOtraClave));
    EXPECT_TRUE(IsDivisible(uniforme)); // 3 pieces > 2 x 1
    // Word 6 holds 5, but it is read as a count only for sub-kind 4. For sub-kind 3 the quantity
    // is 0 and nothing can be joined.
    Bicho* sub3 = Objeto(TPB_TRAJEGENERICO, {{0, 3}, {6, 5}});
    EXPECT_EQ(GetCantidadObjeto(sub3), 0);
    EXPECT_FALSE(PuedeJuntarObjetos(sub3, trapos));
    EXPECT_FALSE(EsObjetoApilable(sub3));
}

TEST_F(Apilado, JeringuillaCuentaLaAmpollaPorTres) {
    Bicho* jeringuilla = Objeto(TPB_JERINGUILLA, {{0, 2}});
    Bicho* ampolla = Objeto(TPB_AMPOLLA, {{0, 2}, {1, 6}});
    EXPECT_TRUE(PuedeJuntarObjetos(jeringuilla, ampolla)); // 2 + 3 x 2 = 8
    EXPECT_TRUE(PuedeJuntarObjetos(ampolla, jeringuilla));
    EXPECT_FALSE(PuedeJuntarObjetos(jeringuilla, Objeto(TPB_AMPOLLA, {{0, 3}}))); // 11
    // Between ampoules the plain sum counts, without the factor of three: 2 + 1 = 3 meets the
    // limit, 2 + 2 = 4 passes it.
    EXPECT_TRUE(PuedeJuntarObjetos(ampolla, Objeto(TPB_AMPOLLA, {{0, 1}})));
    EXPECT_FALSE(PuedeJuntarObjetos(ampolla, Objeto(TPB_AMPOLLA, {{0, 2}})));
}

TEST_F(Apilado, CantidadesPorTipo) {
    struct Caso {
        uint32_t tipo;
        // Index of the data word that holds the quantity for this type. It differs from type to
        // type, so reading the wrong word gives a wrong count and not an error.
        int palabra;
        bool apilable;
    };
    const Caso casos[] = {
        {TPB_BOTIQUIN, 0, true}, {TPB_GRANADA, 0, true},     {TPB_TABACO, 1, true},         {TPB_CARGADOR, 1, true},
        {TPB_MINA, 2, true},     {TPB_LATA_COMIDA, 0, true}, {TPB_ESCALA_SABANA, 45, true}, {TPB_SOLDADO, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // The soldier gets a 7 in word 0 like the others, which shows that the type decides: a
        // type that does not stack has quantity 0 whatever its words hold.
        Bicho* b = Objeto(c.tipo, {{c.palabra, 7}});
        EXPECT_EQ(GetCantidadObjeto(b), c.apilable ? 7 : 0);
        EXPECT_EQ(EsObjetoApilable(b), c.apilable);
    }
    EXPECT_EQ(GetCantidadObjeto(nullptr), 0);
    EXPECT_FALSE(PuedeJuntarObjetos(nullptr, nullptr));
}

TEST_F(Apilado, FindObjetoJuntableMiraTambienLasEntradasOcultas) {
    Bicho portador{"P"};
    ContenidoBicho mochila;
    mochila.Init(&portador);
    portador.contenido = &mochila;
    Bicho* a = Objeto(TPB_PISTOLA, {{0, 1}, {1, 3}});
    Bicho* b = Objeto(TPB_PISTOLA, {{0, 1}, {1, 4}});
    mochila.Add(b);
    mochila.SetOculto(b, true);
    EXPECT_EQ(FindObjetoJuntable(&portador, a), b);
    // Changing the held pistol in place is enough to alter the answer, as the search reads the
    // item's current words.
    b->datosTipo->palabras[1] = MUNICION_ILIMITADA;
    EXPECT_EQ(FindObjetoJuntable(&portador, a), nullptr);
    // The contents object is declared after its holder and so is destroyed first. The pointer is
    // cleared to keep the holder from reaching a dead object.
    portador.contenido = nullptr;
}

TEST(ZonaBicho, UnaZonaGuardadaAlRevesRechazaLoQueContieneElSectorInvertido) {
    Bicho dueno{"CANION"};
    ZonaBicho z;
    const float apice[3] = {0, 0, 0};
    // From 90 to 0 degrees turns clockwise: the swapped sector (0 to 90) is stored reversed.
    z.Init(apice, 0x40000000u, 0u);
    ASSERT_TRUE(z.IsActiva());
    ASSERT_TRUE(z.IsInvertida());
    // As seen from the apex, the three points lie at 45, 225 and 135 degrees. Only the first falls
    // within 0 to 90, so the reversed zone turns down that one and takes the other two.
    const float dentro[3] = {1, 1, 0}, fuera[3] = {-1, -1, 0}, lado[3] = {-1, 1, 0};
    EXPECT_FALSE(z.ContienePunto(&dueno, dentro));
    EXPECT_TRUE(z.ContienePunto(&dueno, fuera));
    EXPECT_TRUE(z.ContienePunto(&dueno, lado));
    EXPECT_FALSE(z.ContienePunto(&dueno, nullptr));
    // A full turn spans the 32 bits, so 0x20000000 is 45 degrees and 0xA0000000 is 225. The
    // answers must agree with those for the points in the same directions.
    EXPECT_FALSE(z.ContieneAngulo(0x20000000u));
    EXPECT_TRUE(z.ContieneAngulo(0xA0000000u));

    ZonaBicho recta;
    // The same two limits in the other order turn counterclockwise from 0 to 90, so nothing is
    // swapped and the answers are the opposite of those above.
    recta.Init(apice, 0u, 0x40000000u);
    EXPECT_FALSE(recta.IsInvertida());
    EXPECT_TRUE(recta.ContienePunto(&dueno, dentro));
    EXPECT_FALSE(recta.ContienePunto(&dueno, fuera));

    // A zone that was never given limits restricts nothing: it accepts the point that the straight
    // zone refused.
    ZonaBicho libre;
    EXPECT_TRUE(libre.ContienePunto(&dueno, fuera));
    EXPECT_TRUE(libre.ContieneAngulo(123));
}
