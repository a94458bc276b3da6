// Writer of graphic libraries (.GRL): named palettes and named run-length images of 8-bit indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PaletaGrl {
    std::string nombre;
    std::vector<uint8_t> rgb; // R, G, B triples
};

struct ImagenGrl {
    std::string nombre;
    int32_t paleta = 0; // index into the palettes; -1 binds none
    int32_t ancho = 0, alto = 0;
    int32_t puntoX = 0, puntoY = 0;
    std::vector<uint8_t> indices; // ancho × alto, index 0 transparent
};

// One row coded as alternating transparent and solid runs (states 0 and 2; 1 and 3 left empty).
std::vector<uint8_t> CodificaFilaGrl(const uint8_t* indices, int32_t ancho);
// The whole file.
std::vector<uint8_t> EscribeGrl(const std::vector<PaletaGrl>& paletas, const std::vector<ImagenGrl>& imagenes);
// Reads an 8-bit image file in a format the game reads (BMP, PCX, IFF, TGA) into an image and
// its palette. False when it cannot be read or is not 8-bit.
bool LeeImagenParaGrl(const std::string& ruta, ImagenGrl& imagen, PaletaGrl& paleta);
// The demo's effects library: the ramp palettes and a few effect sprites.
std::vector<uint8_t> GrlEfectosDemo();
