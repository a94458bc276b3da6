// The death tables: kinds of death, animations, sound series and codes, uniforms, remains and the
// starting life with missing parameters.
#include "Juego/UtilesCompor/TablasMuerte.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "utils/GestorFicheros.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the lookups that turn a death or a wound into a kind, an animation, a sound code, a
// uniform percentage and a set of remains, and the sum that gives a starting life. Most tests run
// a table of inputs and expected results with no world set up. Sound codes are compared as four
// characters packed with the first in the high byte, so "BUJ1" is 0x42554A31. The sound series
// keep a position between calls, so their test resets them first. The starting life reads global
// parameters, so its fixture installs a small file and puts the old globals back.
int32_t CodigoMuerte(const char* c) {
    return int32_t(uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
                   uint32_t(uint8_t(c[3])));
}

TEST(TablasMuerte, TipoDeMuertePorImpactoYEstadoFisico) {
    struct Caso {
        int32_t impacto, estado;
        bool agua, dentro;
        // Needs 64 bits: one of the rows sets bit 33.
        uint64_t mascara;
        int32_t tipo;
        // Expected true just in the two rows where physical state 3 decides the kind. Impact 3
        // with that same state gives kind 1 and leaves it false.
        bool sinVida;
    };
    // A known impact wins over the physical state, and an unknown one such as 99 falls through to
    // it. Impact 11 also looks at the surroundings: 23 in deep water; otherwise, when inside
    // something, 10 with state 5 and 9 with state 0; and 20 in the open. With state 1 the mask
    // decides: bit 19 or 33 gives 18, bit 27 gives 19, and no bit gives 0.
    const Caso casos[] = {
        {3, 3, false, false, 0, 1, false},           {8, 0, false, false, 0, 12, false},
        {9, 0, false, false, 0, 12, false},          {13, 3, false, false, 0, 13, false},
        {14, 0, false, false, 0, 17, false},         {22, 0, false, false, 0, 22, false},
        {24, 0, false, false, 0, 23, false},         {11, 5, true, true, 0, 23, false},
        {11, 5, false, true, 0, 10, false},          {11, 0, false, true, 0, 9, false},
        {11, 0, false, false, 0, 20, false},         {0, 2, false, false, 0, 4, false},
        {0, 41, false, false, 0, 4, false},          {0, 3, false, false, 0, 5, true},
        {99, 3, false, false, 0, 5, true},           {0, 6, false, false, 0, 11, false},
        {0, 33, false, false, 0, 9, false},          {0, 8, false, false, 0, 7, false},
        {0, 9, false, false, 0, 8, false},           {0, 20, false, false, 0, 3, false},
        {0, 22, false, false, 0, 6, false},          {0, 36, false, false, 0, 2, false},
        {0, 42, false, false, 0, 21, false},         {0, 1, false, false, 1ull << 19, 18, false},
        {0, 1, false, false, 1ull << 33, 18, false}, {0, 1, false, false, 1ull << 27, 19, false},
        {0, 1, false, false, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.impacto << " " << c.estado);
        SituacionMuerte s;
        s.estadoFisico = c.estado, s.aguaProfunda = c.agua, s.dentroDe = c.dentro, s.mascara = c.mascara;
        bool sinVida = false;
        EXPECT_EQ(GetTipoMuerte(c.impacto, s, &sinVida), c.tipo);
        EXPECT_EQ(sinVida, c.sinVida);
    }
}

