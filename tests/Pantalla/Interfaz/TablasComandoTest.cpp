// The allied characters' tables: selection keys and their look-ups, the face-sequence table's
// ranges, and the face names.
#include "Pantalla/Interfaz/TablasComando.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the look-ups between selection keys, tokens, indices and face elements, and the bounds of
// the face-sequence table. The key look-ups depend on the global RegistroAliados, which a test
// fills with the fixture's entities. TearDown empties it so that no pointer to a destroyed entity
// is left for the next test. Token and index look-ups work with nothing registered.
class TablasComando : public ::testing::Test {
protected:
    void TearDown() override { ClearRegistroAliados(); }
    Bicho vaziri{"VAZIRI"}, raruvu{"RARUVU"}, comando{"COMANDO"};
};

TEST_F(TablasComando, LaTeclaNueveEsDeQuienEsteEnLaMision) {
    // Indices 9 and 10 share the key 9. With only index 10 registered the key gives 10; once index
    // 9 is registered too, the lower index wins.
    RegistroAliados[10].bicho = &raruvu;
    EXPECT_EQ(GetIndiceComandoDeTecla('9'), 10);
    EXPECT_STREQ(GetTokenComandoDeTecla('9'), "RARUVU");
    RegistroAliados[9].bicho = &vaziri;
    EXPECT_EQ(GetIndiceComandoDeTecla('9'), 9);
    EXPECT_STREQ(GetTokenComandoDeTecla('9'), "VAZIRI");
    // A key whose character is absent, or no key at all.
    EXPECT_EQ(GetIndiceComandoDeTecla('1'), 0);
    // The two key look-ups report absence differently: the index is 0 and the token is null.
    EXPECT_EQ(GetTokenComandoDeTecla('1'), nullptr);
    RegistroAliados[1].bicho = &comando;
    EXPECT_EQ(GetIndiceComandoDeTecla('1'), 1);
    EXPECT_EQ(GetIndiceComandoDeTecla('0'), 0);
}

TEST_F(TablasComando, BusquedasPorIndiceYToken) {
    const struct {
        const char* token;
        int32_t indice, tecla, elemento;
    } casos[] = {
        {"COMANDO", 1, '1', 94},  {"lanchero", 6, '3', 98}, {"Conductor", 3, '5', 97},
        {"RARUVU", 10, '9', 104}, {"ALEMAN", 0, 0, 0},      {"", 0, 0, 0},
    };
    // Tokens match in any letter case. An unknown token gives index 0, which in turn has no face
    // element.
    for (const auto& c : casos) {
        EXPECT_EQ(GetIndiceComandoDeToken(c.token), c.indice) << c.token;
        EXPECT_EQ(GetTeclaComandoDeToken(c.token), c.tecla) << c.token;
        EXPECT_EQ(GetElementoCaraComando(c.indice), c.elemento) << c.token;
        // Index 0 has no token, so GetTokenComando would return null and there would be nothing to
        // compare.
        if (c.indice) {
            EXPECT_STRCASEEQ(GetTokenComando(c.indice), c.token);
        }
    }
    EXPECT_EQ(GetIndiceComandoDeToken(nullptr), 0);
    EXPECT_EQ(GetTokenComando(0), nullptr);
    EXPECT_EQ(GetTokenComando(11), nullptr);
    EXPECT_TRUE(TeclaComandoMenor("ESPIA", "COMANDO"));
    EXPECT_FALSE(TeclaComandoMenor("COMANDO", "ESPIA"));
    // These two share the key 9, so neither comes before the other. The comparison is strict, as a
    // sort needs.
    EXPECT_FALSE(TeclaComandoMenor("VAZIRI", "RARUVU"));
}

TEST_F(TablasComando, LaTablaDeCarasFueraDeRangoDaMenosUno) {
    InitTablaSecuenciasCara(nullptr);
    // Valid indices run from 1 to 10, so 0, 11 and -1 lie outside on both sides and must give -1
    // whatever the mood.
    for (int32_t i : {0, 11, -1})
        for (int32_t m : {1, 5}) {
            EXPECT_EQ(GetSecuenciaCara(i, m), -1) << i;
            EXPECT_EQ(GetClaveSecuenciaCara(i, m), -1) << i;
            EXPECT_EQ(GetDatoSecuenciaCara(i, m), -1) << i;
        }
    for (int32_t m : {0, 11}) EXPECT_EQ(GetClaveSecuenciaCara(1, m), -1) << m;
    // Without a library: no sequence, but each mood keeps its key.
    EXPECT_EQ(GetSecuenciaCara(1, 1), -1);
    EXPECT_EQ(GetClaveSecuenciaCara(4, 8), 4);
    EXPECT_EQ(GetClaveSecuenciaCara(4, 9), 11);
    EXPECT_EQ(GetClaveSecuenciaCara(10, 10), 11);
    EXPECT_EQ(GetClaveSecuenciasCaraComun(9), 11);
    // The common look-up does not cover each mood: 9 has the key 11 here, while 8 gives -1
    // although character 4 has a key for it.
    EXPECT_EQ(GetClaveSecuenciasCaraComun(8), -1);
    EXPECT_STREQ(GetNombreMoodCara(1), "QUIETO");
    EXPECT_STREQ(GetNombreMoodCara(8), "SIGILO");
    EXPECT_STREQ(GetNombreMoodCara(10), "INQUIETO");
    EXPECT_EQ(GetNombreMoodCara(11), nullptr);
    EXPECT_EQ(GetIndiceComandoDeSeleccion(10), 10);
    // Out of range this look-up gives -1, unlike the key and token look-ups, whose answer for no
    // character is 0.
    EXPECT_EQ(GetIndiceComandoDeSeleccion(11), -1);
    EXPECT_EQ(GetIndiceComandoDeSeleccion(0), -1);
}

TEST_F(TablasComando, NombresDeCara) {
    EXPECT_STREQ(TablaNombresCara[0].nombre, "COMANDO");
    EXPECT_STREQ(TablaNombresCara[9].nombre, "VEHICULO");
    // Reading the last row through the count ties kNumNombresCara to the table: a count that
    // differs from the rows would land somewhere else.
    EXPECT_STREQ(TablaNombresCara[kNumNombresCara - 1].nombre, "VAZIRI");
    for (const FilaNombreCara& f : TablaNombresCara) EXPECT_EQ(f.texto[0], 0) << f.nombre;
}

} // namespace
