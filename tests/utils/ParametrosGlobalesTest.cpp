// Global parameters: fixed fields, noise radii, named parameters and absent names; the font
// configuration read the same way.
#include "MsbPrueba.h"

#include "utils/ConfigFuentes.h"
#include "utils/ParametrosGlobales.h"
#include "utils/TablaCadenas.h"

#include <string>

using ParametrosGlobalesTest = PruebaMsb;

// One data text drives fixed fields, radii and named parameters, so the row order below matters:
// the assertions address entries by position.
TEST_F(ParametrosGlobalesTest, SeccionesRadiosYNombrados) {
    Escribe("DATA/PARGLOBAL.DAT", "[ .RED [ .TICKS_COLCHON_RED_LOCAL 3 ]\n"
                                  "  .GESTOR_APLICACION [ .INTERFAZ_CONSOLAS 1 .TIMERLANZARROLLINGDEMO 900 ]\n"
                                  "  .SONIDOS_LOGICOS [ .INFO_RADIO ( ( PASO 300 ) ( CINCO 5 ) ( SOLO ) ) ]\n"
                                  "  .DATOS_POR_NOMBRE (\n"
                                  "    ( MAXUNIFORMES int 4 )\n"
                                  "    ( RADIO FLOAT 2.5 )\n"
                                  "    ( CLAVE STR ALRM )\n"
                                  "    ( SANGRE bool 1 )\n"
                                  "    ( maxuniformes INT 9 )\n"
                                  "    ( DOS INT )\n"
                                  "    ( RARO DOUBLE 1 )\n"
                                  "  ) ]\n");
    ParametrosGlobales p;
    ASSERT_EQ(p.Reload("PARGLOBAL.DAT"), 0);
    EXPECT_TRUE(p.IsCargado());
    EXPECT_EQ(p.ticksColchonRedLocal, 3);
    // A tag absent from a section leaves its field at 0. Here .RED carries the local value and not
    // the remote one.
    EXPECT_EQ(p.ticksColchonRedRemota, 0);
    EXPECT_TRUE(p.interfazConsolas);
    EXPECT_EQ(p.timerLanzarRollingDemo, 900);
    // The same setting can be read through its field or by section and tag, and both must agree.
    EXPECT_EQ(p.GetInt("GESTOR_APLICACION", "INTERFAZ_CONSOLAS", 0), 1);

    // Malformed rows still take a slot, so positions match the data: three rows give three entries
    // although one has no value.
    ASSERT_EQ(p.GetRadiosRuido().size(), 3u);
    EXPECT_EQ(p.GetRadiosRuido()[0].codigo, IdCadena("PASO"));
    EXPECT_EQ(p.GetRadiosRuido()[0].valor, 300);
    // CINCO has five letters, and its entry gets the identifier of "____" in place of one built
    // from its own name.
    EXPECT_EQ(p.GetRadiosRuido()[1].codigo, IdCadena("____"));
    // ( SOLO ) has a name but no value, and its code stays 0.
    EXPECT_EQ(p.GetRadiosRuido()[2].codigo, 0u);

    EXPECT_EQ(p.FindParametro("MAXUNIFORMES"), 0); // the first of two, any letter case
    EXPECT_EQ(p.GetParametroInt("maxUniformes", -7), 4);
    EXPECT_FLOAT_EQ(p.GetParametroFloat("RADIO", 0.0f), 2.5f);
    EXPECT_STREQ(p.GetParametroCadena("CLAVE", ""), "ALRM");
    EXPECT_TRUE(p.GetParametroBool("SANGRE", false));
    // ( DOS INT ) has no value. Its row stays at index 5 with type PARAM_NINGUNO, yet a search by
    // name does not find it.
    EXPECT_EQ(p.FindParametro("DOS"), -1);
    EXPECT_EQ(p.GetParametros()[5].tipo, PARAM_NINGUNO);
    // DOUBLE is not an accepted type word, so the row is kept untyped even though it carries a
    // value.
    EXPECT_EQ(p.GetParametros()[6].tipo, PARAM_NINGUNO);
    // .GESTOR_APLICACION has no MAXUNIFORMES tag, so the lookup falls through to the named
    // parameters and gives the first match, 4, not the 9 of the later row.
    EXPECT_EQ(p.GetInt("GESTOR_APLICACION", "MAXUNIFORMES", 0), 4);
}

