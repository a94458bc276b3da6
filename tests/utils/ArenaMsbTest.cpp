// The document arena: aligned nodes after texts of any length, requests larger than a block,
// and documents that stay whole while others are parsed and freed around them.
#include "MsbPrueba.h"

#include "utils/ArenaMsb.h"
#include "utils/DocumentoMsb.h"

#include <cstring>
#include <string>
#include <vector>

TEST(ArenaMsb, NodosAlineadosTrasTextosYPeticionesGrandes) {
    ArenaMsb a;
    for (size_t n : {size_t(0), size_t(1), size_t(3), size_t(7), size_t(200)}) {
        const std::string t(n, 'x');
        char* c = a.CopiaTexto(t.data(), n);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::string(c), t);
        void* p = a.Alloc(24);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(void*), 0u) << n;
    }
    // Larger than any block: a block of its own, whole and writable.
    auto* grande = static_cast<uint8_t*>(a.Alloc(3 * 1024 * 1024));
    ASSERT_NE(grande, nullptr);
    std::memset(grande, 0xAB, 3 * 1024 * 1024);
    EXPECT_EQ(grande[3 * 1024 * 1024 - 1], 0xAB);
    a.Free();
    EXPECT_NE(a.Alloc(8), nullptr);
}

TEST(ArenaMsb, TextosCortosCopiadosByteAByte) {
    // Every length through the short copies and past them, each byte different, taken from the
    // end of a buffer of exactly n bytes so that a read past them would show under the sanitizer.
    ArenaMsb a;
    for (size_t n = 1; n <= 40; n++) {
        std::string t;
        for (size_t i = 0; i < n; i++) t += char('A' + i);
        std::vector<char> exacto(t.begin(), t.end());
        char* c = a.CopiaTexto(exacto.data(), n);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(std::string(c), t) << n;
    }
    // Enough copies to cross into new blocks.
    std::vector<char*> copias;
    for (int i = 0; i < 5000; i++) copias.push_back(a.CopiaTexto("palabra_de_prueba", size_t(7 + i % 11)));
    for (int i = 0; i < 5000; i++)
        ASSERT_EQ(std::string(copias[size_t(i)]), std::string("palabra_de_prueba", size_t(7 + i % 11)));
}

using ArenaMsbDocumentos = PruebaMsb;

TEST_F(ArenaMsbDocumentos, UnDocumentoSigueEnteroMientrasOtrosVanYVienen) {
    // Big enough for many blocks, with records past the size where duplicates go through a set.
    std::string texto = "(";
    for (int i = 0; i < 3000; i++) {
        texto += " [";
        for (int k = 0; k < 20; k++) {
            texto.append(" .T").append(std::to_string(k));
            texto.append(" v").append(std::to_string(i * 20 + k));
        }
        texto += " ]";
    }
    texto += " )";
    DocumentoMsb* vivo = parser.ParseTexto(texto.c_str(), nullptr);
    ASSERT_NE(vivo, nullptr);
    for (int r = 0; r < 3; r++) {
        DocumentoMsb* otro = parser.ParseTexto(texto.c_str(), nullptr);
        ASSERT_NE(otro, nullptr);
        parser.FreeDocumento(otro);
        // A failing parse gives back what it took as well.
        EXPECT_EQ(parser.ParseTexto((texto.substr(0, texto.size() / 2) + " [ .A 1 .A 2 ]").c_str(), nullptr), nullptr);
    }
    const NodoMsb* raiz = vivo->raiz;
    ASSERT_EQ(raiz->GetNumElementos(), 3000);
    for (int i = 0; i < 3000; i += 7) {
        char buf[32];
        raiz->GetElemento(i)->GetCadenaTag("T19", buf, sizeof buf, "");
        ASSERT_EQ(buf[0], 'v');
        ASSERT_EQ(std::string(buf + 1), std::to_string(i * 20 + 19));
    }
    const std::string duplicado = "[ .T0 1 .T1 1 .T2 1 .T3 1 .T4 1 .T5 1 .T6 1 .T7 1 .T8 1 .T9 1 .T10 1 .T11 1 "
                                  ".T12 1 .T13 1 .T14 1 .T15 1 .T16 1 .T17 1 .T3 1 ]";
    EXPECT_EQ(parser.ParseTexto(duplicado.c_str(), nullptr), nullptr);
    EXPECT_EQ(parser.GetUltimoError().codigo, ERROR_MSB_TAG_DUPLICADO);
    parser.FreeDocumento(vivo);
}
