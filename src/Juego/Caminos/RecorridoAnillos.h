// The ring walk over the floor graph: from a start polygon, each step gives the next ring of
// neighbours not yet met, until a ring is empty.
#pragma once

#include <cstdint>
#include <vector>

class PoligonoSuelo;

class RecorridoAnillos {
public:
    // Takes a new visit stamp of the polygon's sector; the first ring is the start polygon.
    explicit RecorridoAnillos(PoligonoSuelo* inicio);
    // The next ring into anillo; false (and empty) when the walk has ended.
    bool Siguiente(std::vector<PoligonoSuelo*>& anillo);

private:
    std::vector<PoligonoSuelo*> actual_;
    bool primero_ = true;
};
