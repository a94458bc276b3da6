// The named pieces of the map geometry that the world keeps: cables, facade descriptions and
// dynamic lights.
#pragma once

#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/LuzDinamica.h"
