// Structured text: the documents that own a parsed or compiled tree.
#pragma once

#include "utils/ArenaMsb.h"

#include <cstdint>

class ErrorMsb;
class NodoMsb;
class ParserMsb;
class TablaMacros;

// A tag entry of a compiled record: name offset in the name pool, node index.
struct EntradaTagMsb {
    uint32_t nombre;
    uint32_t nodo;
};

class DocumentoMsb {
public:
    virtual ~DocumentoMsb() = default;
    // Frees the contents and marks the document invalid; returns the former valid flag.
    virtual bool Clear() {
        bool antes = valido;
        valido = false;
        return antes;
    }
    // The operations below serve the compiled form.
    virtual NodoMsb* GetNodo(uint32_t) const { return nullptr; }
    virtual bool Contains(const NodoMsb*) const { return false; }
    virtual uint32_t GetNumElementosLista(uint32_t) const { return 0; }
    virtual NodoMsb* GetElementoLista(uint32_t, uint32_t) const { return nullptr; }
    virtual uint32_t GetNumTags(uint32_t) const { return 0; }
    virtual const EntradaTagMsb* GetEntradaTag(uint32_t, uint32_t) const { return nullptr; }
    virtual NodoMsb* FindTagRegistro(uint32_t, const char*) const { return nullptr; }
    virtual const char* GetTextoTag(uint32_t) const { return nullptr; }
    virtual const char* GetTextoValor(uint32_t) const { return nullptr; }

    NodoMsb* GetRaiz() const { return raiz; }

    bool valido = false;
    // Read directly by the readers; owned by the document.
    NodoMsb* raiz = nullptr;
};

// A document parsed from text.
class DocumentoMsbTexto : public DocumentoMsb {
public:
    ~DocumentoMsbTexto() override { Clear(); }
    bool Clear() override;
    // Parses a zero-terminated text (kept by the caller); 0 when the document is valid. Macros are
    // looked up in the given table, or in one of the parse's own when null.
    int Parse(ParserMsb& parser, const char* texto, TablaMacros* macros, ErrorMsb& error);

private:
    // Every node, array and text of the tree.
    ArenaMsb arena_;
};
