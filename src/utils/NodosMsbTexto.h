// Structured text: the nodes that parsing a text builds (word, record, list). They live in their
// document's arena (ArenaMsb), with their arrays and texts; nothing is freed node by node.
#pragma once

#include "utils/NodoMsb.h"

#include <cstddef>

class NodoMsbTexto : public NodoMsb {
public:
    void Vuelca(int32_t, int32_t) const override {}
};

// A word; its text lies in the arena.
class NodoMsbValor : public NodoMsbTexto {
public:
    int Parse(ParserMsb& parser, TokenizadorMsb& tokenizador, ErrorMsb& error, TablaMacros* macros) override;
    void Clear() override;
    float GetFloat() const override { return ConvierteFloatMsb(texto_); }
    int32_t GetInt() const override { return ConvierteIntMsb(texto_); }
    bool GetBool() const override { return GetInt() != 0; }
    const char* GetCadena() const override { return texto_; }
    void CopyCadena(char* buffer, int32_t tamano) const override;
    void CopyNombre(char* buffer) const override;
    void DupCadena(char** campo) const override;
    int WriteTexto(BufferTexto& salida) const override;

private:
    const char* texto_ = nullptr;
};

// A pair of a record: the tag name and its child, both in the arena.
struct ParMsb {
    char* nombre;
    NodoMsb* hijo;
};

// A record: tagged children in the order of the text; each name appears once.
class NodoMsbRegistro : public NodoMsbTexto {
public:
    int Parse(ParserMsb& parser, TokenizadorMsb& tokenizador, ErrorMsb& error, TablaMacros* macros) override;
    void Clear() override;
    NodoMsb* FindTag(const char* tag) const override;
    int WriteTexto(BufferTexto& salida) const override;
    void Vuelca(int32_t profundidad, int32_t enLista) const override;

    int32_t GetNumPares() const { return numPares_; }
    const ParMsb& GetPar(int32_t i) const { return pares_[size_t(i)]; }

private:
    ParMsb* pares_ = nullptr;
    int32_t numPares_ = 0;
};

// A list: elements found by index.
class NodoMsbLista : public NodoMsbTexto {
public:
    int Parse(ParserMsb& parser, TokenizadorMsb& tokenizador, ErrorMsb& error, TablaMacros* macros) override;
    void Clear() override;
    NodoMsb* GetElemento(int32_t i) const override;
    int32_t GetNumElementos() const override { return numElementos_; }
    int WriteTexto(BufferTexto& salida) const override;
    void Vuelca(int32_t profundidad, int32_t enLista) const override;

private:
    NodoMsb** elementos_ = nullptr;
    int32_t numElementos_ = 0;
};
