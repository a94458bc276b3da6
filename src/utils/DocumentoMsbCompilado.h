// Structured text in its compiled form ("BSMB"): flat nodes that ask their document for
// everything, and the per-difficulty value the text form lacks.
#pragma once

#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Node kinds: one upper-case letter as a 32-bit value.
enum TipoNodoBsmb : uint32_t {
    NODO_BSMB_CADENA = 0x43,     // 'C': offset in the value pool
    NODO_BSMB_LISTA = 0x49,      // 'I': index in the list table
    NODO_BSMB_DIFICULTAD = 0x4D, // 'M': index in the list table; element d at difficulty d
    NODO_BSMB_NUMERO = 0x4E,     // 'N': the number as an IEEE float
    NODO_BSMB_REGISTRO = 0x54,   // 'T': index in the record table
};

class DocumentoMsbCompilado;

// Base of the compiled nodes: the data word and the document that holds the node.
class NodoMsbCompilado : public NodoMsb {
public:
    NodoMsbCompilado(const DocumentoMsbCompilado* documento, uint32_t dato) : documento_(documento), dato_(dato) {}
    int Reset(uint32_t valor) override {
        dato_ = valor;
        return 0;
    }
    int Parse(ParserMsb&, TokenizadorMsb&, ErrorMsb&, TablaMacros*) override { return 0; }
    void Vuelca(int32_t, int32_t) const override {}
    uint32_t GetDato() const { return dato_; }

protected:
    // The registered document that holds this node; null once it is unregistered.
    DocumentoMsb* Documento() const;

    const DocumentoMsbCompilado* documento_;
    uint32_t dato_;
};

class NodoMsbCompiladoNumero : public NodoMsbCompilado {
public:
    using NodoMsbCompilado::NodoMsbCompilado;
    float GetFloat() const override;
    int32_t GetInt() const override { return TruncaFloatMsb(GetFloat()); }
    bool GetBool() const override { return GetFloat() != 0.0f; }
    const char* GetCadena() const override { return g_CadenaVaciaMsb; }
    void CopyCadena(char* buffer, int32_t tamano) const override;
};

class NodoMsbCompiladoCadena : public NodoMsbCompilado {
public:
    using NodoMsbCompilado::NodoMsbCompilado;
    float GetFloat() const override { return ConvierteFloatMsb(GetCadena()); }
    int32_t GetInt() const override { return ConvierteIntMsb(GetCadena()); }
    const char* GetCadena() const override;
    void CopyCadena(char* buffer, int32_t tamano) const override;
    void CopyNombre(char* buffer) const override;
    void DupCadena(char** campo) const override;
};

class NodoMsbCompiladoRegistro : public NodoMsbCompilado {
public:
    using NodoMsbCompilado::NodoMsbCompilado;
    NodoMsb* FindTag(const char* tag) const override;
    void Vuelca(int32_t profundidad, int32_t enLista) const override;
};

class NodoMsbCompiladoLista : public NodoMsbCompilado {
public:
    using NodoMsbCompilado::NodoMsbCompilado;
    NodoMsb* GetElemento(int32_t i) const override;
    int32_t GetNumElementos() const override;
    void Vuelca(int32_t profundidad, int32_t enLista) const override;
};

// Forwards every reading to the element of its list chosen by the current difficulty, asked
// afresh on each call; with no such element it answers the interface's defaults.
class NodoMsbCompiladoDificultad : public NodoMsbCompilado {
public:
    using NodoMsbCompilado::NodoMsbCompilado;
    NodoMsb* GetSeleccionado() const;
    NodoMsb* FindTag(const char* tag) const override;
    NodoMsb* GetElemento(int32_t i) const override;
    int32_t GetNumElementos() const override;
    float GetFloat() const override;
    int32_t GetInt() const override;
    const char* GetCadena() const override;
    void CopyCadena(char* buffer, int32_t tamano) const override;
    void CopyNombre(char* buffer) const override;
    void DupCadena(char** campo) const override;
    bool GetBool() const override;
    void Vuelca(int32_t profundidad, int32_t enLista) const override;
};

// Record and list table rows: count, first entry.
struct TramoBsmb {
    uint32_t cuenta;
    uint32_t primero;
};

class DocumentoMsbCompilado : public DocumentoMsb {
public:
    DocumentoMsbCompilado() = default;
    ~DocumentoMsbCompilado() override { Clear(); }
    DocumentoMsbCompilado(const DocumentoMsbCompilado&) = delete;
    DocumentoMsbCompilado& operator=(const DocumentoMsbCompilado&) = delete;

    // Builds the document from a file image (not kept). Returns 0, or an error code
    // (ERROR_BSMB_*) with the byte offset of the fault in *posicion. Every count, offset and index
    // is checked; what the root reaches may share nodes but must hold no cycle and nest no deeper
    // than text may. The nodes answer only while the document is registered with g_ParserMsb.
    int Load(const uint8_t* datos, size_t tamano, uint32_t* posicion = nullptr);

    bool Clear() override;
    NodoMsb* GetNodo(uint32_t i) const override;
    bool Contains(const NodoMsb* nodo) const override;
    uint32_t GetNumElementosLista(uint32_t l) const override;
    NodoMsb* GetElementoLista(uint32_t l, uint32_t i) const override;
    uint32_t GetNumTags(uint32_t r) const override;
    const EntradaTagMsb* GetEntradaTag(uint32_t r, uint32_t i) const override;
    NodoMsb* FindTagRegistro(uint32_t r, const char* tag) const override;
    const char* GetTextoTag(uint32_t desplazamiento) const override;
    const char* GetTextoValor(uint32_t desplazamiento) const override;

    uint32_t GetNumNodos() const { return numNodos_; }

private:
    int Comprueba(const std::vector<uint32_t>& tipos, const std::vector<uint32_t>& valores, uint32_t* posicion) const;

    // All nodes in one block; every kind has the same size.
    NodoMsbCompilado* nodos_ = nullptr;
    uint32_t numNodos_ = 0;
    std::vector<TramoBsmb> registros_;
    std::vector<EntradaTagMsb> tags_;
    std::vector<TramoBsmb> listas_;
    std::vector<uint32_t> elementos_;
    std::vector<char> nombres_;
    std::vector<char> valores_;
};
