// The script compiler's literal and operator routines.
#include "Juego/Mision/LiteralesScript.h"

#include "Juego/Scripts/TablaOperadores.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

// A bare word's text; null for a list or an empty node.
const char* Palabra(const NodoMsb* n) {
    if (!n || n->GetNumElementos() > 0) return nullptr;
    const char* t = n->GetCadena();
    return t && t[0] ? t : nullptr;
}

// Looks at the first character alone, so a bare "$" passes as a variable.
bool EmpiezaPor(const NodoMsb* n, char c) {
    const char* t = Palabra(n);
    return t && t[0] == c;
}

bool EsPalabra(const NodoMsb* n, const char* a, const char* b) {
    const char* t = Palabra(n);
    return t && (std::strcmp(t, a) == 0 || std::strcmp(t, b) == 0);
}

// Palabra goes first, so a null node, a list or an empty word is refused before the operator table
// is asked.
bool EsOperador(const NodoMsb* n) { return Palabra(n) && TablaOperadores::EsOperador(n); }

} // namespace

int32_t GetOperadorDeToken(int32_t tipoLista) { return GetTipoElemento(tipoLista); }

bool IsLiteralCadena(const NodoMsb* n) { return EmpiezaPor(n, '$'); }

// Four elements with the index third: ( $lista { 2 } ) passes. The index itself is not examined.
bool IsLiteralPosicion(const NodoMsb* n) {
    return n && n->GetNumElementos() == 4 && EmpiezaPor(n->GetElemento(0), '$') &&
           EsPalabra(n->GetElemento(1), "{", "{{") && EsPalabra(n->GetElemento(3), "}", "}}");
}

// The arguments in the second element are not examined.
bool IsLiteralPar(const NodoMsb* n) { return n && n->GetNumElementos() == 2 && EmpiezaPor(n->GetElemento(0), '%'); }

// The count decides where the operator must stand: first of two or middle of three. Operands are
// not checked.
bool ParseCondicion(const NodoMsb* n) {
    if (!n) return false;
    const int32_t k = n->GetNumElementos();
    return (k == 2 && EsOperador(n->GetElemento(0))) || (k == 3 && EsOperador(n->GetElemento(1)));
}
