// The mission's named typed variables (section VARIABLES): integers, reals, texts and booleans
// that conditions and the objectives window read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NodoMsb;
class StreamGrabacion;

class VariablesMision {
public:
    enum : int32_t { TIPO_INT = 0, TIPO_FLOAT = 1, TIPO_STR = 2, TIPO_BOOL = 3, TIPO_DESCONOCIDO = -1 };

    struct Variable {
        std::string nombre;
        int32_t tipo = TIPO_DESCONOCIDO;
        int32_t entero = 0;
        float real = 0.0f;
        std::string texto;
        uint8_t booleano = 0;
    };

    // Always 0.
    int Load(const NodoMsb* nodo);
    void Libera();
    // The first variable of that name, ignoring case; -1 when none.
    int32_t GetIndice(const char* nombre) const;
    Variable* GetVariable(int32_t indice) {
        return indice >= 0 && size_t(indice) < variables.size() ? &variables[size_t(indice)] : nullptr;
    }
    // The type of a TIPO text, ignoring case: 0..3, or -1.
    static int32_t GetTipo(const char* nombre);

    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<Variable> variables;
};
