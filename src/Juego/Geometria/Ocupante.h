// A reference to one occupant of a floor polygon: a character or a fixed wall segment.
#pragma once

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class VolColision;
class VolumenEspecial;

class Ocupante {
public:
    Ocupante() = default;
    void SetBicho(Bicho* b) { bicho = b, objeto = nullptr; }
    void SetObjeto(VolumenEspecial* o) { objeto = o, bicho = nullptr; }
    void Copia(const Ocupante& o) {
        if (o.bicho)
            SetBicho(o.bicho);
        else
            SetObjeto(o.objeto);
    }
    bool IsValido() const { return bicho || objeto; }
    bool IsBicho() const { return bicho != nullptr; }
    bool IsObjeto() const { return objeto != nullptr; }
    Bicho* GetBicho() const { return bicho; }
    VolumenEspecial* GetObjeto() const { return objeto; }
    bool operator==(const Ocupante& o) const { return bicho == o.bicho && objeto == o.objeto; }

    // The character's scenario index; for a wall segment the table index of its polygon's sector
    // (its alternative polygon when it has none); -1 when none.
    int32_t GetIndiceSector() const;
    // (x, y, z); zeros for an empty reference.
    void GetPosicion(float out[3]) const;
    uint32_t GetAngulo() const;
    VolColision* GetVolumen() const;
    PoligonoSuelo* GetPoligonoBase() const;
    PoligonoSuelo* GetPoligono() const;

    Bicho* bicho = nullptr;
    VolumenEspecial* objeto = nullptr;
};