TEST_F(ParametrosGlobalesTest, NombreAusenteOTipoDistintoDaElDefecto) {
    Escribe("DATA/PARGLOBAL.DAT", "[ .DATOS_POR_NOMBRE ( ( RADIO FLOAT 2.5 ) ( DOS INT ) ) ]");
    ParametrosGlobales p;
    ASSERT_EQ(p.Reload(), 0);
    EXPECT_EQ(p.ticksColchonRedLocal, 0);
    EXPECT_FALSE(p.interfazConsolas);
    // An absent name gives index -1, and GetParametro answers that with null, so the two calls can
    // be chained without a check between them.
    EXPECT_EQ(p.GetParametro(p.FindParametro("NO_ESTA")), nullptr);
    EXPECT_EQ(p.GetParametroInt("NO_ESTA", 24), 24);
    // RADIO exists as FLOAT 2.5. Reading it as an integer gives the caller's default 24, not a
    // converted 2.
    EXPECT_EQ(p.GetParametroInt("RADIO", 24), 24);
    EXPECT_STREQ(p.GetParametroCadena("RADIO", "x"), "x");
    // Neither the section nor the named list has this name, so both steps of the lookup fail and
    // the default comes back.
    EXPECT_EQ(p.GetInt("GESTOR_APLICACION", "NUMEROMAXIMODERUNSINPINTAR", 24), 24);
}

// A parameter the data lacks is named on standard error with the value used instead, once per
// name until the table is read again; one that is there is never named.
TEST_F(ParametrosGlobalesTest, ElQueFaltaSeNombraUnaVezConSuDefecto) {
    Escribe("DATA/PARGLOBAL.DAT", "[ .DATOS_POR_NOMBRE ( ( RADIO FLOAT 2.5 ) ) ]");
    ParametrosGlobales p;
    ASSERT_EQ(p.Reload(), 0);
    // Capture has to start before the first lookup, because a missing name is reported just once
    // per reading.
    testing::internal::CaptureStderr();
    EXPECT_EQ(p.GetParametroInt("NO_ESTA", 24), 24);
    // Names are compared without regard to case, so this counts as a repeat of NO_ESTA and prints
    // nothing.
    EXPECT_EQ(p.GetParametroInt("no_esta", 24), 24);
    EXPECT_FLOAT_EQ(p.GetParametroFloat("RADIO", 1.0f), 2.5f);
    EXPECT_STREQ(p.GetParametroCadena("TAMPOCO", "ALRM"), "ALRM");
    std::string salida = testing::internal::GetCapturedStderr();
    EXPECT_NE(salida.find("NO_ESTA is missing from DATA\\PARGLOBAL.DAT; using 24\n"), std::string::npos) << salida;
    // Equal first and last positions mean a single occurrence; the check above already proved
    // there is at least one.
    EXPECT_EQ(salida.find("NO_ESTA"), salida.rfind("NO_ESTA")) << salida;
    EXPECT_EQ(salida.find("no_esta"), std::string::npos) << salida;
    // A text default is printed between quotes, unlike the plain 24 of the integer case.
    EXPECT_NE(salida.find("TAMPOCO is missing from DATA\\PARGLOBAL.DAT; using \"ALRM\""), std::string::npos) << salida;
    EXPECT_EQ(salida.find("RADIO"), std::string::npos) << salida;

    // Reading the table again also forgets which names were reported, so the same lookup must
    // print once more.
    ASSERT_EQ(p.Reload(), 0);
    testing::internal::CaptureStderr();
    p.GetParametroInt("NO_ESTA", 24);
    salida = testing::internal::GetCapturedStderr();
    EXPECT_NE(salida.find("NO_ESTA"), std::string::npos) << "named again after a new reading";
}

TEST_F(ParametrosGlobalesTest, FicheroQueFaltaOMalFormadoNoEsError) {
    ParametrosGlobales p;
    // No file has been written yet; a missing file still gives 0 and leaves an empty table.
    EXPECT_EQ(p.Reload(), 0);
    EXPECT_EQ(p.FindParametro("X"), -1);
    Escribe("DATA/PARGLOBAL.DAT", "[ .RED [ .TICKS_COLCHON_RED_LOCAL 3 ");
    EXPECT_EQ(p.Reload(), 0);
    // The record is never closed, so the parse fails as a whole: the 3 already read before the end
    // of the text must not reach the field.
    EXPECT_EQ(p.ticksColchonRedLocal, 0);
}

TEST_F(ParametrosGlobalesTest, ConfiguracionDeFuentes) {
    ConfigFuentes c;
    EXPECT_EQ(c.Load(), 0);
    // The configuration counts as loaded even without a file, with its fields at their defaults.
    EXPECT_TRUE(c.cargado);
    EXPECT_FALSE(c.idiomaOriental);
    Escribe("DATA/FONTS/FONT.CFG", "[ .IDIOMAORIENTAL 1 .ESPACIOIDEOGRAFICOHIGHT 385 .ESPACIOIDEOGRAFICOLOW 64 ]");
    EXPECT_EQ(c.Load(), 0);
    EXPECT_TRUE(c.idiomaOriental);
    // The value is kept as one byte: 385 is 256 + 129, so 129 remains, while 64 fits unchanged.
    EXPECT_EQ(c.espacioIdeograficoAlto, 129);
    EXPECT_EQ(c.espacioIdeograficoBajo, 64);
}
