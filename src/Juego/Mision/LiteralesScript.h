// The script compiler's literal and operator routines: the shapes of an argument node, the type
// names and the built-in function table's names and result types.
#pragma once

#include "Juego/Scripts/ValorScript.h"

#include <cstdint>

class NodoMsb;

// The type the elements of a list type take; -1 for any other type (and for the multi-type list,
// whose elements keep their own).
int32_t GetOperadorDeToken(int32_t tipoLista);
// A variable: one word beginning with '$'.
bool IsLiteralCadena(const NodoMsb* n);
// An element of a list variable: ( $name { index } ), or with "{{" and "}}".
bool IsLiteralPosicion(const NodoMsb* n);
// A built-in call: ( %name ( arguments ) ).
bool IsLiteralPar(const NodoMsb* n);
// A condition: ( operator a ) or ( a operator b ).
bool ParseCondicion(const NodoMsb* n);
// The variable's name after the '$' of a variable or of a list element; false for another shape.
bool GetNombreVariable(const NodoMsb* n, char (&nombre)[32]);

class FuncionInterna {
public:
    static constexpr int32_t kNumFunciones = 29;
    // The id of the built-in function of that name (any case, without its '%'), or -1.
    static int32_t FindPorNombre(const char* nombre);
    // The function's result type; -1 for an id outside the table.
    static int32_t GetDato(int32_t id);
};
