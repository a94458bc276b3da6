// The world's pending polygon flag changes: a closing door's polygon loses its walkable flag once
// the run-over pass has moved whoever stands on it to the change's escape polygon.
#include "Juego/Mundo/Mundo.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mundo/MundoGrabacionComun.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"

#include <algorithm>

bool Mundo::AddCambioPoligono(PoligonoSuelo* poligono, PoligonoSuelo* clave, uint32_t pon, uint32_t quita) {
    if (!poligono || recorriendoCambios) return false;
    cambiosPoligono.push_back(CambioPoligono{poligono, clave, pon, quita});
    return true;
}

PoligonoSuelo* Mundo::FindCambioPoligono(const PoligonoSuelo* poligono) const {
    if (!poligono) return nullptr;
    for (const CambioPoligono& c : cambiosPoligono)
        if (c.poligono == poligono && c.clave) return c.clave;
    return nullptr;
}

void Mundo::CancelaCambioAplazado(const PoligonoSuelo* poligono) {
    if (recorriendoCambios) return;
    cambiosPoligono.erase(std::remove_if(cambiosPoligono.begin(), cambiosPoligono.end(),
                                         [poligono](const CambioPoligono& c) { return c.poligono == poligono; }),
                          cambiosPoligono.end());
}

void Mundo::AplicaCambiosPoligono() {
    if (cambiosPoligono.empty()) return;
    GestorActivaciones* activaciones = gestoresMapa ? gestoresMapa->activaciones.get() : nullptr;
    recorriendoCambios = 1;
    for (const CambioPoligono& c : cambiosPoligono) {
        // Through the record of flag changes, which also tells the path finding.
        if (activaciones) {
            if (c.quita) activaciones->ClearFlags(c.poligono, c.quita);
            activaciones->SetFlags(c.poligono, c.pon);
        } else {
            c.poligono->flags = (c.poligono->flags & ~c.quita) | c.pon;
        }
    }
    cambiosPoligono.clear();
    recorriendoCambios = 0;
}

int Mundo::SerializaCambiosAplazados(int grabar, StreamGrabacion* s) {
    using namespace grabacion_mundo;
    if (!s) return 1;
    int32_t n = int32_t(cambiosPoligono.size());
    // Two polygon references of 8 bytes and the two flag words.
    if (!Cuenta(grabar, s, n, 24)) return 1;
    std::vector<CambioPoligono> lista = grabar ? cambiosPoligono : std::vector<CambioPoligono>(size_t(n));
    for (CambioPoligono& c : lista) {
        if (SerializaRefSector(grabar, c.poligono, s) || SerializaRefSector(grabar, c.clave, s)) return 1;
        s->SerializaUint32(grabar, c.pon);
        s->SerializaUint32(grabar, c.quita);
        if (s->HayError()) return 1;
        if (!grabar && !c.poligono) return Falla(s, "saved polygon change without its polygon");
    }
    if (!grabar) cambiosPoligono.swap(lista);
    return 0;
}
