// Writer of packed tile files ("FCDE", versions 1 and 2): the codebook made from the pictures,
// the tile encoder, tile grids with shared identical tiles and substitutions, and the demo
// harbour scenario's tile file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Pixels are 0xRRGGBB, row by row.
struct SustitucionEscrita {
    uint32_t evento = 0;
    uint32_t columna = 0, fila = 0;
    std::vector<uint32_t> rgb; // the replacing 64 x 64 tile
};

struct ImagenTilesEscrita {
    uint32_t nivel = 0; // level id
    uint32_t ancho = 0, alto = 0;
    uint32_t valor = 0;
    std::vector<uint32_t> rgb;
    std::vector<SustitucionEscrita> sustituciones; // version 2 only
};

struct FicheroTilesEscrito {
    uint32_t version = 2; // 1 or 2
    // Per viewpoint its pictures; every viewpoint has as many as the first.
    std::vector<std::vector<ImagenTilesEscrita>> puntosVista;
};

using CodigosTiles = std::array<uint8_t, 320>; // 256 luminances, 32 Cb, 32 Cr

CodigosTiles CalculaCodigosTiles(const std::vector<const std::vector<uint32_t>*>& imagenes);
// One 64 x 64 tile of a picture at (x0, y0): presence map and 64 blocks (3592 bytes). Blocks
// wholly outside the picture are absent.
std::vector<uint8_t> CodificaTile(const CodigosTiles& codigos, const std::vector<uint32_t>& rgb, uint32_t ancho,
                                  uint32_t alto, uint32_t x0, uint32_t y0);
std::vector<uint8_t> EscribeFicheroTiles(const FicheroTilesEscrito& f);

// The demo scenario's tile file: level ids 0 and 2 for both viewpoints, one substitution.
// The demo harbour's pre-drawn map at full detail, in pixels; the scene file's pictures match it.
// Its world is moved 320 rows down and it reaches 128 columns east of the harbour's own drawing
// (1280 x 960, its buildings), so that the yard north-east of the far bank (x 450-1050, y 500-800)
// lies on it.
constexpr uint32_t kAnchoMapaDemo = 1408, kAltoMapaDemo = 1280;
constexpr int32_t kBajadaMapaDemo = 320;
constexpr uint32_t kAnchoPropioDemo = 1280, kAltoPropioDemo = 960;

// Where the harbour's picture lies: its size in pixels and how many rows its world is moved down
// (a multiple of 64, so that the tiles keep their content).
struct LienzoPuerto {
    uint32_t ancho = kAnchoMapaDemo, alto = kAltoMapaDemo;
    int32_t bajada = kBajadaMapaDemo;
};
// The balloon's field east of the yard (x 1050-2050, y 150-1150) on the picture.
constexpr LienzoPuerto kLienzoCampoDemo{2432, 1600, 640};
// The harbour's own drawing alone, its world not moved: the yard and the north lie off it.
constexpr LienzoPuerto kLienzoPropioDemo{kAnchoPropioDemo, kAltoPropioDemo, 0};

FicheroTilesEscrito FicheroTilesDemo(uint32_t version);
FicheroTilesEscrito FicheroTilesDemo(uint32_t version, const LienzoPuerto& l);
// The same harbour on the larger picture, drawn from the floors of the harbour with the field.
FicheroTilesEscrito FicheroTilesCampoDemo();
// The event that opens the breach in the demo's warehouse wall.
constexpr uint32_t kEventoBrechaDemo = 1;
