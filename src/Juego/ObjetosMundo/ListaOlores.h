// The world's odours: places that smell, each with its floor polygon and the entity it comes from.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class PoligonoSuelo;

struct Olor {
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    Bicho* fuente = nullptr;
};

class ListaOlores {
public:
    ListaOlores() = default;
    ~ListaOlores() { Vacia(); }
    ListaOlores(const ListaOlores&) = delete;
    ListaOlores& operator=(const ListaOlores&) = delete;

    // Null without memory.
    Olor* Add(const float pos[3], PoligonoSuelo* poligono, Bicho* fuente);
    // Every smell forgets the odour before it is freed; false when it is not in the list.
    bool Quita(Olor* o);
    void Vacia();
    const std::vector<Olor*>& GetOlores() const { return olores; }

private:
    std::vector<Olor*> olores;
};
