// The operators of script conditions: id, operand count and text.
#pragma once

#include <cstdint>

class NodoMsb;

class TablaOperadores {
public:
    struct Operador {
        int32_t id;
        int32_t operandos;
        const char* texto;
    };
    static constexpr int32_t kNumOperadores = 10;

    // Puts every row at the index of its id; done once before the first look-up.
    static void Init();
    // 0 when the node's text names an operator of that operand count; the id (or -1) is stored.
    static int Find(const NodoMsb* nodo, int32_t& resultado, int32_t operandos);
    static int32_t GetOperador(const char* texto);
    // A bare word naming an operator.
    static bool EsOperador(const NodoMsb* nodo);
    static const Operador& Get(int32_t id);
};
