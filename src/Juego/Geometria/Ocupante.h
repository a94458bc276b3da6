// A reference to one occupant of a floor polygon: a character or a fixed wall segment.
#pragma once

class Bicho;
class TramoPared;

class Ocupante {
public:
    Ocupante() = default;
    void SetBicho(Bicho* b) { bicho = b, objeto = nullptr; }
    void SetObjeto(TramoPared* o) { objeto = o, bicho = nullptr; }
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
    TramoPared* GetObjeto() const { return objeto; }

    Bicho* bicho = nullptr;
    TramoPared* objeto = nullptr;
};
