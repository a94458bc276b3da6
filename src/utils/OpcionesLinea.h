// Command-line options: "-Name value" pairs in command-line order, names upper-cased. A switch
// starts at a '-' that begins a word; its value runs to the next one, so paths may hold '-'. A
// quoted stretch of a value keeps its blanks and may begin with '-'.
#pragma once

#include "utils/ListaEnlazada.h"

#include <string>

struct OpcionLinea {
    char* nombre;
    char* valor;
};

class OpcionesLinea {
public:
    OpcionesLinea() = default;
    ~OpcionesLinea() { Free(); }
    OpcionesLinea(const OpcionesLinea&) = delete;
    OpcionesLinea& operator=(const OpcionesLinea&) = delete;

    int Parse(const char* lineaComandos);
    void AddOpcion(const char* nombre, const char* valor);
    // The first pair of that name, case ignored; null when absent.
    const OpcionLinea* FindOpcion(const char* nombre) const;
    bool Existe(const char* nombre) const { return FindOpcion(nombre) != nullptr; }
    // 1 when absent (palabras = 0); else 0, copying the value's blank-separated words into the
    // buffers in order, each cut to its size - 1; blanks within quotes do not separate words and
    // the quotes are dropped. palabras counts the buffers filled.
    int GetValores(const char* nombre, int& palabras, int n, char* const* buffers, const int* tamanos) const;
    // The usual case: the switch has exactly one word. False otherwise.
    bool GetValorUnico(const char* nombre, char* buffer, int tamano) const;
    void Free();

    ListaEnlazada<OpcionLinea*>& GetLista() { return lista_; }

private:
    ListaEnlazada<OpcionLinea*> lista_;
};

extern OpcionesLinea* g_OpcionesLinea;

// Joins argv[1..] into one command line as the parser expects it; an argument holding blanks is
// quoted so that it stays one word.
std::string UneArgumentos(int argc, char** argv);
