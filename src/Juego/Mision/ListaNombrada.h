// Named mission lists (the mission's routes): an entry is found by its exact name, the first of
// that name in list order, which is how a saved reference to an entry finds it again.
#pragma once

#include <cstdint>

class EntradaListaNombrada {
public:
    virtual ~EntradaListaNombrada() = default;
    virtual const char* GetNombre() const = 0;
};

class ListaNombrada {
public:
    virtual ~ListaNombrada() = default;
    virtual int32_t GetNumEntradas() const = 0;
    virtual EntradaListaNombrada* GetEntrada(int32_t i) const = 0;
    // Letter case counts; null for a null or empty name or none of that name.
    EntradaListaNombrada* FindPorNombre(const char* nombre) const;
};
