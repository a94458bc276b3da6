// Drawing helpers of the developer overlays: world points through a viewer's camera to pixels, and
// the lines, crosses, arrows, outlines and cylinders the overlays are made of.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "Pantalla/SupraInterfaz/ListaProyecciones.h"

#include <cstdint>

class GEAreaDibujo;
class Visor;

// A viewer's camera as the overlays see it: projection, pixel transform, angles and scenario.
struct CamaraTraza {
    GEProyeccion proyeccion;
    TransformacionPixel transformacion;
    uint32_t giro = 0, inclinacion = 0;
    int32_t escenario = -1;
};

// The viewer's camera; false when the viewer shows no view.
bool GetCamaraTraza(const Visor& visor, CamaraTraza& camara);

// A world point to float pixels of the viewer's surface.
Vec2 ProyectaPuntoPantalla(const CamaraTraza& c, const Vec3& p);
void DibujaSegmentoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& a, const Vec3& b, uint16_t color);
// A line from the centre to distance a along the binary angle, and the text at distance b.
void DibujaRadioTextoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& centro, uint32_t angulo, float a,
                           float b, uint16_t color, const char* texto);
// The chord between the points at distance r from the centre at the two binary angles.
void DibujaArcoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& centro, float r, uint32_t angulo0,
                     uint32_t angulo1, uint16_t color);
// A closed regular polygon of n vertices of radius r around a view point.
void DibujaPoligonoRegularTraza(GEAreaDibujo& area, const TransformacionPixel& t, const Vec2& centro, float r,
                                int32_t n, uint16_t color);
// The closed outline of n view points.
void DibujaContornoTraza(GEAreaDibujo& area, const TransformacionPixel& t, const Vec2* puntos, int32_t n,
                         uint16_t color);
// An X ten pixels wide at a world point of the given scenario (nothing for another scenario).
void DibujaCruzTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& p, int32_t escenario, uint16_t color);
// An arrow from a to b with two 5-unit strokes at b turned 45 degrees either way.
void DibujaFlechaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& a, const Vec3& b, uint16_t color);
// A cylinder of radius r and height h at p (an ellipse, in two colours when segundo is not 0) and a
// line to 3 r along the binary angle.
void DibujaCilindroTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& p, float r, float h, uint32_t angulo,
                         uint16_t color, uint16_t segundo);
