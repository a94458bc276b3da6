// A facade path: the chain of facades a character hanging on a wall crosses, from its facade to
// a target facade, with where it leaves and enters each one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DescFachada;
class StreamGrabacion;
struct ConexionFachada;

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
    // The leave and enter points of every step: the facades laid flat side by side, the straight
    // line from the start to the end point crossed with each joint. 1 when two facades of the
    // chain are not connected.
    int32_t CalculaPuntos();
    // The saved form; a failed load frees the steps and clears ready.
    int32_t Serializa(int grabar, StreamGrabacion* s);

    uint8_t listo = 0;
    int32_t palabra = 0;
    DescFachada* inicio = nullptr;
    float puntoInicio[3] = {};
    float puntoFin[3] = {};
    std::vector<PasoFachada> pasos;
};

// Corner flags of a connection.
constexpr uint32_t CONEXION_ESQUINA_EXTERIOR = 0x1;
constexpr uint32_t CONEXION_ESQUINA_ABIERTA = 0x2;
// The connection of `desde` leading to `hasta`, right side first; lado 1 for right, 0 for left.
// The flags: an outer corner, or an inner corner turned wide. Null when none.
ConexionFachada* FindConexionFachada(DescFachada* desde, DescFachada* hasta, int32_t* lado, uint32_t* flags);
