// Typed variables: the line formats, ranges, write-back and the global getters.
#include "MsbPrueba.h"

#include "utils/VariablesTipadas.h"

#include <sys/stat.h>

#include <cstdio>

#include <string>

namespace {

// Mixes aligned columns with single blanks and type names in both cases. It also holds a repeated
// name, values outside their limits, a line without its maximum, a value that is not a number and
// an unknown type.
const char kFichero[] =
    "# comentario\r\n"
    "int        VELOCIDAD                                                5           0          10\r\n"
    "INTEGER    ENTERO 7 0 100\r\n"
    "float      FACTOR 0.333 0 1\r\n"
    "bool       ACTIVO TrUe\r\n"
    "bool       UNO 1\r\n"
    "cadena     TEXTO    varias  palabras y blancos \r\n"
    "int        VELOCIDAD 9 0 10\r\n"
    "int        LIMITADO 50 0 10\r\n"
    "float      BAJO -3.5 -1 1\r\n"
    "int        INCOMPLETO 5 0\r\n"
    "float      NOESNUMERO abc 0 1\r\n"
    "otra cosa\r\n";

class VariablesTipadasTest : public PruebaMsb {
protected:
    // The table is global, so it is freed here to keep it from reaching the next test, and before
    // the base fixture undoes its own set-up.
    void TearDown() override {
        FreeVariables();
        PruebaMsb::TearDown();
    }
};

} // namespace

TEST_F(VariablesTipadasTest, CadaTipoSeLeeConSusLimites) {
    Escribe("DATA/VAR.DAT", kFichero);
    ASSERT_EQ(LoadVariables("DATA\\VAR.DAT"), 0);
    VariablesTipadas* t = GetVariablesTipadas();
    ASSERT_NE(t, nullptr);
    // Both VELOCIDAD lines are counted: a repeated name stays in the list although look-ups find
    // the first.
    EXPECT_EQ(t->GetVariables().size(), 9u);   // the two incomplete lines are left out
    EXPECT_EQ(GetVariableInt("velocidad"), 5); // the first of two wins
    EXPECT_EQ(GetVariableInt("ENTERO"), 7);
    EXPECT_FLOAT_EQ(GetVariableFloat("FACTOR"), 0.333f);
    EXPECT_TRUE(GetVariableBool("ACTIVO"));
    // The word "true" in any mix of case is what counts as true. "1" is not an error: the variable
    // is kept, with the value false.
    EXPECT_FALSE(GetVariableBool("UNO"));
    // The text runs to the end of the line, so the double blank and the final blank belong to it.
    EXPECT_STREQ(GetVariableCadena("TEXTO"), "varias  palabras y blancos ");
    // Values outside the limits are moved to the nearest one: 50 in 0..10 becomes 10, and -3.5 in
    // -1..1 becomes -1.
    EXPECT_EQ(GetVariableInt("LIMITADO"), 10);
    EXPECT_FLOAT_EQ(GetVariableFloat("BAJO"), -1.0f);
    const VariableTipada* v = t->FindVariable("VELOCIDAD");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->minInt, 0);
    EXPECT_EQ(v->maxInt, 10);
}

TEST_F(VariablesTipadasTest, GetterDeOtroTipoDaSuDefecto) {
    Escribe("DATA/VAR.DAT", kFichero);
    ASSERT_EQ(LoadVariables("DATA\\VAR.DAT"), 0);
    // A variable of another type answers like a name that does not exist: -1, false or null. No
    // conversion is made, so FACTOR does not come back as 0.
    EXPECT_EQ(GetVariableInt("FACTOR"), -1);
    EXPECT_FLOAT_EQ(GetVariableFloat("VELOCIDAD"), -1.0f);
    EXPECT_FALSE(GetVariableBool("VELOCIDAD"));
    EXPECT_EQ(GetVariableCadena("VELOCIDAD"), nullptr);
    EXPECT_EQ(GetVariableInt("NO_EXISTE"), -1);
    FreeVariables();
    // Without a table the numeric getters give 0 instead of -1, so the two situations can be told
    // apart.
    EXPECT_EQ(GetVariableInt("VELOCIDAD"), 0);
    EXPECT_FLOAT_EQ(GetVariableFloat("FACTOR"), 0.0f);
    EXPECT_EQ(GetVariablesTipadas(), nullptr);
}

TEST_F(VariablesTipadasTest, FicheroQueFaltaEsTablaVacia) {
    // A missing file is not an error: the load returns 0 and leaves a loaded table with no
    // variables.
    ASSERT_EQ(LoadVariables("DATA\\VAR.DAT"), 0);
    EXPECT_TRUE(GetVariablesTipadas()->IsCargada());
    EXPECT_TRUE(GetVariablesTipadas()->GetVariables().empty());
}

TEST_F(VariablesTipadasTest, LineaDemasiadoLargaSeDescarta) {
    // The 600 blanks take the first line over the length limit although its fields are valid. The
    // line has to be dropped up to its end so that CORTA is still read as a line of its own.
    std::string f = "int LARGA 1 0 5 " + std::string(600, ' ') + "\r\nint CORTA 2 0 5\r\n";
    Escribe("DATA/VAR.DAT", f);
    ASSERT_EQ(LoadVariables("DATA\\VAR.DAT"), 0);
    EXPECT_EQ(GetVariableInt("LARGA"), -1);
    EXPECT_EQ(GetVariableInt("CORTA"), 2);
}

