// Ground tests of path finding: rectangles against outlines and segments (to enter polygons and
// lines in grid cells), circles against placed outlines and rays against a cell's sides.
#pragma once

#include "utils/Poligono2D.h"

#include <cstdint>

// The axis-aligned rectangle touches the outline: a vertex inside it, an edge crossing a side, or
// the rectangle inside the outline.
bool RectanguloTocaContorno(const Vertice2D& min, const Vertice2D& max, const Vertice2D* puntos, int32_t n);
// The rectangle touches the segment: an end inside it or a crossing of a side.
bool RectanguloTocaSegmento(const Vertice2D& min, const Vertice2D& max, const Vertice2D& p0, const Vertice2D& p1);

// The rectangle x, y, width, height touches the outline: a vertex inside it or on its border, the
// line through an edge (not only the edge) crossing a side strictly inside, or its minimum corner
// strictly on the same side of every edge (inside a convex outline of either turn).
bool RectanguloEnContorno(int32_t x, int32_t y, int32_t ancho, int32_t alto, const Vertice2D* puntos, int32_t n);

class PoligonoAristas;

// Non-zero when the circle touches the placed outline: 4 or 5 (plus 2) for an edge that meets it,
// 7 for a point edge strictly inside, 1 for a vertex inside or on it, or the final inside test.
int32_t ContornoIntersectaCirculo(float cx, float cy, float radio, const PoligonoAristas& contorno);
// The side through which a ray from v along d leaves the box from a to b: 0 bottom, 1 top, 2 right,
// 3 left, 4 it does not leave.
int32_t ClasificaDireccionEsquina(const Vertice2D& a, const Vertice2D& b, const Vertice2D& v, const Vertice2D& d);
