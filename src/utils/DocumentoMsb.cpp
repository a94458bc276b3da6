// The text document.
#include "utils/DocumentoMsb.h"

#include "utils/MacrosMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TokenizadorMsb.h"

bool DocumentoMsbTexto::Clear() {
    delete raiz;
    raiz = nullptr;
    return DocumentoMsb::Clear();
}

int DocumentoMsbTexto::Parse(ParserMsb& parser, const char* texto, TablaMacros* macros, ErrorMsb& error) {
    Clear();
    valido = true;
    TokenizadorMsb t;
    t.SetTexto(texto);
    error.Clear();
    TablaMacros local;
    if (!macros) {
        local.Clear();
        macros = &local;
    }
    raiz = parser.ParseValor(t, error, macros);
    if (!raiz || error.error) {
        delete raiz;
        raiz = nullptr;
        valido = false;
    }
    local.Free();
    return valido ? 0 : 1;
}
