// The passenger manager of carrying entities: who is boarding and who is getting off, and its
// saved block. Placing the passengers is a stand-in: they are always settled.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class StreamGrabacion;

struct PasajeroEntrando {
    Bicho* bicho = nullptr;
    Bicho* otro = nullptr;
    int32_t valores[3] = {};
    int32_t valorFinal = 0;
    // "PASA", the two references, the four words, "PASA"; 1 when a reference fails.
    int Serializa(int grabar, StreamGrabacion* s);
};

struct PasajeroSaliendo {
    Bicho* bicho = nullptr;
    uint8_t datos[28] = {};
    // "PASA", the reference, the 28 bytes, "PASA"; 1 when the reference fails.
    int Serializa(int grabar, StreamGrabacion* s);
};

class PosicionPasajeros {
public:
    // A saved record count above this is a damaged save.
    static constexpr int32_t kMaxRegistros = 1024;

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
