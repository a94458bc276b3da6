// Small geometric helpers of the floor polygons, shared by the game and the developer tools.
#pragma once

class PoligonoSuelo;

// Height of a floor polygon's surface at (x, y): c on a level polygon, else a x + b y + c.
float GetAlturaPlano(const PoligonoSuelo* p, float x, float y);
