// Rectangle tests of path finding against outlines and segments, used to enter polygons and lines
// in grid cells.
#pragma once

#include "Juego/Geometria/Poligono2D.h"

#include <cstdint>

// The axis-aligned rectangle touches the outline: a vertex inside it, an edge crossing a side, or
// the rectangle inside the outline.
bool RectanguloTocaContorno(const Vertice2D& min, const Vertice2D& max, const Vertice2D* puntos, int32_t n);
// The rectangle touches the segment: an end inside it or a crossing of a side.
bool RectanguloTocaSegmento(const Vertice2D& min, const Vertice2D& max, const Vertice2D& p0, const Vertice2D& p1);
