// The wall and facade overlays: the wall segments of the floor polygons' edges, the fences' frames,
// the facades with their openings and base intervals, and the side view of the facade under the
// mouse. Each draws through a camera so that tests can call it directly.
#pragma once

#include "Desarrollo/DibujoTrazas.h"
#include "utils/Poligono2D.h"

#include <cstdint>
#include <utility>
#include <vector>

class Bicho;
class DescFachada;
class GEAreaDibujo;
class Mundo;
class PoligonoSuelo;
class Sector;
class Visor;
struct ResultadoContacto;

// V36: every edge of the polygons: its wall segments in white with their numbers, or the edge in
// magenta when it keeps no wall record; then the occupant contours in blue.
void DibujaTramosParedesTraza(GEAreaDibujo& area, const CamaraTraza& c, const PoligonoSuelo* poligonos, int32_t n);
void TrazaTramosParedes(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// Every wall segment of the polygons as a yellow line.
void DibujaSegmentosParedTraza(GEAreaDibujo& area, const CamaraTraza& c, const PoligonoSuelo* poligonos, int32_t n);
// A fence's frame: the base line, its two uprights and the top line, in the raw colour 0x07E0.
void DibujaMarcoVallaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& p, const Vec3& q, float altura);
// V47: option 1 the wall segments; unless option 2, the frames of the fences standing in the sector.
void DibujaConectividadTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo, const Sector& sector,
                             int32_t opciones);
void TrazaConectividad(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// A facade as the overlays draw it: its outline in the world, and its element in wall coordinates
// (distance along the base, height above its left end).
struct FachadaTraza {
    int32_t id = -1, grupo = 0, escenario = -1;
    Vec3 centro{0, 0, 0};
    uint32_t angulo = 0;
    std::vector<Vec3> puntos;
    Vec3 base0{0, 0, 0}, base1{0, 0, 0};
    std::vector<Vertice2D> contorno;
    // Each opening by two corners (distance, height).
    std::vector<std::pair<Vertice2D, Vertice2D>> ventanas;
    std::vector<std::pair<float, float>> tramos;
    float largo = 0, alto = 0;
    // The positions of the characters on it.
    std::vector<Vec3> bichos;
    // A connection's joint, from its bottom to its top; marked at an inner corner.
    struct Junta {
        Vec3 inf{0, 0, 0}, sup{0, 0, 0};
        bool marcada = false;
    };
    // The left and the right connections' joints.
    std::vector<Junta> juntasIzq, juntasDer;

    // A wall point placed on the base line in the world.
    Vec3 ProyectaEnBase(const Vertice2D& p) const;
    // A world point as (distance, height) on the wall, the distance kept within the base.
    Vertice2D GetDistanciaAltura(const Vec3& p) const;
};
// False for a facade without a description's points.
bool LeeFachadaTraza(const DescFachada& d, FachadaTraza& f);

// One facade in its scenario: its label in white ("%d" with soloId, else "Id/Id Grupo %d/%d"),
// and unless sinLineas its outline crosses and edges, the facing strokes of its first two points,
// its openings and its base intervals.
void DibujaFachadaTraza(GEAreaDibujo& area, const CamaraTraza& c, const FachadaTraza& f, bool soloId, bool sinLineas);
// The marked joints of both connection lists as white lines, for a facade of the scenario that has
// points.
void DibujaJuntasFachadaTraza(GEAreaDibujo& area, const CamaraTraza& c, const FachadaTraza& f);
// What V29 and V30 pick on the facade area under the mouse.
struct PickFachadaTraza {
    Vec3 base{0, 0, 0}, rayo{0, 0, 0}, suelo{0, 0, 0};
    bool baseOk = false, rayoOk = false;
};
// V29's pick marks: lines from the base and ray picks to the floor point, their crosses and
// coordinates.
void DibujaPickFachadaTraza(GEAreaDibujo& area, const CamaraTraza& c, const PickFachadaTraza& p);
// V29: every facade; unless option 2, then every facade's marked joints and the pick marks.
void TrazaFachadas(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// V30: the facade's element seen from the side in the surface's bottom-right corner, one pixel a
// unit, with the picks and the characters on it.
void DibujaPanelFachadaTraza(GEAreaDibujo& area, const FachadaTraza& f, const PickFachadaTraza& p, int32_t ancho,
                             int32_t alto);
void TrazaPanelFachada(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);

// V48, V49 for one character: what the query found (facades, or fences as red lines), with its two
// standing points (red when marked as the upper one), the heading, the search wedge, its sides
// closing in to the 199-unit circle, and the two 200-unit lines that bound the search.
void DibujaInteresantesTraza(GEAreaDibujo& area, const CamaraTraza& c, const Bicho& b,
                             const std::vector<ResultadoContacto>& resultados, bool fachadas);
void DibujaFachadasInteresantesTraza(GEAreaDibujo& area, const CamaraTraza& c, Mundo& mundo, const Bicho& b);
void DibujaVallasInteresantesTraza(GEAreaDibujo& area, const CamaraTraza& c, Mundo& mundo, const Bicho& b);
// The interface's current selection group, or its current character alone when the group is empty.
std::vector<Bicho*> GetSeleccionTraza();
void TrazaInteresantes(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
