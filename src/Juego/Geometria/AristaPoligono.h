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
    static constexpr uint32_t kMuro = 0x100000;
    static constexpr uint32_t kMuroGolpeable = 0x200000;
    static constexpr uint32_t kMuroTramo = 0x1000000;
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

    // The point d units from base along the inward normal, or halfway to the polygon's border
    // when that falls outside it.
    static void PuntoInterior(const AristaPoligono* e, const float base[2], float d, float out[2]);
    // Access across a drop edge: whether it can be used from p, and the polygon landed on.
    bool GetPuntoAcceso(const float p[3], bool calcula, PoligonoSuelo** poligonoOut = nullptr) const;
    // The standing point beyond the edge for a character at p; no polygon when there is none.
    void PuntoAcceso(const float p[3], float a[3], PoligonoSuelo** poligonoOut) const;
    static void PuntoAccesoLejano(const AristaPoligono* e, const float p[3], float d, float a[3],
                                  PoligonoSuelo** poligonoOut);
    // The edge's access point lies within 40 units of p (Desde also refuses a height gap over 314).
    bool TestAccesoDesde(const float p[3]) const;
    bool TestAccesoCerca(const float p[3]) const;
    // Standing points on both sides of the point q on the edge for the path search: near in this
    // edge's polygon, far in the neighbour; aux is scratch.
    void PuntosCruce(const float q[3], float cerca[3], float aux[3], float lejos[3]) const;
    void PuntosCruceAltura(const float q[3], float cerca[3], float aux[3], float lejos[3]) const;
    void PuntosCruceAgua(const float q[3], float cerca[3], float aux[3], float lejos[3]) const;

    const Vertice2D* v0 = nullptr;
    const Vertice2D* v1 = nullptr;
    float h0 = 0, h1 = 0;
    float dx = 0, dy = 0;
    PoligonoSuelo* poligono = nullptr;
    PoligonoSuelo* vecino = nullptr;
    AristaPoligono* gemela = nullptr;
    Bicho* puerta = nullptr;
    // The ladder placed across the edge, set and cleared by the ladder.
    Bicho* escala = nullptr;
    float escalon = kSinEscalon;
    uint32_t flags = 0;
    int32_t marca = 0;
    int16_t cadena = -1; // wall chain number
    int16_t extra = 0;
};
