// Stand-in for the named mission lists (routes, lights, creature sets) until missions are built:
// entries found by name.
#pragma once

#include <cstring>
#include <string>
#include <vector>

class EntradaListaNombrada {
public:
    explicit EntradaListaNombrada(const char* nombre = "") : nombre_(nombre ? nombre : "") {}
    const char* GetNombre() const { return nombre_.c_str(); }

private:
    std::string nombre_;
};

class ListaNombrada {
public:
    void Add(EntradaListaNombrada* e) { entradas_.push_back(e); }
    EntradaListaNombrada* FindPorNombre(const char* nombre) const {
        if (!nombre) return nullptr;
        for (EntradaListaNombrada* e : entradas_)
            if (std::strcmp(e->GetNombre(), nombre) == 0) return e;
        return nullptr;
    }

private:
    std::vector<EntradaListaNombrada*> entradas_;
};
