// The physical-state table: the body measures of each physical state a pedestrian can hold and
// the transition animation between two of them; and the carrying posture's animation codes.
#pragma once

#include <cstdint>

struct EntradaEstadoBicho {
    float altura = 0; // 50 stands for the owner's own height when a change of state applies it
    float alturaCorte = 0;
    uint8_t zonaCharco = 0;       // a flat selection zone instead of a cylinder
    uint8_t medidasAlEmpezar = 0; // measures applied when the transition starts
    uint8_t enganchaDummy = 0;    // the dummy is tied to the object in use
    float radio = 0;
    float desplazamiento = 0;
    int32_t actividadFinal = 0; // only whether it is zero is read
};

struct TransicionEstadoBicho {
    int32_t anim = -1; // -1: the change is applied at once
};

class TablaEstadosBicho {
public:
    static constexpr int32_t kNumFilas = 15;
    static constexpr int32_t kIndicePorDefecto = 16;

    // The one table, built on first use (the pedestrian motor asks for it when it is made).
    static const TablaEstadosBicho& Get();
    // The row of a physical-state code, -1 when it has none.
    static int32_t GetFila(int32_t codigo);

    // A code or index without a row gives the default row (all zeros).
    const EntradaEstadoBicho& GetEntrada(int32_t codigo) const;
    const EntradaEstadoBicho& GetEntradaIndice(int32_t indice) const;
    // Without a row for either code: no animation.
    const TransicionEstadoBicho& GetTransicion(int32_t actual, int32_t nuevo) const;

private:
    TablaEstadosBicho();
    EntradaEstadoBicho filas[kNumFilas];
    TransicionEstadoBicho transiciones[kNumFilas][kNumFilas];
};

// The codes of the pedestrian animation table for posture 5, by kind of load (varianteCarga);
// 0 for a kind outside 0..5.
class TablaPosturaCarga {
public:
    static constexpr int32_t kNumFilas = 6;
    static int32_t GetAvance(int32_t fila);
    static int32_t GetQuieto(int32_t fila);
    static int32_t GetGiroCorto(int32_t fila); // over 45 up to 110 degrees
    static int32_t GetGiroLargo(int32_t fila); // over 110 degrees
};
