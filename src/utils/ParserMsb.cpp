// The structured-text reader.
#include "utils/ParserMsb.h"

#include "utils/ArenaMsb.h"
#include "utils/BufferTexto.h"
#include "utils/DocumentoMsb.h"
#include "utils/DocumentoMsbCompilado.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/MacrosMsb.h"
#include "utils/Memoria.h"
#include "utils/NodosMsbTexto.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// Turns text or compiled images into documents made of nodes. LoadFichero reads the whole file and
// picks the kind of document by its first four bytes; ParseTexto starts from text in memory. Text
// values go through ParseValor, which makes each node in the current arena and passes the parser
// on to it, while a macro call is expanded and its text parsed by ParseValor again. The arena must
// be set before that, and the depth counters are shared by the nested calls. Finished documents
// take one of a few slots, where FindDocumento looks for the owner of a node.
ParserMsb* g_ParserMsb = nullptr;

char* CargaFicheroEnMemoria(const char* ruta, int32_t* tamano) {
    if (tamano) *tamano = 0;
    if (!g_GestorFicheros || !ruta) return nullptr;
    Fichero* f = g_GestorFicheros->Open(ruta, 0);
    if (!f) return nullptr;
    int32_t n = f->GetTamano();
    // The extra byte holds the closing zero. An empty file skips the read and gives a one-byte
    // block with just that zero, so null means failure and not emptiness.
    char* bloque = n >= 0 && n < INT32_MAX ? static_cast<char*>(AllocMemoria(size_t(n) + 1)) : nullptr;
    // A short read is a failure: the rest of the block would be garbage.
    if (bloque && n > 0 && f->Read(bloque, n) != n) {
        FreeMemoria(bloque);
        bloque = nullptr;
    }
    // Closed before the block is tested, so a failed allocation or read does not leave the file
    // open.
    CloseFichero(f);
    if (!bloque) return nullptr;
    bloque[n] = 0;
    if (tamano) *tamano = n;
    return bloque;
}

int ParserMsb::Init() {
    // The slots are only forgotten, not destroyed: documents still registered must go through
    // FreeDocumento before a second Init.
    for (DocumentoMsb*& d : documentos_) d = nullptr;
    ultimo_ = nullptr;
    profundidad_ = profundidadMacros_ = 0;
    ultimoError_.Clear();
    listo_ = true;
    return 0;
}

void ParserMsb::Free() { listo_ = false; }

NodoMsb* ParserMsb::ParseValor(TokenizadorMsb& t, ErrorMsb& error, TablaMacros* macros) {
    // Bounds the recursion. With 256 values already open the next one is refused, and values
    // inside a macro expansion count towards the same limit.
    if (profundidad_ >= kProfundidadMaxMsb) {
        error.Set(ERROR_MSB_ANIDAMIENTO, t);
        return nullptr;
    }
    if (!arena_) return nullptr;
    NodoMsb* nodo = nullptr;
    switch (t.PeekToken()) {
        case TOKEN_MSB_ABRE_LISTA: nodo = arena_->Crea<NodoMsbLista>(); break;
        case TOKEN_MSB_ABRE_REGISTRO: nodo = arena_->Crea<NodoMsbRegistro>(); break;
        case TOKEN_MSB_VALOR: nodo = arena_->Crea<NodoMsbValor>(); break;
        // The call itself adds no level to profundidad_; the value it expands to does, in the
        // nested ParseValor.
        case TOKEN_MSB_MACRO: return ExpandeMacro(t, error, macros);
        case TOKEN_MSB_ERROR: error.SetMensaje(ERROR_MSB_COMILLAS, t.GetTextoError(), t); return nullptr;
        default: error.Set(ERROR_MSB_BUSCABA_VALOR, t); return nullptr;
    }
    if (!nodo) return nullptr;
    profundidad_++;
    int r = nodo->Parse(*this, t, error, macros);
    // Lowered before the result is looked at, so a failed parse leaves the counter balanced for
    // the next document.
    profundidad_--;
    // A failed node stays in the arena until the document goes.
    return r == 0 ? nodo : nullptr;
}

