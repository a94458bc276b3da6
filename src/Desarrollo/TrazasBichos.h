// The character and volume overlays: crosses and collision volumes of the world's lists, hash grids,
// velocities and dummies, each drawn through a camera so that tests can call them directly.
#pragma once

#include "Desarrollo/DibujoTrazas.h"

#include <cstdint>
#include <string>

class Bicho;
class Dummy;
class Esfera;
class GEAreaDibujo;
class Mundo;
class RejillaBichos;
class Sector;
class Visor;
class VistaTriangular;
class VolColision;
template <typename T> class ListaEnlazada;

// An X ten pixels wide at the character's position, when it is in the camera's scenario.
void DibujaCruzBichoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Bicho& b, uint16_t color);
// A collision volume placed at a position and binary angle: cylinders and points as cylinders
// (points of radius 1), polygons as their outline at the base and at the top joined at each vertex,
// the top in the second colour when it is not 0. Other kinds, or none, draw nothing.
void DibujaVolumenTraza(GEAreaDibujo& area, const CamaraTraza& c, VolColision* v, const float pos[3], uint32_t angulo,
                        uint16_t color, uint16_t segundo);

// V11-V17: which of the world's lists each draws and in what colour (index 0 is V11).
struct ListaBichosTraza {
    int32_t id;
    uint8_t r, g, b;
};
extern const ListaBichosTraza kListasBichosTraza[7];
// The list overlay id draws (11-17); null for any other id or without a world.
const ListaEnlazada<Bicho*>* GetListaBichosTraza(const Mundo& mundo, int32_t id);
// Cross and volume of every character of the list in the camera's scenario.
void DibujaListaBichosTraza(GEAreaDibujo& area, const CamaraTraza& c, const ListaEnlazada<Bicho*>& lista,
                            uint16_t color);
void TrazaListaBichos(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// V22: the names of the scenario's characters of the class that no other holds, in yellow; with
// option 5 (bit 4) below each what it holds, contents in pink and compartment occupants in green.
void DibujaTokensBichosTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo, int32_t clase,
                             int32_t opciones);

// V10: every character of the scenario not held in another's contents, in its trace type's colour,
// with its trace subtype's colour on the volume's top.
void DibujaBichosGeneralTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo);
// A vehicle by trace type whose kind data are a tank's, a heavy gun's or a patrol boat's (6, 8, 12).
bool IsVehiculoConTorretaTraza(const Bicho& b);
// Its volume as DibujaVolumenTraza, a yellow line from its turret's mount at the volume's top along
// the turret's heading, and a white one from its position along its own, each to the outline.
void DibujaVolumenVehiculoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Bicho& b, uint16_t color,
                                uint16_t segundo);
void TrazaBichosGeneral(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
// A polygon of pixel points filled half-blended, in whichever order its points turn; nothing for
// fewer than three points or one far off the surface.
struct GEVerticeArea;
void RellenaPoligonoTraza(GEAreaDibujo& area, GEVerticeArea* v, int32_t n, uint16_t color);
// A 0x00BBGGRR colour word as a surface colour.
uint16_t ColorPalabraTraza(GEAreaDibujo& area, uint32_t palabra);

// V54: a 20-sided ring of each colliding character's radius at its height.
void DibujaRadiosChocablesTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo);
void TrazaRadiosChocables(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// V26, V27: a sector's character grid (cells outlined, used cells filled) and the counts of the
// grid of the main viewer's sector.
void DibujaRejillaBichosTraza(GEAreaDibujo& area, const CamaraTraza& c, const RejillaBichos& rejilla, float altura);
std::string TextoRejillaBichosTraza(const RejillaBichos& rejilla);
void TrazaRejillaBichos(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// V28: velocity arrows, split along and across the heading.
void DibujaFisicaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo);
void TrazaFisica(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// V39: the dummies of the collection standing in the sector, their volume at the sum of their two
// angles, or a small ellipse without one.
void DibujaDummysTraza(GEAreaDibujo& area, const CamaraTraza& c, const ListaEnlazada<Dummy*>& dummies,
                       const Sector* sector, uint16_t color);
void TrazaDummys(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// V8: a selection volume's screen outline (cyan, or dark red when option 1 finds it hidden; the
// given colour when not 0), with option 2 its radius ring and with options 1 and 2 its occlusion
// samples.
void DibujaZonaSeleccionTraza(GEAreaDibujo& area, const CamaraTraza& c, Esfera& zona, int32_t opciones, uint16_t color);
// The selectable characters' and the areas' volumes of the scenario; option 3 the commando's
// interest cone: the characters it faces within 400 units in green and the cone's sides.
void DibujaZonasSeleccionTraza(GEAreaDibujo& area, const CamaraTraza& c, Mundo& mundo, int32_t opciones);
void TrazaZonasSeleccion(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// V18 for one vision: unless option 1 its cone (the far point and its tilt, the heading lines, and
// the sides and chords of its mode), then a band from the eye to each character it sees, green for
// an owner created on the allied side, red otherwise.
void DibujaVistaTraza(GEAreaDibujo& area, const CamaraTraza& c, VistaTriangular& v, int32_t opciones);
// A sight band from the eye o: walked across the floor polygons from the start one, each piece filled
// between the line to the top and the line to the foot, the latter kept on each polygon's surface.
class PoligonoSuelo;
void DibujaBandaVistaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& o, const Vec3& alto, const Vec3& base,
                           PoligonoSuelo* inicio, uint16_t color);
// Every active cone vision of a character in action whose eye stands in the sector, refreshed first.
void DibujaVistasTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo, const Sector* sector,
                       int32_t opciones);
void TrazaVistas(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
