// The structured-text reader: parses texts and files into documents, expands macro calls and
// loads the compiled form; keeps the slots of the registered documents.
#pragma once

#include "utils/TokenizadorMsb.h"

#include <cstdint>

class ArenaMsb;
class DocumentoMsb;
class NodoMsb;
class TablaMacros;

// Deepest nesting of values a text may have (lists and records inside one another), and of
// macro expansions inside one another.
constexpr int32_t kProfundidadMaxMsb = 256;
constexpr int32_t kProfundidadMaxMacros = 16;

class ParserMsb {
public:
    static constexpr int kNumDocumentos = 5;

    int Init();
    void Free();
    bool IsListo() const { return listo_; }

    // One value at the tokenizer's position; null on an error (recorded in the error record).
    NodoMsb* ParseValor(TokenizadorMsb& tokenizador, ErrorMsb& error, TablaMacros* macros);
    // The macro call at the position, replaced by the value of its expansion.
    NodoMsb* ExpandeMacro(TokenizadorMsb& tokenizador, ErrorMsb& error, TablaMacros* macros);
    // A document from a zero-terminated text kept by the caller, registered; null on an error.
    // Null macros: the parse uses a table of its own.
    DocumentoMsb* ParseTexto(const char* texto, TablaMacros* macros);
    // A document from a file read through the file manager, compiled ("BSMB") or text.
    DocumentoMsb* LoadFichero(const char* ruta, TablaMacros* macros);
    // Unregisters and destroys a document; null does nothing.
    void FreeDocumento(DocumentoMsb* documento);
    // The registered document that holds a node, or null.
    DocumentoMsb* FindDocumento(const NodoMsb* nodo);
    // Puts a document in the first free slot; with none free it stays unregistered.
    DocumentoMsb* Registra(DocumentoMsb* documento);

    // The arena of the document being parsed: every node of the parse is made in it.
    ArenaMsb* GetArena() const { return arena_; }
    void SetArena(ArenaMsb* arena) { arena_ = arena; }

    // Why the last ParseTexto or LoadFichero gave null (empty when it was a missing file).
    const ErrorMsb& GetUltimoError() const { return ultimoError_; }

    // The game's current difficulty (0 easy, 1 normal, 2 hard), which picks the value of
    // difficulty-dependent entries as macros expand and as compiled documents are read. Whoever
    // changes the difficulty sets it here; it starts at 0.
    static void SetDificultad(int32_t dificultad) { dificultad_ = dificultad; }
    static int32_t GetDificultad() { return dificultad_; }

private:
    bool listo_ = false;
    DocumentoMsb* documentos_[kNumDocumentos] = {};
    DocumentoMsb* ultimo_ = nullptr;
    int32_t profundidad_ = 0;
    int32_t profundidadMacros_ = 0;
    ErrorMsb ultimoError_;
    ArenaMsb* arena_ = nullptr;

    static inline int32_t dificultad_ = 0;
};

extern ParserMsb* g_ParserMsb;

// Reads a whole file through the file manager into a block (AllocMemoria) with a zero byte after
// it; the caller frees it with FreeMemoria. Null when it cannot be opened or read. "tamano", when
// given, receives the file's length.
char* CargaFicheroEnMemoria(const char* ruta, int32_t* tamano = nullptr);
