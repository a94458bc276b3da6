// Writers of scene files (versions 0 to 3) and of their "FDES" description files (block
// description and overlay layer in one head), with the demo's first scenario of mission PUERTO.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct MascaraEscrita {
    uint32_t objeto = 0;
    int32_t x = 0, y = 0, ancho = 0, alto = 0;
    std::vector<uint8_t> datos; // what follows the 16 skipped bytes: band form, or plain rows
};

struct PuntoVistaEscrito {
    float offsetX = 0.0f, offsetY = 0.0f;
    float giro = 0.0f, inclinacion = 40.0f; // degrees
    int32_t ancho = 0;
    std::vector<std::vector<uint8_t>> filas;       // coded rows of the picture (none: no picture)
    std::vector<std::vector<uint8_t>> alternativa; // version 3: the picture for the substitute water
    std::vector<uint8_t> paleta;                   // version 0: 768 bytes
    std::vector<MascaraEscrita> mascaras;
};

struct ObjetoEscenaEscrito {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float radio = 0.0f, altura = 0.0f;         // a cylinder when there are no points
    std::array<float, 4> plano = {0, 0, 1, 0}; // a polygon's top plane a, b, c, d
    std::vector<std::array<float, 2>> puntos;  // a polygon's points
};

struct EscenaEscrita {
    uint32_t version = 2;
    uint8_t flag = 0; // versions 2 and 3
    std::vector<PuntoVistaEscrito> puntosVista;
    std::vector<ObjetoEscenaEscrito> objetos;
};

std::vector<uint8_t> EscribeEscena(const EscenaEscrita& e);

struct ItemBloquesEscrito {
    std::string nombre;
    std::vector<std::array<std::vector<int32_t>, 4>> puntosVista;
};

struct ItemCapaEscrito {
    uint32_t imagen = 0;
    float x = 0.0f, y = 0.0f;
    int32_t valor = 0, e0 = 0, e1 = 0;
};

struct DescripcionEscrita {
    uint32_t numPuntosVista = 0;
    std::vector<ItemBloquesEscrito> items;
    std::vector<int32_t> comun;
    std::vector<std::vector<int32_t>> listasPuntoVista;
    std::vector<uint8_t> grl; // the overlay images
    std::vector<ItemCapaEscrito> itemsCapa;
    std::vector<std::vector<uint32_t>> listasCapa;
    char version[5] = "0100";
};

std::vector<uint8_t> EscribeDescripcion(const DescripcionEscrita& d);

// A run-length picture row: pairs (code, count); code 0 transparent, 1 and 2 water.
std::vector<uint8_t> FilaFondoRLE(const std::vector<std::pair<uint8_t, int32_t>>& tramos);
// A palettised picture row of one colour index.
std::vector<uint8_t> FilaFondoPaleta(int32_t ancho, uint8_t color);
// A mask covering its whole rectangle, in band form or as plain rows.
std::vector<uint8_t> MascaraBandasLlena(int32_t ancho, int32_t alto);
// The band form (offsets and bands) of a plain mask's row table and runs; empty when it fails.
std::vector<uint8_t> MascaraBandas(int32_t ancho, int32_t alto, const std::vector<uint8_t>& plana);
std::vector<uint8_t> MascaraPlanaLlena(int32_t ancho, int32_t alto);

// The demo scenario: its scene file in a version (on the harbour's picture) and its description.
EscenaEscrita EscenaDemo(uint32_t version);
// The same scene on a picture of `ancho` x `alto` with its world moved `bajada` rows down (GLOBO's).
EscenaEscrita EscenaDemo(uint32_t version, uint32_t ancho, uint32_t alto, int32_t bajada);
DescripcionEscrita DescripcionDemo();
