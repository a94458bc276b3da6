// The script compiler's literal and operator routines: the shapes of an argument node, the type
// names.
#pragma once

#include "Juego/Scripts/FuncionesInternas.h"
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
