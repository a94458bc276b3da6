// Visits the floor polygons around a start polygon ring by ring, using its sector's visit stamp.
#pragma once

#include <cstdint>
#include <vector>

class PoligonoSuelo;
class Sector;

class ExploradorPoligonos {
public:
    using Filtro = bool (*)(PoligonoSuelo*);

    ExploradorPoligonos() = default;
    ExploradorPoligonos(const ExploradorPoligonos&) = delete;
    ExploradorPoligonos& operator=(const ExploradorPoligonos&) = delete;
    ~ExploradorPoligonos() { Termina(); }

    // The start polygon becomes the first ring; 1 without a polygon.
    int Inicia(PoligonoSuelo* poligono);
    // Polygons the filter refuses are marked visited but left out of the rings.
    void SetFiltro(Filtro f) { filtro = f; }
    // Replaces the ring by the unvisited neighbours of its polygons; false once none are left.
    bool SiguienteAnillo();
    PoligonoSuelo* GetPoligono(uint32_t i) const { return i < anillo.size() ? anillo[i] : nullptr; }
    uint32_t GetNumPoligonos() const { return uint32_t(anillo.size()); }
    // Gives the stamp back.
    void Termina();

    uint8_t activo = 0;
    uint8_t terminado = 0;
    Sector* sector = nullptr;
    std::vector<PoligonoSuelo*> anillo;
    Filtro filtro = nullptr;
};
