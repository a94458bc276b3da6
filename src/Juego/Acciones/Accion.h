// The per-entity actions that an entity runs every tick besides its behaviour: the family base,
// which has no virtual destructor.
#pragma once

#include <cstdint>

class Bicho;
class NodoMsb;
class StreamGrabacion;

class Accion {
public:
    Accion() = default;
    ~Accion() { DestroyBase(); }
    Accion(const Accion&) = delete;
    Accion& operator=(const Accion&) = delete;

    // Releases through the table, clears the owner and activates; 0.
    virtual int Init(NodoMsb* parametros);
    virtual void Libera() { activo = 0; }
    // Called when the entity is activated.
    virtual void Activa() {}
    // Called every tick.
    virtual void Update() {}
    // 1 when an owner is already set; else stores it, 0.
    virtual int SetBicho(Bicho* b);
    virtual void QuitaBicho() { bicho = nullptr; }
    // The active byte and, when active, the owner. A failing owner transfer leaves the action
    // inactive and gives 1.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // What the entity calls every tick.
    virtual void Tick() { Update(); }
    void DestroyBase() { activo = 0; }
    void ClearBicho() { bicho = nullptr; }
    // Whether an entity of that motor kind, with these state flags, walks leaving footprints.
    static bool IsTipoPisadas(uint32_t tipoMotor, uint32_t flagsEstado);

    Bicho* bicho = nullptr;
    uint8_t activo = 0;
};
