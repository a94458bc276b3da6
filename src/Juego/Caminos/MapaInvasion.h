// The mission's route network for soldiers and other non-player movers: named nodes on floor
// polygons joined by edges, each with its allowed directions, an optional passage and a use timer.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bicho;
class NodoMsb;
class NodoMapaInvasion;
class StreamGrabacion;
class Transfer;

// Passage kinds of an edge.
enum : int32_t { PASO_NINGUNO = 0, PASO_TRANSFER = 1, PASO_ALAMBRADA = 2, PASO_POSICIONES = 3, PASO_RUTA = 4 };

class AristaMapaInvasion {
public:
    static constexpr int32_t kTimerMax = 1024;
    static constexpr int32_t kTimerApagado = -1;
    static constexpr int32_t kBytesRuta = 32;
    // Flags.
    static constexpr uint32_t kIda = 1;             // may be used from A to B
    static constexpr uint32_t kVuelta = 2;          // from B to A
    static constexpr uint32_t kAlambradaIda = 4;    // the wire fence may be crossed from A to B
    static constexpr uint32_t kAlambradaVuelta = 8; // from B to A
    static constexpr uint32_t kFlagsValidos = 15;

    int32_t GetId() const { return id; }
    int32_t GetTipoPaso() const { return tipoPaso; }
    // End 0 is node A, 1 node B.
    NodoMapaInvasion* GetNodo(int32_t extremo) const { return extremo == 0 ? nodoA : nodoB; }
    // The node reached travelling the edge in that direction (0: from A to B).
    NodoMapaInvasion* GetNodoOpuesto(int32_t sentido) const { return sentido == 0 ? nodoB : nodoA; }
    // 0 leaving from A, 1 from B.
    int32_t SentidoDesde(const NodoMapaInvasion* n) const { return n == nodoA ? 0 : 1; }
    // The direction's bit, and a wire fence that is not passable only with the fence flag of that
    // direction.
    bool PermiteSentido(int32_t sentido) const;
    // The passage's entity; a door gives its twin when asked to follow it.
    Bicho* GetBichoPaso(bool seguirPuerta) const;
    // The route name, always terminated.
    const char* GetRuta() const { return ruta; }
    void GetRuta(char destino[kBytesRuta]) const;
    int32_t GetTimer() const { return timer; }
    static int32_t GetTimerMax() { return kTimerMax; }
    // Down by one unless 0 or disabled; the timer as a 32-bit word, so a disabled edge is the
    // largest.
    uint32_t DecrementaTimer() {
        if (timer != 0 && timer != kTimerApagado) timer--;
        return uint32_t(timer);
    }
    void ResetTimer() { timer = kTimerMax; }
    int32_t GetNumPosiciones() const { return numPosiciones; }
    // Null outside the count or for a name the bank lacked.
    Transfer* GetPosicion(int32_t i) const {
        return i >= 0 && i < numPosiciones && size_t(i) < posiciones.size() ? posiciones[size_t(i)] : nullptr;
    }
    // Replaces the positions; the count follows them.
    void SetPosiciones(std::vector<Transfer*> p) {
        posiciones = std::move(p);
        numPosiciones = int32_t(posiciones.size());
    }
    void SetRuta(const char* nombre);

    uint32_t flags = 0;
    int32_t id = -1;
    NodoMapaInvasion* nodoA = nullptr;
    NodoMapaInvasion* nodoB = nullptr;
    Bicho* bichoPaso = nullptr;
    char ruta[kBytesRuta] = {};
    int32_t timer = 0;
    std::string token;
    int32_t tipoPaso = PASO_NINGUNO;
    int32_t numPosiciones = 0;
    std::vector<Transfer*> posiciones;
    // What the passage names, to find it again when a saved game replaces entities and positions.
    std::string nombreBichoPaso;
    std::vector<std::string> nombresPosiciones;
};

class NodoMapaInvasion {
public:
    const std::string& GetToken() const { return token; }
    // The edges ending here, in reading order.
    const std::vector<AristaMapaInvasion*>& IteraAristas() const { return aristas; }

    PosMundo pos;
    int32_t id = -1;
    std::string token;
    std::vector<AristaMapaInvasion*> aristas;
};

class MapaInvasion {
public:
    // Nodes and edges from the MAPA_INVASION section. 0 when everything was read, 1 when a node
    // lacks its id or polygon or an edge its nodes or id (the faulty ones stay). Without a section
    // the network is empty.
    int Load(const NodoMsb* seccion);
    // The passages, once the world has its entities and position bank. 0.
    int LoadAristas(const NodoMsb* seccion);
    // The passages' entities and positions found again by the names read, after a saved game's
    // load has made them anew; the kinds stay.
    void ResuelvePasos();
    // Once per tick: every timer neither 0 nor disabled down by one.
    void Actualiza();
    // Per edge from the last: the route name (32 bytes), timer, flags, passage kind and position
    // count. 0, or 1 when the stream fails or a loaded value does not fit the edge.
    int Serializa(int grabar, StreamGrabacion* s);
    void Libera();

    // Built by hand (tests): a node, and an edge both ways whose ends take it in their lists.
    NodoMapaInvasion* AddNodo(const char* token, const PosMundo& pos);
    AristaMapaInvasion* AddArista(int32_t id, NodoMapaInvasion* a, NodoMapaInvasion* b);

    int32_t GetNumNodos() const { return int32_t(nodos_.size()); }
    int32_t GetNumAristas() const { return int32_t(aristas_.size()); }
    NodoMapaInvasion* GetNodo(int32_t i) const {
        return i >= 0 && i < GetNumNodos() ? nodos_[size_t(i)].get() : nullptr;
    }
    AristaMapaInvasion* GetArista(int32_t i) const {
        return i >= 0 && i < GetNumAristas() ? aristas_[size_t(i)].get() : nullptr;
    }
    // Both scan from the last element to the first.
    AristaMapaInvasion* FindAristaPorId(int32_t id) const;
    NodoMapaInvasion* FindNodoPorToken(const char* token) const;
    // The token of the node with a token nearest in x and y to the character among those in the
    // sector of its floor polygon; null when none.
    const char* FindNodo(const Bicho* b) const;
    bool IsCargado() const { return cargado != 0; }

    uint8_t cargado = 0;

private:
    NodoMapaInvasion* FindNodoPorId(int32_t id) const;

    std::vector<std::unique_ptr<NodoMapaInvasion>> nodos_;
    std::vector<std::unique_ptr<AristaMapaInvasion>> aristas_;
};
