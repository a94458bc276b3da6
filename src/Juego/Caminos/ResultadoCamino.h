// What a path search hands back: the straight segment or the chain of path nodes from the start to
// the goal, with both ends, the character and the cost.
#pragma once

#include "Juego/Caminos/NodoCamino.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class StreamGrabacion;

class ResultadoCamino {
public:
    ResultadoCamino() = default;
    ~ResultadoCamino() {
        LiberaNodos();
        delete[] reserva;
    }
    ResultadoCamino(const ResultadoCamino&) = delete;
    ResultadoCamino& operator=(const ResultadoCamino&) = delete;

    // Frees the nodes when active, clears everything (cost -1.0) and sets active; 0.
    int Reset();
    // Frees the nodes whatever the active flag and clears all but the active flag; 0.
    int Limpia();
    // When active, frees the nodes and clears the flag.
    void Libera();
    // Cleared, then n fresh nodes; 1 when they cannot be allocated (the count stays 0).
    int Reserva(uint32_t n);
    // Room for n nodes kept for later searches, so that none of at most n nodes allocates; left as
    // it was when the memory cannot be had.
    void ReservaCapacidad(uint32_t n);
    // The save record; a failed load releases the record and clears active. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);

    bool IsActivo() const { return activo != 0; }
    uint32_t GetNumNodos() const { return numNodos; }
    NodoCamino* GetNodo(uint32_t i) const { return i < numNodos ? nodos + i : nullptr; }

    uint8_t activo = 0;
    uint32_t numNodos = 0;
    PoligonoSuelo* poligonoInicio = nullptr;
    PoligonoSuelo* poligonoFin = nullptr;
    Bicho* bicho = nullptr;
    float coste = -1.0f;
    NodoCamino* nodos = nullptr;
    float inicio[3] = {};
    float fin[3] = {};
    uint8_t recto = 0;
    uint8_t pararAntes = 0;

private:
    // The nodes of the last reservation, kept so that a steady search allocates nothing.
    NodoCamino* reserva = nullptr;
    uint32_t capacidadReserva = 0;

    void LiberaNodos();
    void Vacia();
};
