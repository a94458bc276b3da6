// Stand-in for the route network until path finding builds it: nodes joined by edges that carry
// an id, two nodes, direction permissions, an optional passage and a timer. Tests and the follower
// build it by hand; it owns its nodes and edges.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bicho;
class NodoMapaInvasion;

// Passage kinds of an edge.
enum : int32_t { PASO_NINGUNO = 0, PASO_TRANSFER = 1, PASO_ALAMBRADA = 2, PASO_POSICIONES = 3, PASO_RUTA = 4 };

// A position of an edge's POSICIONES list; a zero occupant word means free.
struct PosicionMapa {
    PosMundo pos;
    uint32_t ocupante = 0;
};

class AristaMapaInvasion {
public:
    static constexpr int32_t kTimerMax = 1024;

    int32_t GetId() const { return id; }
    // The node reached travelling the edge in that direction (0: from A to B).
    NodoMapaInvasion* GetNodoOpuesto(int32_t sentido) const { return sentido == 0 ? nodoB : nodoA; }
    // 0 leaving from A, 1 from B.
    int32_t SentidoDesde(const NodoMapaInvasion* n) const { return n == nodoA ? 0 : 1; }
    bool PermiteSentido(int32_t sentido) const { return sentido == 0 ? ida : vuelta; }
    int32_t GetTipoPaso() const { return tipoPaso; }
    Bicho* GetBichoPaso(int32_t sentido) const { return bichoPaso[sentido & 1]; }
    int32_t GetNumPosiciones() const { return int32_t(posiciones.size()); }
    PosicionMapa* GetPosicion(int32_t i) const { return posiciones[size_t(i)]; }
    const char* GetRuta() const { return ruta.c_str(); }
    void ResetTimer() { timer = kTimerMax; }
    // Decrements a positive timer; the timer as a 32-bit word.
    uint32_t DecrementaTimer() {
        if (timer > 0) timer--;
        return uint32_t(timer);
    }

    int32_t id = 0;
    NodoMapaInvasion* nodoA = nullptr;
    NodoMapaInvasion* nodoB = nullptr;
    bool ida = true;
    bool vuelta = true;
    int32_t tipoPaso = PASO_NINGUNO;
    Bicho* bichoPaso[2] = {};
    std::vector<PosicionMapa*> posiciones;
    std::string ruta;
    int32_t timer = 0;
};

class NodoMapaInvasion {
public:
    const std::vector<AristaMapaInvasion*>& IteraAristas() const { return aristas; }

    std::string token;
    PosMundo pos;
    std::vector<AristaMapaInvasion*> aristas;
};

class MapaInvasion {
public:
    NodoMapaInvasion* AddNodo(const char* token, const PosMundo& pos);
    // Joins two nodes; the edge enters both nodes' lists in the order of creation.
    AristaMapaInvasion* AddArista(int32_t id, NodoMapaInvasion* a, NodoMapaInvasion* b);

    NodoMapaInvasion* FindNodoPorToken(const char* token) const;
    AristaMapaInvasion* FindAristaPorId(int32_t id) const;
    int32_t GetNumNodos() const { return int32_t(nodos_.size()); }
    NodoMapaInvasion* GetNodo(int32_t i) const {
        return i >= 0 && i < GetNumNodos() ? nodos_[size_t(i)].get() : nullptr;
    }
    // Once per tick: every positive timer down by one.
    void Actualiza();

private:
    std::vector<std::unique_ptr<NodoMapaInvasion>> nodos_;
    std::vector<std::unique_ptr<AristaMapaInvasion>> aristas_;
};
