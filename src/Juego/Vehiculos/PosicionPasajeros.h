// The passenger manager of carrying entities: who is boarding and who is getting off, and its
// saved block. Placing the passengers is a stand-in: they are always settled.
#pragma once

#include "Juego/Vehiculos/GestorPasajeros.h"

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class StreamGrabacion;

class PosicionPasajeros {
public:
    // A saved record count above this is a damaged save.
    static constexpr int32_t kMaxRegistros = kMaxRegistrosPasajero;

    // The description node; 1 when absent.
    int Load(const NodoMsb* nodo);
    int SetBicho(Bicho* b) {
        dueno = b;
        return 0;
    }
    void QuitaBicho() { dueno = nullptr; }
    void Reset();
    // Places the passengers each tick; nothing to place yet.
    void Update() {}
    bool IsAsentados() const { return true; }
    // On load the manager is reset first; any failure resets it and clears its active byte.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t activo = 0;
    Bicho* dueno = nullptr;
    std::vector<PasajeroEntrando> entrando;
    std::vector<PasajeroSaliendo> saliendo;
    uint8_t estado[3] = {};
};
