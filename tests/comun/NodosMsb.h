// Test fixture: structured texts parsed into nodes, the documents and the parser freed at tear-down.
#pragma once

#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <vector>

class PruebaNodosMsb : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(parser.Init(), 0); }
    void TearDown() override {
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        parser.Free();
    }
    // The root of the parsed text; null when it does not parse.
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = parser.ParseTexto(texto, nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }

    ParserMsb parser;
    std::vector<DocumentoMsb*> documentos;
};
