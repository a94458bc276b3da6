// Type, icon and grid-set look-ups, and the animator forwarders of an entity without animator.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"

#include <gtest/gtest.h>

#include <cstring>

// The code 130 means not found. It lies apart from 128 and 129, which have no name either, so a
// failed search cannot be mistaken for a named code.
TEST(TablasBicho, TiposPorNombreSinCasoYNombresPorCodigo) {
    struct Caso {
        const char* nombre;
        uint32_t codigo;
    };
    // The search ignores case but wants the whole name: "TPB_" without the rest and "SOLDADO"
    // without its prefix both give 130.
    const Caso casos[] = {
        {"tpb_soldado", 30}, {"TPB_NULO", 0}, {"TPB_ASCENSOR_INTERESCENARIOS", 127},
        {"Tpb_Chusma", 28},  {"TPB_", 130},   {"SOLDADO", 130},
        {"", 130},           {nullptr, 130},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "(null)");
        EXPECT_EQ(FindTipoBichoNombre(c.nombre), c.codigo);
    }
    EXPECT_STREQ(NombreTipoBicho(30), "TPB_SOLDADO");
    EXPECT_STREQ(NombreTipoBicho(127), "TPB_ASCENSOR_INTERESCENARIOS");
    // Named codes end at 127; asking for the name of a later one gives null, so callers must check
    // before using the text.
    EXPECT_EQ(NombreTipoBicho(128), nullptr);
    EXPECT_EQ(NombreTipoBicho(129), nullptr);
    // Every name finds its own code.
    for (uint32_t i = 0; i < 128; i++) EXPECT_EQ(FindTipoBichoNombre(NombreTipoBicho(i)), i) << i;
}

// For icons 112 is both the answer for an unknown name and one past the last named icon, so the
// names run from 0 to 111.
TEST(TablasBicho, IconosGraficosYCompaneros) {
    EXPECT_EQ(FindIconoCuad("cbomba"), 1u);
    EXPECT_EQ(FindIconoCuad("CMORADO"), 111u);
    EXPECT_EQ(FindIconoCuad("CNADA"), 112u);
    EXPECT_EQ(FindIconoCuad(nullptr), 112u);
    EXPECT_STREQ(NombreIconoCuad(0), "CSENUELO");
    EXPECT_EQ(NombreIconoCuad(112), nullptr);
    // The round trip also proves the names distinct: if two icons shared a name, the search would
    // return the same index for both and one of them would fail.
    for (uint32_t i = 0; i < 112; i++) EXPECT_EQ(FindIconoCuad(NombreIconoCuad(i)), i) << i;

    struct Caso {
        uint32_t icono, companero;
    };
    // Each pair is an icon and its companion. Several icons may share one, as 16, 42, 44 and 104
    // share 99, and 112 stands for no companion, including when the icon asked for is 112 itself.
    const Caso companeros[] = {{7, 51},  {4, 53},  {11, 49},  {74, 54},  {61, 50},  {71, 52}, {16, 99},
                               {42, 99}, {44, 99}, {104, 99}, {43, 112}, {10, 112}, {0, 112}, {112, 112}};
    for (const Caso& c : companeros) EXPECT_EQ(GetIconoCuadTipo(c.icono), c.companero) << c.icono;

    // Row 4 is also called CUADRIC, as checked below, so the search returns the first of the two
    // rows. A round trip over the indices, as done for types and icons, would therefore fail here.
    EXPECT_EQ(FindGraficoCuad("cuadric"), 0u);
    EXPECT_EQ(FindGraficoCuad("CUADPERR"), 1u);
    // CUADFUSIL gives 5, the not-found value, which is also the first index past the table.
    EXPECT_EQ(FindGraficoCuad("CUADFUSIL"), 5u); // extras are not main names
    EXPECT_STREQ(NombreGraficoCuad(4), "CUADRIC");
    // Each row has a main name and an extra one; the search above looks at main names, while
    // GetGraficoCuad returns the extra.
    EXPECT_STREQ(GetGraficoCuad(4), "CUADBAZOOKA");
    EXPECT_STREQ(GetGraficoCuad(1), "");
    EXPECT_EQ(NombreGraficoCuad(5), nullptr);
    EXPECT_EQ(GetGraficoCuad(5), nullptr);
}

