// The world's name list: the predefined positions, each with its name and an occupant word
// (0 = free), found by name without regard to case. The position bank fills it with its entries.
#pragma once

#include <cstdint>
#include <vector>

class EntradaNombre {
public:
    explicit EntradaNombre(const char* nombre = "");
    const char* GetNombre() const { return nombre_; }

    // Who stands there (0 = free).
    uint32_t ocupante = 0;

protected:
    // Up to 31 characters, the rest zeroed.
    void PonNombre(const char* nombre);

    char nombre_[32] = {};
};

class GestorNombres {
public:
    void Add(EntradaNombre* e) {
        if (e) entradas_.push_back(e);
    }
    void Vacia() { entradas_.clear(); }
    int32_t GetNum() const { return int32_t(entradas_.size()); }
    // The first entry, in the order added, of that name; null when none.
    EntradaNombre* FindPorNombre(const char* nombre) const;

private:
    std::vector<EntradaNombre*> entradas_;
};