TEST_F(VariablesTipadasTest, SeGuardaEnColumnasYSeReescribeIgual) {
    Escribe("DATA/VAR.DAT", kFichero);
    ASSERT_EQ(LoadVariables("DATA\\VAR.DAT"), 0);
    VariablesTipadas* t = GetVariablesTipadas();
    ASSERT_EQ(t->Save(), 0);
    std::string escrito = LeeFichero(dir / "DATA/VAR.DAT");
    const std::string guiones = "#" + std::string(93, '-') + "\r\n";
    EXPECT_EQ(escrito.substr(0, guiones.size()), guiones);
    // The columns of the file's own formats.
    char linea[200];
    // The name column is 46 wide and each number is right-aligned in 12, so the line has 11 + 46 +
    // 36 = 93 characters before its ending.
    std::snprintf(linea, sizeof linea, "%-11s%-46s%12d%12d%12d\r\n", "int", "VELOCIDAD", 5, 0, 10);
    EXPECT_NE(escrito.find(linea), std::string::npos) << escrito;
    std::snprintf(linea, sizeof linea, "%-11s%-46s%12.2f%12.2f%12.2f\r\n", "float", "FACTOR", 0.333, 0.0, 1.0);
    EXPECT_NE(escrito.find(linea), std::string::npos) << escrito;
    std::snprintf(linea, sizeof linea, "%-11s%-46s%12s\r\n", "bool", "ACTIVO", "true");
    EXPECT_NE(escrito.find(linea), std::string::npos) << escrito;
    // A text starts after 65 characters and is not right-aligned, since padding in front of it
    // could not be told from its own blanks.
    std::snprintf(linea, sizeof linea, "%-11s%-54s%s\r\n", "cadena", "TEXTO", "varias  palabras y blancos ");
    EXPECT_NE(escrito.find(linea), std::string::npos) << escrito;
    EXPECT_NE(escrito.find("\r\n# TIPO     NOMBRE"), std::string::npos);
    // A line that was not understood on loading is not carried over to the saved file.
    EXPECT_EQ(escrito.find("otra cosa"), std::string::npos);
    // Read back and written again unchanged: byte for byte the same file.
    ASSERT_EQ(LoadVariables("DATA\\VAR.DAT"), 0);
    // Two decimals are written, so 0.333 comes back as 0.33. That loss happens once: 0.33 is
    // written as 0.33 again, which is why the second save is compared with the first and not with
    // kFichero.
    EXPECT_FLOAT_EQ(GetVariableFloat("FACTOR"), 0.33f);
    ASSERT_EQ(GetVariablesTipadas()->Save(), 0);
    EXPECT_EQ(LeeFichero(dir / "DATA/VAR.DAT"), escrito);
}

TEST_F(VariablesTipadasTest, NombreLargoNoSePegaAlValor) {
    VariableTipada v;
    // Fifty characters overflow the 46-wide name column, and the numbers below overflow their 12:
    // the value takes 15 with its two decimals. Padding then adds no blank, so the writer has to
    // put a separator itself or the fields would run together on reading.
    v.nombre = std::string(50, 'N');
    v.tipo = VAR_FLOAT;
    v.valorFloat = 123456789012.0f;
    v.minFloat = -1e12f;
    v.maxFloat = 1e12f;
    std::string texto = VariablesTipadas::Texto({v});
    VariablesTipadas t;
    t.LoadTexto(texto.data(), texto.size());
    ASSERT_EQ(t.GetVariables().size(), 1u);
    EXPECT_EQ(t.GetVariables()[0].nombre, v.nombre);
    EXPECT_FLOAT_EQ(t.GetVariables()[0].valorFloat, v.valorFloat);
}

TEST_F(VariablesTipadasTest, FicheroDeSoloLecturaNoSePierde) {
    Escribe("DATA/VAR.DAT", kFichero);
    ASSERT_EQ(LoadVariables("DATA\\VAR.DAT"), 0);
    ASSERT_EQ(::chmod((dir / "DATA/VAR.DAT").c_str(), 0444), 0);
    // The change goes through the pointer into the table's own variable, so Save has something new
    // to write.
    GetVariablesTipadas()->FindVariable("VELOCIDAD")->valorInt = 8;
    // The capture starts just before Save and ends just after it, so that the text examined is the
    // warning from that call.
    testing::internal::CaptureStderr();
    EXPECT_NE(GetVariablesTipadas()->Save(), 0);
    std::string aviso = testing::internal::GetCapturedStderr();
    EXPECT_NE(aviso.find("protegido contra escritura"), std::string::npos) << aviso;
    // The failed save must leave the original bytes in place, neither emptied nor partly
    // rewritten.
    EXPECT_EQ(LeeFichero(dir / "DATA/VAR.DAT"), kFichero);
    // The table keeps the change.
    EXPECT_EQ(GetVariableInt("VELOCIDAD"), 8);
    ::chmod((dir / "DATA/VAR.DAT").c_str(), 0644);
}
