// The named getters of structured-text nodes, with present and absent tags and their defaults.
#include "MsbPrueba.h"

#include <cstring>

namespace {

// Reads structured text through the typed getters and checks what each gives for a tag that is
// present, absent or of the wrong shape. All but the angle test share this one record, parsed anew
// for each test by the fixture. The common rule is that the default stands in only for an absent
// tag; a present tag whose value does not fit gives zero or empty text, or leaves the output
// alone. Outputs start with values no correct result would leave, so a getter that forgets to
// write is noticed.
const char kTexto[] = "[ .ENTERO 12.7 .REAL 12 .VERDAD TRUE .DOS 2 .CERO 0 .REG [ .A 1 ] .LISTA2 ( 1 2 ) "
                      ".LISTA3 ( 1.5 2.5 -3 ) .NOMBRE \"un nombre bastante largo de mas de treinta y un bytes\" "
                      ".VACIO \"\" .PAR ( 3 4 ) .Mayus 5 .GRANDE 99999999999 .VERTICES ( ( 1 2 ) ( 3 4 ) x ( 5 ) ) ]";

class NodoMsbTest : public PruebaMsb {
protected:
    // The base set-up comes first because Parse needs the initialised parser. The node is borrowed
    // from a document that the base class frees in its destructor, so nothing here releases it.
    void SetUp() override {
        PruebaMsb::SetUp();
        DocumentoMsb* d = Parse(kTexto);
        ASSERT_NE(d, nullptr);
        r = d->raiz;
    }
    NodoMsb* r = nullptr;
};

} // namespace

TEST_F(NodoMsbTest, NumerosYBooleanos) {
    int32_t defecto = -1;
    // The fraction is cut, not rounded: 12.7 gives 12.
    EXPECT_EQ(r->GetIntTag("ENTERO", 5), 12);
    EXPECT_FLOAT_EQ(r->GetFloatTag("REAL", 0.0f), 12.0f);
    EXPECT_FLOAT_EQ(r->GetFloatTag("ENTERO", 0.0f), 12.7f);
    // The word TRUE is not a number, so it reads as false; the default true is not used because
    // the tag exists.
    EXPECT_FALSE(r->GetBoolTag("VERDAD", true));
    EXPECT_TRUE(r->GetBoolTag("DOS", false));
    EXPECT_FALSE(r->GetBoolTag("CERO", true));
    // A number too large for 32 bits stops at the highest value instead of wrapping round.
    EXPECT_EQ(r->GetIntTag("GRANDE", 0), INT32_MAX);
    // Absent: exactly the default, and the flag says so.
    EXPECT_EQ(r->GetIntTag("NO", 5), 5);
    EXPECT_FLOAT_EQ(r->GetFloatTag("NO", 2.5f), 2.5f);
    EXPECT_TRUE(r->GetBoolTag("NO", true));
    EXPECT_EQ(r->GetIntTagEx("NO", &defecto, 9), 9);
    EXPECT_EQ(defecto, 1);
    EXPECT_EQ(r->GetIntTagEx("DOS", &defecto, 9), 2);
    EXPECT_EQ(defecto, 0);
    EXPECT_FLOAT_EQ(r->GetFloatTagEx("NO", &defecto, 1.5f), 1.5f);
    EXPECT_EQ(defecto, 1);
    EXPECT_FLOAT_EQ(r->GetFloatTagEx("REAL", &defecto, 1.5f), 12.0f);
    EXPECT_EQ(defecto, 0);
    EXPECT_TRUE(r->GetBoolTagEx("NO", &defecto, true));
    EXPECT_EQ(defecto, 1);
    EXPECT_FALSE(r->GetBoolTagEx("CERO", &defecto, true));
    EXPECT_EQ(defecto, 0);
    // The flag is optional: a null pointer is accepted and the default still comes back.
    EXPECT_EQ(r->GetIntTagEx("NO", nullptr, 3), 3);
    // Tags are compared byte by byte.
    EXPECT_EQ(r->GetIntTag("MAYUS", -1), -1);
    EXPECT_EQ(r->GetIntTag("Mayus", -1), 5);
    // A record or list has no number.
    EXPECT_EQ(r->GetIntTag("REG", 7), 0);
}

