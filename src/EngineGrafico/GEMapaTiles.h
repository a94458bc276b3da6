// The tile grid of one picture of a packed tile file: tile numbers per 64 x 64 cell, the
// substitutions that replace cells when a game event happens, and the tile records of a picture
// held whole in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t kTamanoTile = 3592; // 8 presence bytes and 64 blocks of 56 bytes
constexpr uint16_t kSinTile = 0xFFFF;

// A tile as the views draw it: its compressed bytes, its decoded 64 x 64 copy and whether it has
// anything to draw.
struct RegistroTile {
    uint8_t* datos = nullptr;
    std::unique_ptr<uint16_t[]> imagen;
    uint8_t dibujo = 0;
};

struct SustitucionTile {
    uint32_t evento = 0;
    uint32_t columna = 0;
    uint32_t fila = 0;
    uint32_t tile = 0;
};

class GEMapaTiles {
public:
    GEMapaTiles() = default;
    virtual ~GEMapaTiles() { Libera(); }
    GEMapaTiles(const GEMapaTiles&) = delete;
    GEMapaTiles& operator=(const GEMapaTiles&) = delete;

    // Every cell without a tile, room for n substitutions. False when the grid cannot be had.
    bool Crea(uint32_t ancho, uint32_t alto, uint32_t n);
    virtual void Libera();
    // Binds the tile records of the whole picture when the size matches; otherwise releases.
    void SetDatos(uint32_t ancho, uint32_t alto, RegistroTile* registros);
    // Adds a substitution while there is room for it.
    bool AddSustitucion(const SustitucionTile& s);
    // Every substitution of the event replaces its cell; the scene of the scenario is told.
    void Aplica(int escenario, int puntoVista, int entrada, uint32_t evento);

    uint16_t GetTile(uint32_t columna, uint32_t fila) const {
        return columna < columnas && fila < filas ? rejilla[size_t(fila) * columnas + columna] : kSinTile;
    }
    void SetTile(uint32_t columna, uint32_t fila, uint16_t t) {
        if (columna < columnas && fila < filas) rejilla[size_t(fila) * columnas + columna] = t;
    }
    bool IsCreado() const { return rejilla != nullptr; }

    uint32_t ancho = 0, alto = 0;
    uint32_t columnas = 0, filas = 0;
    std::unique_ptr<uint16_t[]> rejilla;
    RegistroTile* datos = nullptr;
    std::vector<SustitucionTile> sustituciones;
    uint32_t capacidad = 0;
};
