// The world's odour list.
#include "Juego/ObjetosMundo/ListaOlores.h"

#include "Juego/Sentidos/Olfato.h"

#include <algorithm>
#include <new>

// Each odour is allocated on its own and owned by the list, so the returned pointer stays valid
// until Quita or Vacia deletes it.
Olor* ListaOlores::Add(const float pos[3], PoligonoSuelo* poligono, Bicho* fuente) {
    Olor* o = new (std::nothrow) Olor;
    if (!o) return nullptr;
    o->pos[0] = pos[0], o->pos[1] = pos[1], o->pos[2] = pos[2];
    o->poligono = poligono;
    o->fuente = fuente;
    olores.push_back(o);
    return o;
}

bool ListaOlores::Quita(Olor* o) {
    auto it = std::find(olores.begin(), olores.end(), o);
    if (it == olores.end()) return false;
    olores.erase(it);
    // The smells must drop the odour while it still exists, so this comes before the delete.
    OlvidaOlor(o);
    delete o;
    return true;
}

void ListaOlores::Vacia() {
    for (Olor* o : olores) {
        OlvidaOlor(o);
        delete o;
    }
    olores.clear();
}
