// The structured-text compiler: turns a text into the compiled form "BSMB" that the reader loads
// to the same document. A tag whose name ends in '<' and whose value is a list of three values
// (normal, easy, hard, as macro arguments are written) becomes a per-difficulty value under the
// name without the '<'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NodoMsb;

// Compiles a parsed text tree. 0 on success; 1 with a message when the tree cannot be compiled.
int CompilaArbolMsb(const NodoMsb* raiz, std::vector<uint8_t>& salida, std::string* error = nullptr);
// Parses a text (macros from DATA\MACROS\ through the file manager) and compiles it.
int CompilaTextoMsb(const char* texto, std::vector<uint8_t>& salida, std::string* error = nullptr);
// True when a compiled tree reads as the text tree does at the current difficulty; otherwise the
// first difference is described.
bool MismoArbolMsb(const NodoMsb* texto, const NodoMsb* compilado, std::string* diferencia = nullptr);
// Whether a word is compiled as a number: only when every number getter reads it as the text does.
bool IsNumeroCompilable(const char* palabra);
