// Entes: the named, saveable world objects without position or graphics that the world ticks and
// that scripts and patrols find by name.
#pragma once

#include "Juego/Bichos/Referenciable.h"

#include <cstdint>

class NodoMsb;
class StreamGrabacion;

// World flag: registered in the world's list of entes.
constexpr uint16_t FL_ENTE_REGISTRADO = 0x1;
// Flag: the world's tick updates the ente.
constexpr uint32_t FL_ENTE_ACTIVO = 0x1;

class Ente : public Referenciable {
public:
    // A name for code that makes entes itself; the world's reader names them through Load.
    explicit Ente(const char* nombre = "") { SetNombreToken(nombre); }
    ~Ente() override { cargado = 0; }

    void NotifyEvento(int32_t, intptr_t) override {}
    // Reads the description body ("TOKEN", "TIPO"): 0 on success, 1 without a token (then named
    // "DESCONOCIDO" and left unloaded).
    virtual int Load(const NodoMsb* cuerpo);
    // The old loaded byte; the ente is unloaded afterwards.
    virtual uint8_t Release();
    virtual void Actualiza() {}
    // After the map is ready and after every restore; must be safe to repeat.
    virtual void PostInit() {}
    // Two-way save (non-zero flag saves): 0, or 1 when the token failed (the ente is then unloaded).
    virtual int Serializa(int grabar, StreamGrabacion* s);

    const char* GetNombre() const { return GetNombreToken(); }
    bool IsCargado() const { return cargado != 0; }

    int32_t tipo = 0;
    uint8_t cargado = 0;
    uint16_t marcasMundo = 0;
    uint32_t flags = 0;
};
