// Polygon records of meshes read from files, the two shared pools their vertex indices and texture
// coordinates live in, and the reader of one polygon in its full or compact form.
#pragma once

#include <cstdint>
#include <vector>

class Fichero;
class GestorMateriales;

struct CoordPoligono {
    float u = 0.0f, v = 0.0f;
};

// A growable pool: grows by at least its step, trimmed once reading is done.
template <class T> struct PoolDin {
    bool creado = false;
    int32_t paso = 1;
    int32_t capacidad = 0;
    int32_t cuenta = 0;
    std::vector<T> datos;

    // Index of the first of n new entries; -1 when n is not positive or memory runs out.
    int32_t Reserva(int32_t n);
};

class GEPoolPoligonos;

struct GEPoligonoMalla {
    uint32_t indices = 0;    // first entry in the index pool
    uint32_t coords = 0;     // first entry in the coordinate pool
    uint8_t numVertices = 0; // 0: no polygon
    uint16_t material = 0;

    // Reserves n entries in both pools and fills the record; 0 when it holds a polygon then.
    int Reserva(uint32_t n, uint16_t mat, GEPoolPoligonos& pools);
    void Libera() { numVertices = 0; }
};

class GEPoolPoligonos {
public:
    static constexpr int32_t kCapacidadFondo = 4000;
    static constexpr int32_t kPasoFondo = 2000;

    // Frees what there was and makes room for capacidad entries in each pool; 0, or 1 without memory.
    int Crea(int32_t capacidad, int32_t paso);
    void Libera();
    // Trims both pools to their used counts.
    void Ajusta();
    // Checks the record against the trimmed pools; a record that does not fit loses its polygon.
    void Resuelve(GEPoligonoMalla& p) const;

    // The record's lists; null for a record without a polygon.
    const uint16_t* GetIndices(const GEPoligonoMalla& p) const;
    const CoordPoligono* GetCoords(const GEPoligonoMalla& p) const;
    uint16_t* GetIndices(const GEPoligonoMalla& p);
    CoordPoligono* GetCoords(const GEPoligonoMalla& p);

    bool IsCreado() const { return indices.creado && coords.creado; }

    PoolDin<uint16_t> indices;
    PoolDin<CoordPoligono> coords;
};

class GELectorPoligono {
public:
    enum : int {
        OK = 0,
        ERR_SIN_STREAM = 1,
        ERR_CABECERA = 5,
        ERR_RESERVA = 6,
        ERR_INDICE = 7,
        ERR_COORDENADA = 8,
    };
    static constexpr uint32_t kMaxVertices = 255;

    // 2 when pools are given without a stream, 4 without pools or record, else 0.
    int Init(GEPoolPoligonos* pools, Fichero* f, GEPoligonoMalla* poligono);
    // One polygon from the bound stream. mapa (numMapa entries) maps file material numbers;
    // materiales scales the coordinates by the material's factors. A material number outside the
    // map or the manager fails with 5.
    int Lee(bool compacto, const uint32_t* mapa = nullptr, uint32_t numMapa = 0,
            GestorMateriales* materiales = nullptr);
    void Suelta() { fichero = nullptr; }

    Fichero* fichero = nullptr;
    GEPoligonoMalla* poligono = nullptr;
    GEPoolPoligonos* pools = nullptr;
};

// A 4.12 fixed-point value of a float, truncated toward zero and kept within 16 bits.
int16_t AFijo412(float f);
