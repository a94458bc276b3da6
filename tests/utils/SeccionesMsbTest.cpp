// Structured-text look-ups: a child from an overriding node first, and a section given inline or
// in its own file.
#include "utils/SeccionesMsb.h"

#include "MsbPrueba.h"

TEST_F(PruebaMsb, FindHijoPreferente) {
    DocumentoMsb* base = Parse("[ .A 1 .B 2 ]");
    DocumentoMsb* extra = Parse("[ .A 7 ]");
    ASSERT_TRUE(base && extra);
    const NodoMsb* n = base->GetRaiz();
    const NodoMsb* p = extra->GetRaiz();
    EXPECT_EQ(FindHijoPreferente(n, p, "A")->GetInt(), 7);
    EXPECT_EQ(FindHijoPreferente(n, p, "B")->GetInt(), 2); // the overriding node lacks it
    EXPECT_EQ(FindHijoPreferente(n, nullptr, "A")->GetInt(), 1);
    EXPECT_EQ(FindHijoPreferente(nullptr, nullptr, "A"), nullptr);
    EXPECT_EQ(FindHijoPreferente(nullptr, p, "B"), nullptr);
}

TEST_F(PruebaMsb, LeeSeccionOFichero) {
    Escribe("DATA/SECCION.MSB", "[ .VALOR 5 ]");
    DocumentoMsb* d = Parse("[ .FICHERO \"SECCION.MSB\" .SECCION [ .VALOR 3 ] ]");
    DocumentoMsb* sinFichero = Parse("[ .SECCION [ .VALOR 3 ] ]");
    DocumentoMsb* roto = Parse("[ .FICHERO \"NOHAY.MSB\" .SECCION [ .VALOR 3 ] ]");
    ASSERT_TRUE(d && sinFichero && roto);
    const NodoMsb* s = nullptr;
    DocumentoMsb* abierto = nullptr;
    ASSERT_TRUE(LeeSeccionOFichero(d->GetRaiz(), "SECCION", "FICHERO", "DATA\\", s, abierto));
    ASSERT_NE(abierto, nullptr);
    EXPECT_EQ(s->GetIntTag("VALOR", 0), 5);
    parser.FreeDocumento(abierto);
    // Inline, and a named file that does not open: the inline section, no document.
    for (DocumentoMsb* caso : {sinFichero, roto}) {
        EXPECT_FALSE(LeeSeccionOFichero(caso->GetRaiz(), "SECCION", "FICHERO", "DATA\\", s, abierto));
        EXPECT_EQ(abierto, nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetIntTag("VALOR", 0), 3);
    }
}
