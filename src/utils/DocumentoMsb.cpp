// The text document.
#include "utils/DocumentoMsb.h"

#include "utils/MacrosMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TokenizadorMsb.h"

// Builds a node tree from text in an arena that the document owns. Parse clears the old tree,
// lends the arena to the parser for the run and puts the previous one back afterwards.
bool DocumentoMsbTexto::Clear() {
    raiz = nullptr;
    arena_.Free();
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
    // Documents parsed while this one is (a macro's own) keep their own arenas.
    ArenaMsb* anterior = parser.GetArena();
    parser.SetArena(&arena_);
    raiz = parser.ParseValor(t, error, macros);
    parser.SetArena(anterior);
    // A root returned together with an error is dropped too, so a failed parse leaves no tree.
    if (!raiz || error.error) {
        raiz = nullptr;
        arena_.Free();
        valido = false;
    }
    local.Free();
    return valido ? 0 : 1;
}
