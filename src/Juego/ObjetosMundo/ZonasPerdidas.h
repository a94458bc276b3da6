// Zones lost by the enemy (ZONAS_PERDIDAS_ALEMANES): named floor zones of a scenario, each with a
// route of points along which an enemy soldier standing in the zone leaves it. Indexed by scenario;
// not saved: a restored game reads the section again.
#pragma once

#include <cstdint>
#include <vector>

class NodoMsb;
class PoligonoSuelo;

struct ZonaPerdida {
    // The named zone of the scenario's sector and the scenario; -1 when a name is unknown.
    int32_t zona = -1;
    int32_t escenario = -1;
    // Its index in the section.
    int32_t numero = 0;
    std::vector<float> puntos; // x, y, z per point
    uint8_t cargada = 0;
    int32_t GetNumPuntos() const { return int32_t(puntos.size() / 3); }
};

class ZonasPerdidas {
public:
    // An entry per child ("ZONA", "ESC", "PUNTOS"), then the per-scenario index. 0, or 1 when the
    // points of an entry cannot be stored (the reading stops there).
    int Load(const NodoMsb* seccion);
    // The last entry, in file order, of the polygon's scenario whose zone holds the polygon: its
    // number; false when none, or when the polygon lies outside the world's sectors.
    bool FindZonaPoligono(const PoligonoSuelo* poligono, int32_t& numero) const;
    // Point i of entry number; null when either is out of range.
    const float* GetZona(int32_t numero, int32_t i) const;
    void Free();

    bool IsCargado() const { return cargado != 0; }
    int32_t GetNumZonas() const { return int32_t(zonas.size()); }
    const ZonaPerdida* GetEntrada(int32_t numero) const;

private:
    uint8_t cargado = 0;
    std::vector<ZonaPerdida> zonas;
    // Per scenario, its entries' indices in file order.
    std::vector<std::vector<int32_t>> porEscenario;
};
