// The selection area of a fence: a "Valla" volume along the fence entity's line.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Volumenes/Area.h"

#include <memory>
#include <vector>

class Bicho;
struct LineaValla;

class AreaValla : public Area {
public:
    static constexpr int32_t kTipo = 3;
    static constexpr uint32_t kFlagValla = 0x100;

    AreaValla() { tipo = kTipo; }
    // A "Valla" volume over the fence; 0 when the area owns one, else 1.
    int Load(int32_t identificador, Bicho* valla);
    // The string table's "VALL".
    const char* GetNombre() override;

    // The fence line the area's volume stands on; false without one.
    bool GetLinea(LineaValla& l) const;
    // Records an entity touching the fence: once, and not while the area is closed.
    void AddBicho(Bicho* b);
    bool TieneBicho(const Bicho* b) const;
    // The entities recorded, in the order they came; those gone since are skipped.
    std::vector<Bicho*> GetBichos() const;
    // Forgets the recorded entities and frees their references. The area family has no virtual
    // destructor, so whoever destroys a fence area calls this first.
    void LiberaContactos();

    uint8_t cerrada = 0;

private:
    std::vector<std::unique_ptr<RefSegura>> contactos;
};