TEST(TablasMuerte, AnimacionesPorTipo) {
    EXPECT_EQ(GetAnimHerido(0), kAnimPostura);
    EXPECT_EQ(GetAnimHerido(7), FindIdAnimacion("HERIDO"));
    EXPECT_EQ(GetAnimHerido(17), FindIdAnimacion("BUCEANDO_HERIDO"));
    // Kinds with no wounded animation and negative kinds both give -1, so callers must check
    // before playing the result.
    EXPECT_EQ(GetAnimHerido(9), -1);
    EXPECT_EQ(GetAnimHerido(-4), -1);
    EXPECT_EQ(GetAnimMorir(13, 0), FindIdAnimacion("MUERTO"));
    // The second argument picks the variant: for kind 13, 0 gives the plain death and 1 the tied
    // one.
    EXPECT_EQ(GetAnimMorir(13, 1), FindIdAnimacion("ATADO_MORIR"));
    EXPECT_EQ(GetAnimMorir(5, 2), FindIdAnimacion("ATONTADO_MORIR"));
    EXPECT_EQ(GetAnimMorir(23, 0), FindIdAnimacion("MORIR_BUCEANDO"));
    EXPECT_EQ(GetAnimMorir(12, 0), -1);
    // For kind 9 the last argument alone chooses between the swimming corpse and the ordinary one.
    EXPECT_EQ(GetAnimMuerto(9, 0, true), FindIdAnimacion("MORIR_NADANDO_QUIETO"));
    EXPECT_EQ(GetAnimMuerto(9, 0, false), FindIdAnimacion("MUERTO_QUIETO"));
    EXPECT_EQ(GetAnimMuerto(13, 0, false), kAnimPostura);
    EXPECT_EQ(GetAnimMuerto(13, 2, false), FindIdAnimacion("ATONTADO_MORIR_QUIETO"));
    EXPECT_EQ(GetAnimMuerto(14, 0, false), kAnimSinCambio);
    EXPECT_EQ(GetAnimExplosionQuieto(FindIdAnimacion("EXPLOSION_2")), FindIdAnimacion("EXPLOSION_2_QUIETO"));
    EXPECT_EQ(GetAnimExplosionQuieto(FindIdAnimacion("MUERTO")), -1);
    EXPECT_EQ(GetAnimExplosionQuieto(-1), -1);
}

TEST(TablasMuerte, SeriesYCodigosDeSonido) {
    // The positions outlive a call, so without this the first code would depend on which tests ran
    // before.
    ReiniciaSeriesSonido();
    // Two drownings in a row: BUJ1 then BUJ2.
    EXPECT_EQ(CodigoSonidoMuerte(nullptr, 0, 11), CodigoMuerte("BUJ1"));
    // Kinds 11 and 23 draw from one series, which is why a different kind still gets the second
    // code. Neither needs a creature.
    EXPECT_EQ(CodigoSonidoMuerte(nullptr, 0, 23), CodigoMuerte("BUJ2"));
    // A series wraps at its count.
    EXPECT_EQ(SiguienteSonidoSerie(3), CodigoMuerte("AL11"));
    EXPECT_EQ(SiguienteSonidoSerie(3), CodigoMuerte("AL14"));
    EXPECT_EQ(SiguienteSonidoSerie(3), CodigoMuerte("AL11"));
    // An index outside the series gives 0, the same value as a silent death.
    EXPECT_EQ(SiguienteSonidoSerie(5), 0);
    EXPECT_EQ(SiguienteSonidoSerie(-1), 0);

    Bicho soldado("SOLDADO");
    soldado.tipo = TPB_SOLDADO;
    EXPECT_EQ(CodigoSonidoHerido(&soldado, 0), CodigoMuerte("HERI"));
    EXPECT_EQ(CodigoSonidoMuerte(&soldado, 0, 0), CodigoMuerte("MUE1"));
    // The type stays the same; this flag alone switches both the wounded and the death codes.
    soldado.hablaJP = 1;
    EXPECT_EQ(CodigoSonidoHerido(&soldado, 0), CodigoMuerte("JP14"));
    EXPECT_EQ(CodigoSonidoMuerte(&soldado, 0, 0), CodigoMuerte("JP11"));
    // A knife or fire death is silent whoever dies.
    EXPECT_EQ(CodigoSonidoMuerte(&soldado, 0, 1), 0);
    EXPECT_EQ(CodigoSonidoMuerte(&soldado, 0, 13), 0);
    Bicho otro("PERRO");
    // With no type set, the mask chooses the voice: bit 22 gives a code and bit 26 gives silence.
    EXPECT_EQ(CodigoSonidoHerido(&otro, 1ull << 22), CodigoMuerte("PER1"));
    EXPECT_EQ(CodigoSonidoHerido(&otro, 1ull << 26), 0);
    EXPECT_EQ(CodigoSonidoMuerte(&otro, 1ull << 26, 0), 0);
    otro.tipo = TPB_PINGUINO;
    EXPECT_EQ(CodigoSonidoHerido(&otro, 0), CodigoMuerte("PNGN"));
}

