// Ground shapes against floor polygons: a circle or a placed outline tested against one polygon's
// edges, as the floods of collision volumes over the floor graph use them.
#pragma once

#include <cstdint>

class AristaPoligono;
class PoligonoAristas;
class PoligonoSuelo;

// The edge (from its start vertex along dx, dy) meets the circle.
bool AristaTocaCirculo(const AristaPoligono* e, const float c[2], float r);
// An edge touched by a shape blocks when its step across is above the maximum, or when it is a
// border and borders are not allowed (borde 0).
bool AristaBloquea(const AristaPoligono* e, float maxEscalon, int32_t borde);

bool CirculoTocaPoligono(const PoligonoSuelo* p, const float c[2], float r);
// Whether an edge touched the circle; resultado becomes 0 at the first touched edge that blocks.
bool TestAristasCirculo(const PoligonoSuelo* p, const float c[2], float r, float maxEscalon, uint8_t& resultado,
                        int32_t borde);
bool ContornoTocaPoligono(const PoligonoSuelo* p, const PoligonoAristas& contorno);
bool TestAristasContorno(const PoligonoSuelo* p, const PoligonoAristas& contorno, float maxEscalon, uint8_t& resultado,
                         int32_t borde);
// As TestAristasContorno, counting an outline wholly inside the polygon (or around it) as touching.
bool TestContornoPoligono(const PoligonoSuelo* p, const PoligonoAristas& contorno, float maxEscalon, uint8_t& resultado,
                          int32_t borde);
bool AristaCruzaContorno(const AristaPoligono* e, const PoligonoAristas& contorno);
