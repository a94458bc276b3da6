// Text files saved by editors with a UTF-8 byte-order mark read like the same files without it.
#include "MsbPrueba.h"

#include "utils/MarcaUtf8.h"
#include "utils/TablaCadenas.h"
#include "utils/VariablesTipadas.h"

#include <string>

namespace {

const std::string kMarca = "\xEF\xBB\xBF";

class MarcaUtf8Test : public PruebaMsb {
protected:
    void TearDown() override {
        FreeVariables();
        PruebaMsb::TearDown();
    }
};

} // namespace

TEST_F(MarcaUtf8Test, LaPrimeraEntradaSeConserva) {
    for (const std::string& marca : {std::string(), kMarca}) {
        SCOPED_TRACE(marca.empty() ? "sin marca" : "con marca");
        // String table: the first line's identifier.
        TablaCadenas t;
        const std::string cadenas = marca + "PRIM primera\r\nSEGU segunda\r\n";
        t.LoadTexto(cadenas.data(), cadenas.size());
        EXPECT_EQ(t.GetNumEntradas(), 2u);
        EXPECT_STREQ(t.GetCadenaNombre("PRIM"), "primera");
        // Structured text: the root is the record, not a word made of the mark; positions still
        // count from the file's first byte.
        DocumentoMsb* d = Parse((marca + "[ .A 1 .B dos ]").c_str());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->raiz->GetIntTag("A", 0), 1);
        EXPECT_EQ(Parse((marca + "[ .A ]").c_str()), nullptr);
        EXPECT_EQ(parser.GetUltimoError().posicion, uint32_t(marca.size() + 6));
        // Typed variables: the first line.
        Escribe("DATA/VAR.DAT", marca + "int PRIMERA 3 0 10\r\nint OTRA 4 0 10\r\n");
        ASSERT_EQ(LoadVariables("DATA\\VAR.DAT"), 0);
        EXPECT_EQ(GetVariableInt("PRIMERA"), 3);
    }
    // Only the whole mark at the very start is skipped.
    EXPECT_EQ(LargoMarcaUtf8("\xEF\xBB"), 0u);
    EXPECT_EQ(LargoMarcaUtf8(" \xEF\xBB\xBF"), 0u);
    EXPECT_EQ(LargoMarcaUtf8(kMarca.data(), 2), 0u);
}