NodoMsb* ParserMsb::ExpandeMacro(TokenizadorMsb& t, ErrorMsb& error, TablaMacros* macros) {
    // The position just after the word MACRO, where expansion faults are reported.
    auto inicio = std::make_unique<ErrorMsb>();
    // Taken before the call is parsed, since that moves the tokenizer past the arguments.
    inicio->Set(ERROR_MSB_NINGUNO, t);
    LlamadaMacro llamada;
    if (llamada.Parse(*this, t, error) != 0) return nullptr;
    // The first call finds 0 here and the sixteenth 15; a seventeenth inside them finds 16 and is
    // refused, which stops a macro that expands to itself.
    if (profundidadMacros_ >= kProfundidadMaxMacros) {
        error.Copy(ERROR_MSB_MACROS_ANIDADAS, *inicio);
        return nullptr;
    }
    // Stands in when the caller gave no table. It lives to the end of this function, so calls
    // nested in the expansion can share it.
    TablaMacros local;
    if (!macros) {
        local.Clear();
        macros = &local;
    }
    MacroMsb* macro = macros->GetMacro(llamada.GetNombre().c_str());
    if (!macro) {
        error.Copy(ERROR_MSB_CARGA_MACRO, *inicio);
        return nullptr;
    }
    BufferTexto expandido;
    if (macro->Expande(expandido, llamada) != 0) {
        error.Copy(ERROR_MSB_EXPANSION, *inicio);
        return nullptr;
    }
    auto tokenizador = std::make_unique<TokenizadorMsb>();
    // The expansion has its own error record because positions in it do not match the source text.
    // Only a code is carried over, joined to the position of the call.
    auto errorExpansion = std::make_unique<ErrorMsb>();
    tokenizador->SetTexto(expandido.GetTexto());
    profundidadMacros_++;
    NodoMsb* nodo = ParseValor(*tokenizador, *errorExpansion, macros);
    profundidadMacros_--;
    // A node can come back with the error flag set, so both are tested. The two nesting codes pass
    // unchanged through the outer calls; other faults become ERROR_MSB_MACRO_EXPANDIDA.
    if (!nodo || errorExpansion->error) {
        // Running out of nesting inside the expansion is reported as such.
        int codigo =
            errorExpansion->codigo == ERROR_MSB_MACROS_ANIDADAS || errorExpansion->codigo == ERROR_MSB_ANIDAMIENTO
                ? errorExpansion->codigo
                : ERROR_MSB_MACRO_EXPANDIDA;
        error.Copy(codigo, *inicio);
        return nullptr;
    }
    return nodo;
}

DocumentoMsb* ParserMsb::Registra(DocumentoMsb* documento) {
    for (DocumentoMsb*& d : documentos_) {
        if (!d) {
            d = documento;
            break;
        }
    }
    return documento;
}

DocumentoMsb* ParserMsb::ParseTexto(const char* texto, TablaMacros* macros) {
    auto* doc = new (std::nothrow) DocumentoMsbTexto;
    if (!doc) return nullptr;
    ErrorMsb error;
    // A null text is parsed as an empty one. On failure the document is deleted here, and the
    // nodes made so far go with it.
    if (doc->Parse(*this, texto ? texto : "", macros, error) != 0) {
        ultimoError_ = error;
        delete doc;
        return nullptr;
    }
    ultimoError_.Clear();
    return Registra(doc);
}

DocumentoMsb* ParserMsb::LoadFichero(const char* ruta, TablaMacros* macros) {
    ultimoError_.Clear();
    int32_t tamano = 0;
    char* imagen = CargaFicheroEnMemoria(ruta, &tamano);
    if (!imagen) return nullptr;
    DocumentoMsb* doc = nullptr;
    ErrorMsb error;
    // The length is tested first, so a file under four bytes is not compared past its contents and
    // is taken as text.
    if (tamano >= 4 && std::memcmp(imagen, "BSMB", 4) == 0) {
        auto* compilado = new (std::nothrow) DocumentoMsbCompilado;
        uint32_t posicion = 0;
        int codigo =
            compilado ? compilado->Load(reinterpret_cast<const uint8_t*>(imagen), size_t(tamano), &posicion) : 0;
        if (codigo != 0) error.SetCompilado(codigo, posicion);
        doc = compilado;
    } else {
        auto* texto = new (std::nothrow) DocumentoMsbTexto;
        // The return value is not needed: valido carries the outcome to the common check below.
        if (texto) texto->Parse(*this, imagen, macros, error);
        doc = texto;
    }
    FreeMemoria(imagen);
    if (!doc) return nullptr;
    // Compiled nodes answer only through their slot: without a free one the file is refused.
    if (doc->valido && dynamic_cast<DocumentoMsbCompilado*>(doc) &&
        std::find(std::begin(documentos_), std::end(documentos_), nullptr) == std::end(documentos_)) {
        // Marking it invalid sends it through the same clean-up as a failed load. A text document
        // is still returned when the slots are full.
        doc->valido = false;
        error.SetCompilado(ERROR_BSMB_SIN_HUECO, 0);
    }
    if (!doc->valido) {
        ultimoError_ = error;
        delete doc;
        return nullptr;
    }
    return Registra(doc);
}

void ParserMsb::FreeDocumento(DocumentoMsb* documento) {
    if (!documento) return;
    // The slot and ultimo_ are cleared before the delete, or FindDocumento would call Contains on
    // a destroyed document. An unregistered document matches no slot and is still deleted.
    for (DocumentoMsb*& d : documentos_)
        if (d == documento) d = nullptr;
    if (ultimo_ == documento) ultimo_ = nullptr;
    delete documento;
}

DocumentoMsb* ParserMsb::FindDocumento(const NodoMsb* nodo) {
    // Repeated questions about nodes of one document are answered by this single check; a miss
    // below resets ultimo_ to null.
    if (ultimo_ && ultimo_->Contains(nodo)) return ultimo_;
    DocumentoMsb* encontrado = nullptr;
    for (DocumentoMsb* d : documentos_) {
        if (d && d->Contains(nodo)) {
            encontrado = d;
            break;
        }
    }
    ultimo_ = encontrado;
    return encontrado;
}
