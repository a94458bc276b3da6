// A facade path: the chain of facades a character hanging on a wall crosses, from its facade to
// a target facade, with where it leaves and enters each one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DescFachada;
class StreamGrabacion;

// One facade of the chain after the start facade.
struct PasoFachada {
    DescFachada* fachada = nullptr;
    uint8_t esquinaExterior = 0;
    float salida[3] = {};  // where the previous facade is left
    float entrada[3] = {}; // where this one is reached
};

class RutaFachada {
public:
    // Frees the steps, clears the start facade, the points and the count; ready; 0.
    int32_t Reset();
    void Libera() {
        if (!listo) return;
        pasos.clear();
        listo = 0;
    }
    // n cleared steps, only when ready; 1 otherwise or out of memory.
    int32_t SetNumPasos(int32_t n);
    int32_t GetNumPasos() const { return int32_t(pasos.size()); }
    // The start facade for 0, else the facade of step i - 1; null outside the chain.
    DescFachada* GetFachada(int32_t i) const;
    DescFachada* GetUltimaFachada() const { return pasos.empty() ? nullptr : pasos.back().fachada; }
    // The start facade's scenario, -1 without one.
    int32_t GetEscenario() const;
    PasoFachada* GetPaso(int32_t i) { return i >= 0 && i < GetNumPasos() ? &pasos[size_t(i)] : nullptr; }
    // The saved form; a failed load frees the steps and clears ready.
    int32_t Serializa(int grabar, StreamGrabacion* s);

    uint8_t listo = 0;
    int32_t palabra = 0;
    DescFachada* inicio = nullptr;
    float puntoInicio[3] = {};
    float puntoFin[3] = {};
    std::vector<PasoFachada> pasos;
};
