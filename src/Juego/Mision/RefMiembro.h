// Stand-in for a script group's member reference until the script language is built: the creature
// (kind 0) or the patrol ente (kind 1) that runs a script, and what the script instance asks of it.
#pragma once

#include <cstdint>

class Bicho;
class Ente;
class EntradaNombre;
class PoligonoSuelo;

class RefMiembro {
public:
    void Vacia();
    void SetCriatura(Bicho* b);
    void SetEnte(Ente* e);
    // Finds the member again by its name (after a restore).
    void Resolve();
    // No creature or ente behind the reference (gone, or never set).
    bool IsInactivo() const;
    void GetPos(float p[3]) const;
    PoligonoSuelo* GetSector() const;
    uint32_t GetAngulo() const;
    // The creature's predefined position; none for a patrol.
    EntradaNombre* GetPosPredef() const { return tipo == 0 ? posPredef : nullptr; }

    int32_t tipo = -1;
    Bicho* criatura = nullptr;
    Ente* ente = nullptr;
    char nombre[32] = {};
    // Stand-in: set by whoever gives the creature its post.
    EntradaNombre* posPredef = nullptr;
};
