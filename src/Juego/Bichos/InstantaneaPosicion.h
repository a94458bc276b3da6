// A position snapshot: where a perceived entity stood and the first words of its state record when
// it was last observed, kept without a pointer to it.
#pragma once

#include <cstdint>

class Bicho;
class PoligonoSuelo;

struct PosicionInstantanea {
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
};

class InstantaneaPosicion {
public:
    InstantaneaPosicion() = default;
    ~InstantaneaPosicion() { Release(); }

    void Init() {
        Reset();
        activa = 1;
    }
    // Clears the snapshot; the active byte stays.
    void Reset();
    void Release() { activa = 0; }
    // A non-zero key snapshots only entities whose state record carries it as its identity word.
    void SetClave(uint32_t c) { clave = c; }
    // Takes a snapshot when the entity's state record changed since the last one; the result is
    // the record's change counter (see the source for the cases that take none).
    uint32_t Update(const Bicho* b);
    // Copies the snapshot out and marks it read.
    void Get(uint32_t datosOut[4], PosicionInstantanea& posOut);

    bool IsActiva() const { return activa != 0; }
    bool IsNueva() const { return nueva != 0; }
    bool IsValida() const { return valida != 0; }

    uint8_t activa = 0;
    uint32_t datos[4] = {};
    uint8_t valida = 0;
    uint32_t clave = 0;
    PosicionInstantanea posicion;
    uint8_t nueva = 0;
    uint32_t ultimoContador = 0;
};
