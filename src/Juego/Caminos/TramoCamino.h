// A path leg: the followable form of one search result, the floor polygons and passages of a path
// each with the point where the path enters it, between a start point and an end point.
#pragma once

#include "Juego/Caminos/NodoCamino.h"

#include <cstdint>

class AristaPoligono;
class Bicho;
class PoligonoSuelo;
class ResultadoCamino;
class StreamGrabacion;

struct SegmentoTramo {
    NodoCamino nodo;
    // The edge crossed to enter this entry's polygon (an edge of the previous polygon), or none.
    AristaPoligono* arista = nullptr;
    int32_t subindice = -1;
    float punto[3] = {};
};

class TramoCamino {
public:
    TramoCamino() = default;
    ~TramoCamino() { delete[] segmentos; }
    TramoCamino(const TramoCamino&) = delete;
    TramoCamino& operator=(const TramoCamino&) = delete;

    // Clears everything (the array kept for reuse) and sets ready; 0.
    int Reset();
    // When ready: frees the array and clears ready.
    void Libera();
    // Clears everything but ready, keeping the array for reuse.
    void Vacia();
    // Clears the leg (ready untouched) and makes room for n entries (head included): n - 1 array
    // entries; 1 when they cannot be allocated.
    int SetNumEntradas(uint32_t n);
    // Room for n entries kept for later legs, so that none of at most n entries allocates; left as
    // it was when the memory cannot be had.
    void ReservaCapacidad(uint32_t n);
    // Entry k: the head for 0, else array element k - 1; null past the end.
    const NodoCamino* GetEntrada(uint32_t k) const;
    SegmentoTramo* GetSegmento(uint32_t i) const { return i < numSegmentos ? segmentos + i : nullptr; }
    // The 3D length along the entries; a step out of a transfer counts nothing. Cached.
    float GetLongitud();
    int32_t CuentaTransfers() const;
    // Builds the leg from a search result; 1 when the owner or the leg is missing, an allocation
    // fails or the owner has no floor polygon for the posture points.
    static int Construye(Bicho* dueno, TramoCamino* tramo, const ResultadoCamino& r, float holgura, int32_t tipo,
                         bool modo3D);
    // The save record; a failed load frees the array and clears ready. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t listo = 0;
    NodoCamino cabeza;
    float inicio[3] = {};
    float fin[3] = {};
    PoligonoSuelo* poligonoFin = nullptr;
    uint32_t numSegmentos = 0;
    SegmentoTramo* segmentos = nullptr;
    uint32_t capacidad = 0; // entries the array holds, numSegmentos or more
    uint8_t pararAntes = 0;
    uint8_t cruzaSubarista = 0;
    uint8_t recto = 0;
    uint8_t longitudCalculada = 0;
    uint8_t libre = 0;
    float longitud = 0;
    int32_t palabraLibre = 0;

private:
    void Limpia();
};
