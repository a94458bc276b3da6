// Shared set-up of the structured-text tests: a parser and a file manager over a temporary folder.
#pragma once

#include "comun/Proceso.h"
#include "utils/DocumentoMsb.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>

class PruebaMsb : public ::testing::Test {
protected:
    void SetUp() override {
        parser.Init();
        anteriorParser = g_ParserMsb;
        anteriorGestor = g_GestorFicheros;
        g_ParserMsb = &parser;
        ASSERT_EQ(gestor.SetDirectorio((dir.Ruta() + "/").c_str()), 0);
        g_GestorFicheros = &gestor;
    }
    void TearDown() override {
        g_ParserMsb = anteriorParser;
        g_GestorFicheros = anteriorGestor;
        parser.Free();
    }
    // Writes a file below the temporary folder ("DATA/MACROS/X.MAC").
    void Escribe(const std::string& nombre, const std::string& contenido) {
        ASSERT_TRUE(EscribeFichero(dir / nombre, contenido)) << nombre;
    }
    // Parses a text; the document is freed at the end of the test.
    DocumentoMsb* Parse(const char* texto, TablaMacros* macros = nullptr) {
        DocumentoMsb* d = parser.ParseTexto(texto, macros);
        if (d) documentos.push_back(d);
        return d;
    }
    ~PruebaMsb() override {
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
    }

    DirTemporal dir;
    ParserMsb parser;
    GestorFicheros gestor;
    ParserMsb* anteriorParser = nullptr;
    GestorFicheros* anteriorGestor = nullptr;
    std::vector<DocumentoMsb*> documentos;
};
