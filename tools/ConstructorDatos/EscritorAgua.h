// Writers of water files: textures with their colours and, per viewpoint, the water surfaces
// (vertices, triangles, rows of spans); with the demo harbour's water, its substitute and the
// night water palettes.
#pragma once

#include "ConstructorDatos/EscritorTiles.h"

#include <cstdint>
#include <string>
#include <vector>

struct VerticeAguaEscrito {
    float x = 0.0f, y = 0.0f; // screen position
    float u = 0.0f, v = 0.0f; // texture position at rest
    float velocidad1 = 0.0f, velocidad2 = 0.0f;
};

// v1 the top vertex; v1 -> v3 the left edge of the spans, v3 -> v2 the lower part's when inferior.
struct PoligonoAguaEscrito {
    uint32_t v1 = 0, v2 = 0, v3 = 0;
    uint8_t inferior = 0;
};

struct TramoAguaEscrito {
    uint16_t poligono = 0;
    int16_t inicio = 0, fin = 0;
};

struct SuperficieAguaEscrita {
    std::string nombre; // 8 characters are kept
    uint32_t textura = 0;
    uint32_t primeraFila = 0;
    std::vector<VerticeAguaEscrito> vertices;
    std::vector<PoligonoAguaEscrito> poligonos;
    std::vector<std::vector<TramoAguaEscrito>> filas;
};

struct AguaEscrita {
    std::vector<std::vector<uint8_t>> texturas; // 65536 indexes each
    std::vector<std::vector<uint16_t>> colores; // 256 5:6:5 colours per texture
    std::vector<std::vector<SuperficieAguaEscrita>> puntosVista;
};

std::vector<uint8_t> EscribeAgua(const AguaEscrita& a);

// A surface over the rectangle [x0, x1) x [y0, y1) of cells of `celda` pixels, each cut along its
// diagonal into two triangles; texture position = screen position / 2.
SuperficieAguaEscrita SuperficieRectangular(const std::string& nombre, uint32_t textura, int32_t x0, int32_t y0,
                                            int32_t x1, int32_t y1, int32_t celda);

// The demo harbour's water (sustituta: the oily substitute water).
// bajada: the rows the harbour's world is moved down its picture (GLOBO's larger one).
AguaEscrita AguaDemo(bool sustituta, int32_t bajada = kBajadaMapaDemo);
