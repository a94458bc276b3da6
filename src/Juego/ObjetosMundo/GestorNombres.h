// Stand-in for the world's name list until the world objects are built: named entries found by
// name without regard to case.
#pragma once

#include "utils/TextoSinCaso.h"

#include <cstdint>
#include <string>
#include <vector>

class EntradaNombre {
public:
    explicit EntradaNombre(const char* nombre = "") : nombre_(nombre ? nombre : "") {}
    const char* GetNombre() const { return nombre_.c_str(); }

    // Of a predefined position: who stands there (0 = free).
    uint32_t ocupante = 0;

private:
    std::string nombre_;
};

class GestorNombres {
public:
    void Add(EntradaNombre* e) { entradas_.push_back(e); }
    EntradaNombre* FindPorNombre(const char* nombre) const {
        if (!nombre) return nullptr;
        for (EntradaNombre* e : entradas_) {
            if (IgualTextoSinCaso(e->GetNombre(), nombre)) return e;
        }
        return nullptr;
    }

private:
    std::vector<EntradaNombre*> entradas_;
};
