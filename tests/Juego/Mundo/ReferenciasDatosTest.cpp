/*
 * Checks how names in the game's data are turned into objects of the demo world: a character
 * looked up by its name, and a point with a scenario name turned into the floor polygon below it.
 * Both report 0 for success and 1 for refusal. The point cases are written as text and parsed, and
 * their nodes live inside the parsed documents, so the fixture keeps those documents until
 * teardown.
 */
#include "Juego/Mundo/ReferenciasDatos.h"
#include "Juego/Bichos/Bicho.h"
#include "comun/MundoPuerto.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class ReferenciasPuerto : public MundoPuerto {
protected:
    void TearDown() override {
        for (DocumentoMsb* d : documentos) g_ParserMsb->FreeDocumento(d);
        MundoPuerto::TearDown();
    }
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz()->FindTag("P");
    }
    std::vector<DocumentoMsb*> documentos;
};

} // namespace

TEST_F(ReferenciasPuerto, ResolveBuscaCadaVezPorNombre) {
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_NE(comando, nullptr);
    RefNombreBicho r;
    // An empty name names nothing and keeps the pointer.
    r.bicho = comando;
    EXPECT_EQ(r.Resolve(), 0);
    EXPECT_EQ(r.bicho, comando);
    std::strcpy(r.nombre, "NADIE_ASI");
    // Unlike the empty name, a name that matches no one clears the pointer left from before.
    EXPECT_EQ(r.Resolve(), 1);
    EXPECT_EQ(r.bicho, nullptr);
    std::strcpy(r.nombre, "COMANDO");
    EXPECT_EQ(r.Resolve(), 0);
    EXPECT_EQ(r.bicho, comando);
    EXPECT_EQ(r.Resolve(), 0);
    EXPECT_EQ(r.bicho, comando);
}

TEST_F(ReferenciasPuerto, PuntoConEscenarioDaElPoligonoBajoEl) {
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_NE(comando, nullptr);
    ASSERT_NE(comando->poligono, nullptr);
    const char* escenario = mundo.GetNombreEscenario(comando->escenario);
    ASSERT_NE(escenario, nullptr);
    std::string minusculas(escenario);
    for (char& ch : minusculas) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    auto Punto = [&](float x, float y, float z, const std::string& esc) {
        char t[320];
        std::snprintf(t, sizeof t, "[ .P ( %.3f %.3f %.3f \"%s\" ) ]", double(x), double(y), double(z), esc.c_str());
        return Nodo(t);
    };
    const float* p = comando->pos;
    // The points start one unit above the character's position. The scenario name matches in lower
    // case too. A known scenario with no floor at the point returns 0 with a null polygon, so
    // callers must check both.
    struct Caso {
        const NodoMsb* nodo;
        int resultado;
        bool conPoligono;
    } casos[] = {
        {Punto(p[0], p[1], p[2] + 1, escenario), 0, true},
        {Punto(p[0], p[1], p[2] + 1, minusculas), 0, true},
        {Punto(1e6f, 1e6f, 0, escenario), 0, false},
        {Punto(p[0], p[1], p[2] + 1, "NO_EXISTE"), 1, false},
        {Nodo("[ .P ( 1 2 3 ) ]"), 1, false},
        {nullptr, 1, false},
    };
    for (size_t i = 0; i < std::size(casos); i++) {
        SCOPED_TRACE(i);
        const Caso& c = casos[i];
        // Starts as a real polygon, so a null afterwards proves that the call cleared it, on
        // refusal as well.
        PoligonoSuelo* pol = comando->poligono;
        EXPECT_EQ(PuntoEscenarioAPoligono(c.nodo, &pol), c.resultado);
        EXPECT_EQ(pol != nullptr, c.conPoligono);
        // The output is optional: without it the result code is the same.
        EXPECT_EQ(PuntoEscenarioAPoligono(c.nodo, nullptr), c.resultado);
    }
}
