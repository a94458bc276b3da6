// A campaign map made from a description: a grid of cells drawn as letters, each letter a kind of
// ground (walkable ground, a landing out of the water, water, wall) with its colour and zone. From it come the
// scenario's sector source, scene file, packed tiles, water and block description, so that each mission of the campaign
// stands on a map of its own.
#pragma once

#include "ConstructorDatos/EscritorAgua.h"
#include "ConstructorDatos/EscritorEscena.h"
#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/EscritorTiles.h"

#include <cstdint>
#include <string>
#include <vector>

// A landing is walkable ground a swimmer climbs out onto (ground kind 3).
enum class ClaseCelda { Suelo, Orilla, Agua, Muro };

struct TipoCelda {
    char letra = '.';
    ClaseCelda clase = ClaseCelda::Suelo;
    uint32_t color = 0; // 0xRRGGBB of the drawn ground
    std::string zona;   // the sector zone its polygons belong to
    uint8_t dibujo = 0; // 0 plain, 1 boards (bridge), 2 stones (wall), 3 canvas (tent)
};

struct MapaCampana {
    std::string nombre;              // the mission's folder and file names; its scenario is NOMBRE1
    std::vector<std::string> celdas; // rows from north to south, a letter a cell, all as long
    int32_t lado = 40;               // a cell's side in world units
    std::vector<TipoCelda> tipos;
    uint32_t colorFuera = 0; // beyond the map's edge
    uint32_t colorAgua = 0;  // the water's middle colour
    uint32_t anchoImagen = 1280, altoImagen = 960;
};

// The cell under world (x, y), null beyond the map.
const TipoCelda* CeldaMapa(const MapaCampana& m, float x, float y);
// Column and row counts, and the world extent.
int32_t ColumnasMapa(const MapaCampana& m);
int32_t FilasMapa(const MapaCampana& m);

// The screen offset of viewpoint 0 (facing north) and 1 (facing south) of the map's pictures.
void OffsetVistaMapa(const MapaCampana& m, int vista, float& ox, float& oy);

// False with a message when a letter has no kind or rows differ in length.
bool FuenteSectorMapa(const MapaCampana& m, FuenteSector& f, std::string& error);
EscenaEscrita EscenaMapa(const MapaCampana& m);
FicheroTilesEscrito TilesMapa(const MapaCampana& m);
AguaEscrita AguaMapa(const MapaCampana& m);
DescripcionEscrita DescripcionMapa(const MapaCampana& m);
// The notebook's map picture ("Manual_Libreta_000"): the map's cells in their colours, north up.
std::vector<uint8_t> GrlLibretaMapa(const MapaCampana& m);

// The items panel's mini map (DATA\MISIONES\NOMBRE\LIBRETA.GRL): the frame "LIBRETA" and the square
// map "LIBRETAMapa" of kLadoMiniMapa pixels, the cells in their colours, north up.
constexpr int32_t kLadoMiniMapa = 96;
std::vector<uint8_t> GrlMiniMapa(const MapaCampana& m);
// The mission file's LIBRETA record placing the world on that map: the pixels of the world origin
// and of the point on the map's east edge, and that point's x.
std::string RegistroMiniMapa(const MapaCampana& m);

// The campaign's maps after the harbour: the bridge, the fort and the snow camp.
std::vector<MapaCampana> MapasCampanaDemo();
// Writes a map's files (the mini map's among them) into DATA/MISIONES/NOMBRE below dir, and its notebook picture as
// DATA/INTERFAZ/Manual_libreta_000_NOMBRE.GRL: false on failure, with a message.
bool EscribeMapaCampana(const std::string& dir, const MapaCampana& m, std::string& error);