TEST_F(NodoMsbTest, Textos) {
    char b[64];
    int32_t defecto = -1;
    // A record has no text, so the buffer is emptied rather than given the default.
    r->GetCadenaTag("REG", b, sizeof b, "defecto");
    EXPECT_STREQ(b, "");
    // The size counts the closing zero: 4 bytes hold "def".
    r->GetCadenaTag("NO", b, 4, "defecto");
    EXPECT_STREQ(b, "def");
    r->GetCadenaTagEx("NO", b, sizeof b, &defecto, "defecto");
    EXPECT_STREQ(b, "defecto");
    EXPECT_EQ(defecto, 1);
    r->GetCadenaTagEx("ENTERO", b, sizeof b, &defecto, "defecto");
    EXPECT_STREQ(b, "12.7");
    EXPECT_EQ(defecto, 0);
    r->GetCadenaTag("NOMBRE", b, 5, "");
    EXPECT_STREQ(b, "un n");

    char nombre[32];
    std::strcpy(nombre, "intacto");
    // Unlike GetCadenaTag, this getter leaves the buffer as it was when the tag holds a record.
    r->GetNombreTag("REG", nombre, "d");
    EXPECT_STREQ(nombre, "intacto");
    // No size is passed, so the caller's buffer must have 32 bytes: 31 characters and the closing
    // zero.
    r->GetNombreTag("NOMBRE", nombre, "d");
    EXPECT_EQ(std::strlen(nombre), 31u);
    EXPECT_EQ(std::strncmp(nombre, "un nombre bastante largo de mas", 31), 0);
    r->GetNombreTag("NO", nombre, nullptr);
    EXPECT_STREQ(nombre, "");
    r->GetNombreTag("NO", nombre, "un defecto muy largo que no cabe en treinta y dos");
    EXPECT_EQ(std::strlen(nombre), 31u);
    r->FindTag("DOS")->GetNombre(nombre);
    EXPECT_STREQ(nombre, "2");
    // Asked directly, the node does clear the buffer, which held "2" from the call before.
    r->FindTag("REG")->GetNombre(nombre);
    EXPECT_STREQ(nombre, "");
    EXPECT_STREQ(r->FindTag("ENTERO")->GetCadena(), "12.7");
    EXPECT_EQ(r->FindTag("REG")->GetCadena(), nullptr);
}

TEST_F(NodoMsbTest, DupCadenaYElTextoVacioCompartido) {
    char* campo = nullptr;
    // The same field goes through all these calls with no release between them; only the last text
    // is freed at the end.
    r->DupCadenaTag("NO", &campo, "defecto");
    EXPECT_STREQ(campo, "defecto");
    r->DupCadenaTag("VACIO", &campo, "defecto");
    EXPECT_EQ(campo, g_CadenaVaciaMsb);
    // The shared text is never freed (the sanitizer would catch it).
    r->FindTag("VACIO")->DupCadena(&campo);
    EXPECT_EQ(campo, g_CadenaVaciaMsb);
    // A null default also gives the shared empty text, so the field never ends up null here.
    r->DupCadenaTag("NO", &campo, nullptr);
    EXPECT_EQ(campo, g_CadenaVaciaMsb);
    r->DupCadenaTag("ENTERO", &campo, "");
    EXPECT_STREQ(campo, "12.7");
    r->FindTag("NOMBRE")->DupNombre(&campo);
    EXPECT_EQ(std::strlen(campo), 31u);
    // A record leaves the field alone, so it still holds the 31 characters taken from NOMBRE.
    r->FindTag("REG")->DupCadena(&campo);
    EXPECT_EQ(std::strlen(campo), 31u);
    FreeCadenaMsb(campo);
    EXPECT_EQ(campo, nullptr);
}

