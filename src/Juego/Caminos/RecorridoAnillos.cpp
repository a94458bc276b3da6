// The ring walk over the floor graph.
#include "Juego/Caminos/RecorridoAnillos.h"

#include "Juego/Geometria/Sector.h"

// Spreads breadth first from one polygon, the sector's visit stamp standing in for a list of the
// polygons already met, so another walk that renews the stamp before this one ends makes it meet
// them again.
RecorridoAnillos::RecorridoAnillos(PoligonoSuelo* inicio) {
    if (!inicio || !inicio->sector) return;
    inicio->sector->NuevaMarcaVisita();
    inicio->marca = inicio->sector->marcaVisita;
    actual_.push_back(inicio);
}

bool RecorridoAnillos::Siguiente(std::vector<PoligonoSuelo*>& anillo) {
    anillo.clear();
    if (primero_) {
        primero_ = false;
        anillo = actual_;
        return !anillo.empty();
    }
    for (PoligonoSuelo* p : actual_)
        for (int32_t k = 0; k < p->numAristas; k++) {
            PoligonoSuelo* n = p->aristas[k].vecino;
            if (!n || n->marca == n->sector->marcaVisita) continue;
            // Stamped when found, so a neighbour of two polygons of this ring enters the next one
            // once.
            n->marca = n->sector->marcaVisita;
            anillo.push_back(n);
        }
    actual_ = anillo;
    return !anillo.empty();
}
