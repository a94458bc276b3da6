// Automatic transfers: floor polygons that move a character who enters them at once to a point,
// often in another scenario. The world reads them from its mission's AUTOTRANSFERS list.
#pragma once

#include <cstdint>
#include <vector>

class Mundo;
class NodoMsb;
class PoligonoSuelo;

struct AutoTransfer {
    // Users mask.
    static constexpr uint32_t kPeatones = 0x1;
    static constexpr uint32_t kVehiculos = 0x2;

    PoligonoSuelo* origen = nullptr;
    PoligonoSuelo* destino = nullptr;
    int32_t escenario = -1;
    float pos[3] = {};
    uint32_t anguloOrigen = 0;
    uint32_t anguloDestino = 0;
    uint32_t flags = 0;
};

class GestorAutoTransfers {
public:
    // Source-polygon flags: pedestrians' and vehicles' automatic transfers.
    static constexpr uint32_t kFlagPoligono = 0x800000;
    static constexpr uint32_t kFlagPoligonoVehiculos = 0x1000000;

    // Reads the list in order; entries whose scenario, polygon or arrival is not found are dropped.
    // The source polygons are flagged through the world's activation manager, and the pedestrians'
    // ones get the world's transfer link (the first transfer of a polygon). 0.
    int Load(const NodoMsb* lista, Mundo* mundo);
    // The first transfer, in read order, whose source is the polygon; null when none.
    const AutoTransfer* FindAutoTransfer(const PoligonoSuelo* p) const;
    // Also empties the world's transfer links the load filled.
    void Vacia();
    bool IsCargado() const { return cargado != 0; }
    int32_t GetNumTransfers() const { return int32_t(transfers.size()); }

    std::vector<AutoTransfer> transfers;

private:
    uint8_t cargado = 0;
    // The world whose transfer links the load filled; Vacia empties them.
    Mundo* mundoEnlaces = nullptr;
};

// Degrees to a binary angle (2^31/180 per degree), truncated through 64 bits and wrapped.
uint32_t GradosAAnguloBinario(float grados);
