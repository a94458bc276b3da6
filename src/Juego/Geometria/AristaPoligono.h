// An edge of a floor polygon, from its start vertex to its end vertex in outline order, with what
// lies across it: neighbour, twin edge, step height and door.
#pragma once

#include "utils/Poligono2D.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;

// What a ray crossing reports when there is none.
inline constexpr float kSinCorte = -10000.0f;

class AristaPoligono {
public:
    // Flags from the file.
    static constexpr uint32_t kNuncaEscalon = 0x2;
    static constexpr uint32_t kNuncaMuro = 0x8;
    static constexpr uint32_t kNuncaCaida = 0x10;
    static constexpr uint32_t kNuncaCaidaAlta = 0x20;
    // Flags set at load and by the game.
    static constexpr uint32_t kPuertaCerrada = 0x10000;
    static constexpr uint32_t kOtroLadoMasBajo = 0x40000;
    static constexpr uint32_t kEscalonTrepable = 0x80000;
    static constexpr uint32_t kCaida = 0x400000;
    static constexpr uint32_t kCaidaAlta = 0x800000;
    // Step of an edge without twin.
    static constexpr float kSinEscalon = 1e8f;

    PoligonoSuelo* GetPoligono() const { return poligono; }

    // Parameter t of the ray O + t D where it leaves (enters) across this edge, kSinCorte when it
    // does not; an origin on the edge's line that moves outward (inward) gives 0.
    float CorteSalida(float ox, float oy, float dx, float dy) const;
    float CorteEntrada(float ox, float oy, float dx, float dy) const;
    // Parameter of the crossing of the ray's line with the edge, without a side test.
    float CorteRecta(float ox, float oy, float dx, float dy) const;
    float CorteRecta2(float ox, float oy, float ddx, float ddy) const { return CorteRecta(ox, oy, ddx, ddy); }

    // Door links: both door edges of the door's behaviour get the door and the closed flag.
    bool CierraPuerta(Bicho* puerta);
    bool AbrePuerta();
    bool IsPuertaCerrada() const;
    // The point of the edge nearest to p.
    void PuntoMasCercano(const Vertice2D& p, Vertice2D& out) const;

    const Vertice2D* v0 = nullptr;
    const Vertice2D* v1 = nullptr;
    float h0 = 0, h1 = 0;
    float dx = 0, dy = 0;
    PoligonoSuelo* poligono = nullptr;
    PoligonoSuelo* vecino = nullptr;
    AristaPoligono* gemela = nullptr;
    Bicho* puerta = nullptr;
    float escalon = kSinEscalon;
    uint32_t flags = 0;
    int32_t marca = 0;
    int16_t cadena = -1; // wall chain number
    int16_t extra = 0;
};
