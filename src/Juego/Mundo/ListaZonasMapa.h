// Stand-in for the named map zones until they are built: the floor polygons a zone holds.
#pragma once

#include <algorithm>
#include <vector>

class PoligonoSuelo;

class ListaZonasMapa {
public:
    bool ContienePoligono(const PoligonoSuelo* p) const {
        return std::find(poligonos.begin(), poligonos.end(), p) != poligonos.end();
    }

    std::vector<const PoligonoSuelo*> poligonos;
};
