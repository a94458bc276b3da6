// Writer of sector files (".SEC") from a readable source text of vertices and polygons; it derives
// the edges, neighbours, bounds and, for version 1, the polygon grid block.
//
// Source text: one statement per line, '#' starts a comment.
//   VERSION 0 | VERSION 1 HASH | VERSION 1 HAS2     (default: 1 HAS2)
//   NOMBRE name                                       the sector's name
//   ZONA name                                         a zone; zones are numbered in order from 0
//   V x y                                             a vertex; vertices are numbered in order from 0
//   POLIGONO v0 v1 v2 ... [options]                   a polygon by its vertices (3 to 20), either turn
// Polygon options:
//   ALTURA h          level surface at height h       PLANO a b c     surface z = a x + b y + c
//   SUELO k           ground kind (2, 3, 4 water)     TERRENO t       terrain byte
//   FLAGS f,f...      flag names (TRANSITABLE, OCLUSOR, NOVISTAS, SOLOAGACHADO, OCLUSOREXPLOS) or numbers
//   ZONAS z,z...      zones the polygon belongs to    ENCIMA          an overlay polygon (bridges)
//   ARISTA a b f      file flags f of the edge between vertices a and b
#pragma once

#include "utils/Poligono2D.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct PoligonoFuente {
    std::vector<int32_t> vertices;
    float a = 0, b = 0, c = 0;
    uint32_t flags = 0;
    uint8_t suelo = 0;
    uint8_t terreno = 0;
    bool encima = false;
    std::vector<std::string> zonas;
    std::map<std::pair<int32_t, int32_t>, uint32_t> flagsAristas; // by (lower, higher) vertex
};

struct FuenteSector {
    int32_t version = 1;
    bool has2 = true;
    std::string nombre;
    std::vector<std::string> zonas;
    std::vector<Vertice2D> vertices;
    std::vector<PoligonoFuente> poligonos;
};

// False with a message naming the line when the text cannot be read.
bool LeeFuenteSector(const std::string& texto, FuenteSector& fuente, std::string& error);
// The file's bytes; false with a message when the source does not make a sector.
bool EscribeSector(const FuenteSector& fuente, std::vector<uint8_t>& datos, std::string& error);
// Both steps.
bool CompilaSector(const std::string& texto, std::vector<uint8_t>& datos, std::string& error);

// A generated sector of columnas x filas square polygons of the given side, level, walkable, at
// heights that step by 10 from square to square (for tests and benchmarks).
FuenteSector FuenteSectorRejilla(int32_t columnas, int32_t filas, float lado);

// The demo's sector sources: (file name below the install folder, source text).
std::vector<std::pair<std::string, std::string>> FuentesSectoresDemo();
// The harbour's sector file without its loading bay, as the missions built on the harbour keep it:
// false with a message when it cannot be made.
bool SectorPuertoSinMuelleCargaDemo(std::vector<uint8_t>& datos, std::string& error);

// The balloon's field GLOBO's harbour: the harbour with an open field east of the yard (1050..2050 x
// 150..1150), level with it and walkable, that the yard's east edge opens onto; false with a message
// when the yard is not as expected.
bool FuentePuertoConCampo(FuenteSector& f, std::string& error);
bool SectorPuertoConCampoDemo(std::vector<uint8_t>& datos, std::string& error);
// PENUMBRA's harbour: the strip round the warehouse's footprint, under its breakable wall line, lies
// in shade (polygon flag 0x8000); false with a message when the strip is not as expected.
bool SectorPuertoSombraDemo(std::vector<uint8_t>& datos, std::string& error);

// The quay mission MUELLE's harbour: the harbour without its loading bay, with a store room north of
// the step, 40 high like it (205..255 x 210..260), behind a doorway polygon of its own (215..245 x
// 200..210) for a sector door; false with a message when the harbour's step is not as expected.
inline constexpr const char* kSectorPuenteDemo = "DATA\\MISIONES\\MUELLE\\MUELLE00.SEC";
bool FuenteSectorPuenteDemo(FuenteSector& fuente, std::string& error);