// An entity may exist with neither a 3D nor a 2D animator, so each forwarder has to answer with a
// fixed value or do nothing instead of following a null pointer.
TEST(TablasBicho, ReenviosSinAnimadorDanSuValorYNoCambianNada) {
    Bicho b("B");
    Bicho otro("O");
    b.pos[0] = 3, b.angulo = 77, b.flagsEstado = 0x4;
    const float punto[3] = {1, 2, 3};
    // The nines and the 5 below are marks: GetPuntoAnimacion must overwrite its output with zeros,
    // while GetAlturaCorte must leave its own untouched and report false.
    float salida[3] = {9, 9, 9};
    float altura = 5;

    EXPECT_FALSE(b.HasAnimacion(353));
    EXPECT_FALSE(b.HasPuntoAnimacion(1));
    // The frame count without an animator is 1, not 0, although the duration is 0.
    EXPECT_EQ(b.GetFramesAnimacion(353), 1);
    EXPECT_FALSE(b.HasAnimacionParam(353));
    EXPECT_EQ(b.FindPuntoAnimacion(353, "MANO"), 0);
    EXPECT_FALSE(b.TestAnimacionActual(353));
    EXPECT_FALSE(b.TestAnimacionUnica(353, 2));
    b.GetPuntoAnimacion(4, salida);
    EXPECT_EQ(salida[0], 0.0f);
    EXPECT_EQ(salida[1], 0.0f);
    EXPECT_EQ(salida[2], 0.0f);
    EXPECT_EQ(b.GetDuracionAnimacion(353), 0u);
    EXPECT_EQ(b.SetAnimHerido(1, 3), 0);
    EXPECT_EQ(b.SetAnimacion(1, 0.5f, 1), 0);
    EXPECT_EQ(b.ResetAnimacion(), 0);
    // A name that is not found gives -1, since 0 is an index that PlayAnimacionIndice accepts as
    // an argument.
    EXPECT_EQ(b.FindAnimacionNombre("ANDAR"), -1);
    EXPECT_FALSE(b.PlayAnimacionIndice(0));
    EXPECT_FALSE(b.PlayAnimacionNombre("ANDAR"));
    EXPECT_FALSE(b.IsAnimadorOcupado());
    EXPECT_EQ(b.GetValorAnimador(), 0.0f);
    EXPECT_EQ(b.GetEscalaModelo(), 0.0f);
    EXPECT_EQ(b.AddGraficoEscena(), 0);
    EXPECT_EQ(b.RemoveGraficoEscena(), 0);
    EXPECT_EQ(b.SetModoModelo(2), nullptr);
    EXPECT_EQ(b.SetIndicador(3), 0);
    EXPECT_EQ(b.SetAlturaCorte(2), 0);
    EXPECT_FALSE(b.GetAlturaCorte(altura));
    EXPECT_EQ(altura, 5.0f);
    EXPECT_FALSE(b.SetAlturaCorteValor(2));
    // This forwarder answers 1 where the setters above answer 0, so the results cannot be read as
    // one common success code.
    EXPECT_EQ(b.SetAnimacion2d("ABRE"), 1);

    // These calls return nothing that is checked; the test is that they run without an animator
    // and leave the entity as it was.
    b.SetAnimacionBase(1), b.SetVelocidadAnimacion(2), b.SetAnimGiro(1, 2), b.SetAnimAvance(1);
    b.SetAnimQuieto(1), b.SetParametroAnimador(1), b.SetFraccionAnimacion(0.5f), b.SetAnimacionForzada(0);
    b.ClearAnimadorOcupado(), b.SetConjuntoAnimaciones("X"), b.AddEmisorModelo(1);
    // The position and angle passed here, 1 and 5, differ from the entity's 3 and 77, so a
    // forwarder that moved the entity itself would be caught below.
    b.SetPosGrafico(punto), b.ClearPosGrafico(), b.SetAnguloGrafico(5), b.ClearAnguloGrafico();
    b.SetPuntoMirada(punto), b.ClearPuntoMirada(), b.SetIndicadorOpcion(1), b.ShowModelo(false);
    b.SetPartesVisibles(true), b.HideParteModelo("fusil"), b.ShowParteModelo("fusil"), b.HideParteCompor();
    b.ShowParteCompor(), b.SetCajaModelo(punto, punto, 1), b.ClearCajaModelo(), b.SetResaltado(1, 2, 3, 4);
    b.ClearSeleccionModelo(), b.SetAnimadorEnlace(&otro), b.UnlinkAnimador(), b.SetPosModeloAux(1, 2, 3);
    b.SetValorModeloAux(1), b.ApplyOpcionModelo(), b.ResetOpcionModelo(), b.SetEfectoModelo(true);
    b.SetArticulacion4(1, 2), b.SetArticulacion25(), b.SetArticulacion33(1, 2, 3, 4, 5, 6, 7, 8);
    b.SetArticulacion45(1, 2, 3), b.SetArticulacion48(1);

    // No forwarder may create an animator on demand, nor may linking to another entity give that
    // one an animator.
    EXPECT_EQ(b.animador, nullptr);
    EXPECT_EQ(b.animador2d, nullptr);
    EXPECT_EQ(b.pos[0], 3.0f);
    EXPECT_EQ(b.angulo, 77u);
    EXPECT_EQ(b.flagsEstado, 0x4u);
    EXPECT_EQ(otro.animador, nullptr);
}