TEST_F(NodoMsbTest, ListasPuntosYVectores) {
    float x = 9, y = 9, z = 9;
    r->GetVector3Tag("LISTA3", x, y, z, 7, 7, 7);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, 2.5f);
    EXPECT_FLOAT_EQ(z, -3.0f);
    // Two elements cannot fill three coordinates: all become 0, with neither a partial read nor
    // the default 7.
    r->GetVector3Tag("LISTA2", x, y, z, 7, 7, 7);
    EXPECT_EQ(x + y + z, 0.0f);
    r->GetVector3Tag("NO", x, y, z, 7, 8, 9);
    // The weights show the order as well as the values: 7, 8 and 9 give 987 only in their own
    // places.
    EXPECT_EQ(x + y * 10 + z * 100, 7 + 80 + 900);
    r->GetPuntoTag("PAR", x, y, 0, 0);
    EXPECT_EQ(x * 10 + y, 34.0f);
    // A point needs exactly two elements, so a list of three gives zeros too.
    r->GetPuntoTag("LISTA3", x, y, 1, 1);
    EXPECT_EQ(x + y, 0.0f);
    r->GetPuntoTag("NO", x, y, 5, 6);
    EXPECT_EQ(x * 10 + y, 56.0f);
    int32_t a = 0, b = 0, defecto = -1;
    r->GetParIntTag("PAR", a, b, 0, 0);
    EXPECT_EQ(a * 10 + b, 34);
    r->GetParIntTagEx("NO", a, b, &defecto, 1, 2);
    EXPECT_EQ(a * 10 + b, 12);
    EXPECT_EQ(defecto, 1);
    r->GetParIntTagEx("LISTA2", a, b, &defecto, 8, 8);
    EXPECT_EQ(a * 10 + b, 12);
    EXPECT_EQ(defecto, 0);
    r->GetParIntTag("REG", a, b, 5, 5);
    EXPECT_EQ(a + b, 0);

    const NodoMsb* l = r->FindTag("LISTA3");
    EXPECT_EQ(l->GetNumElementos(), 3);
    // Indices run from 0 to 2 here; one step outside either end gives null.
    EXPECT_EQ(l->GetElemento(-1), nullptr);
    EXPECT_EQ(l->GetElemento(3), nullptr);
    EXPECT_NE(l->GetElemento(2), nullptr);
    EXPECT_EQ(r->FindTag(nullptr), nullptr);
}

TEST_F(NodoMsbTest, AngulosBinarios) {
    struct Caso {
        const char* grados;
        uint32_t angulo;
    };
    // A full turn is 2^32, so 90 degrees is 0x40000000 and 400 wraps to the same angle as 40.
    // Fractions are cut toward zero: 0.5 degrees is 5965232.36 units and becomes 5965232, and -0.5
    // is its exact negative. A number beyond the range of a float, or a word, gives 0.
    const Caso casos[] = {
        {"90", 0x40000000u},     {"-90", 0xC0000000u}, {"360", 0u},        {"180", 0x80000000u},
        {"45", 0x20000000u},     {"400", 477218588u},  {"40", 477218588u}, {"0.5", 5965232u},
        {"-0.5", 0u - 5965232u}, {"1e39", 0u},         {"nada", 0u},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grados);
        std::string texto = std::string("[ .A ") + c.grados + " ]";
        DocumentoMsb* d = Parse(texto.c_str());
        ASSERT_NE(d, nullptr);
        // Several cases expect 0, so the variable starts at another value to prove that it was
        // written.
        uint32_t angulo = 12345;
        d->raiz->FindTag("A")->GetAngulo(angulo);
        EXPECT_EQ(angulo, c.angulo);
    }
}
