// The built-in functions of full creature scripts: their table, the handlers and the result
// slots, one per scalar type.
#pragma once

#include <cstdint>

class ArgumentosFuncion;
class Variable;
class Variables;

// Declared type of an argument that takes any type.
constexpr int32_t kTipoArgumentoCualquiera = -2;

using ManejadorFuncion = void (*)(ArgumentosFuncion& argumentos, const Variables* variables, Variable& resultado);

struct FuncionInterna {
    int32_t id = -1;
    const char* nombre = "";
    int32_t numArgs = 0;
    int32_t numOpcionales = 0;
    int32_t tipos[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    const char* defectos = nullptr;
    const char* palabras[9][2] = {};
    int32_t tipoResultado = -1;
    ManejadorFuncion manejador = nullptr;

    // The id of that name (any case); -1 when none.
    static int32_t FindPorNombre(const char* nombre);
    // Empties the result slots.
    static void ResetResultados();
};

class TablaFuncionesInternas {
public:
    static constexpr int32_t kNumFunciones = 29;

    // Puts each row at the index of its id; once.
    static void Init();
    // Empties the eleven result slots and gives each its type.
    static void CreaResultados();
    // Null outside 0..28.
    static const FuncionInterna* GetFuncion(int32_t id);
    // -1 outside 0..28.
    static int32_t GetTipoResultado(int32_t id);
    // Runs the handler into the slot of the result type, emptied first, and gives the slot; null
    // outside 0..28 or for a list result. The slot holds the value only until the next call of a
    // function of the same result type.
    static Variable* Llama(int32_t id, ArgumentosFuncion& argumentos, const Variables* variables);
};

// The name of an id; "INDEFINIDO" for -1, "DESCONOCIDO" for any other id outside the table.
const char* NombreFuncion(int32_t id);