TEST(TablasMuerte, TrajeYRestos) {
    struct Caso {
        int32_t impacto, porcentaje;
    };
    // 24 is the last impact with a percentage; 25 and -1 check that values past either end give 0.
    const Caso casos[] = {{0, 90}, {7, 5}, {8, 5}, {13, 5}, {14, 25}, {24, 100}, {25, 0}, {-1, 0}};
    for (const Caso& c : casos) EXPECT_EQ(PorcentajeTrajeImpacto(c.impacto), c.porcentaje) << c.impacto;

    EXPECT_EQ(GetConjuntoRestos(true, 11, 0, false), nullptr);
    EXPECT_EQ(GetConjuntoRestos(false, 0, 0, false), nullptr);
    EXPECT_EQ(GetConjuntoRestos(false, 12, 13, false), nullptr);
    EXPECT_STREQ(GetConjuntoRestos(false, 3, 0, false), "SACO.ANI");
    EXPECT_STREQ(GetConjuntoRestos(false, 3, 13, true), "SACOQUEMADO.ANI");
    EXPECT_STREQ(GetConjuntoRestos(false, 3, 7, true), "SACODESNUDO.ANI");
}

// Swaps three globals for its own objects and puts the earlier ones back, so other tests in the
// process are not affected.
class VidaInicial : public ::testing::Test {
protected:
    void SetUp() override {
        parser.Init();
        // Saved before the first assertion, so TearDown restores the right pointers even when
        // SetUp stops early.
        anteriorParser = g_ParserMsb, anteriorGestor = g_GestorFicheros, anteriorParametros = g_ParametrosGlobales;
        g_ParserMsb = &parser;
        ASSERT_EQ(gestor.SetDirectorio((dir.Ruta() + "/").c_str()), 0);
        g_GestorFicheros = &gestor;
        ASSERT_TRUE(EscribeFichero(dir / "DATA/PARGLOBAL.DAT",
                                   "[ .DATOS_POR_NOMBRE ( ( MULTIPLO_VIDA_ALEMANES_DIFICIL INT 3 )"
                                   " ( MULTIPLO_VIDA_ALIADOS_FACIL INT 2 ) ( QUIERO_CADAVERES INT 0 ) ) ]"));
        // Takes no arguments, so the parser, the file manager and the file itself must be in place
        // by now.
        ASSERT_EQ(parametros.Reload(), 0);
        g_ParametrosGlobales = &parametros;
    }
    void TearDown() override {
        g_ParametrosGlobales = anteriorParametros, g_ParserMsb = anteriorParser, g_GestorFicheros = anteriorGestor;
        parser.Free();
    }

    DirTemporal dir;
    GestorFicheros gestor;
    ParserMsb parser;
    ParametrosGlobales parametros;
    ParametrosGlobales* anteriorParametros = nullptr;
    ParserMsb* anteriorParser = nullptr;
    GestorFicheros* anteriorGestor = nullptr;
};

TEST_F(VidaInicial, MultiplicadorPorBandoYDificultadYParametrosQueFaltan) {
    struct Caso {
        int32_t datos, fila, bando, dificultad, vida;
    };
    // The first value is used unless it is exactly 0, when the second takes its place; a result of
    // 0 or less becomes 100. So {0, 70} for the allies at difficulty 0 gives 70 * 2 = 140, but
    // {-5, 70} for the Germans at 2 gives 100 * 3 = 300, not 210. A neutral side or an unknown
    // difficulty multiplies by 1, and a product too large for 32 bits stops at INT32_MAX.
    const Caso casos[] = {
        {50, 0, BANDO_ALEMAN, 2, 150}, {0, 0, BANDO_ALEMAN, 2, 300}, // a life of 0 gives 100
        {0, 70, BANDO_ALIADO, 0, 140}, {0, 0, BANDO_ALIADO, 0, 200}, {-5, 70, BANDO_ALEMAN, 2, 300},
        {50, 0, BANDO_ALEMAN, 1, 50}, // missing from the file: 1
        {50, 0, BANDO_NEUTRAL, 2, 50}, {50, 0, BANDO_ALEMAN, 7, 50}, {INT32_MAX, 0, BANDO_ALEMAN, 2, INT32_MAX},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.datos << " " << c.bando << " " << c.dificultad);
        EXPECT_EQ(CalculaVidaInicial(c.datos, c.fila, c.bando, c.dificultad), c.vida);
    }
    EXPECT_FALSE(GetQuieroCadaveres());
    // With no parameters at all, corpses default to wanted and the multiplier to 1, so the 50 that
    // gave 150 above stays 50. TearDown sets this global again.
    g_ParametrosGlobales = nullptr;
    EXPECT_TRUE(GetQuieroCadaveres());
    EXPECT_EQ(CalculaVidaInicial(50, 0, BANDO_ALEMAN, 2), 50);
}

} // namespace
