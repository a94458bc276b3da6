// Stand-in for the route network.
#include "Juego/Caminos/MapaInvasion.h"

NodoMapaInvasion* MapaInvasion::AddNodo(const char* token, const PosMundo& pos) {
    auto n = std::make_unique<NodoMapaInvasion>();
    n->token = token ? token : "";
    n->pos = pos;
    nodos_.push_back(std::move(n));
    return nodos_.back().get();
}

AristaMapaInvasion* MapaInvasion::AddArista(int32_t id, NodoMapaInvasion* a, NodoMapaInvasion* b) {
    if (!a || !b) return nullptr;
    auto e = std::make_unique<AristaMapaInvasion>();
    e->id = id;
    e->nodoA = a;
    e->nodoB = b;
    a->aristas.push_back(e.get());
    if (b != a) b->aristas.push_back(e.get());
    aristas_.push_back(std::move(e));
    return aristas_.back().get();
}

NodoMapaInvasion* MapaInvasion::FindNodoPorToken(const char* token) const {
    if (!token) return nullptr;
    for (const auto& n : nodos_)
        if (n->token == token) return n.get();
    return nullptr;
}

AristaMapaInvasion* MapaInvasion::FindAristaPorId(int32_t id) const {
    for (const auto& e : aristas_)
        if (e->id == id) return e.get();
    return nullptr;
}

void MapaInvasion::Actualiza() {
    for (const auto& e : aristas_)
        if (e->timer > 0) e->timer--;
}
