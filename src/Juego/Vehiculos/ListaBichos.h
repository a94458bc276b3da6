// A small list of entities with a countdown value each, kept by behaviours to remember the
// characters they have dealt with. Walks over it count as iterations; while one runs nothing is
// added.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;

class ListaBichos {
public:
    struct Entrada {
        Bicho* bicho = nullptr;
        int32_t valor = 0;
    };
    // The value a new entry starts with.
    static constexpr int32_t kValorInicial = 100;

    // Frees every entry and forgets running walks; 0.
    int Clear();
    // Empties the list and closes it, or opens it.
    void PurgaYBloquea();
    void PurgaYDesbloquea();
    // Appends {entity, 100}; refused (false) while a walk runs.
    bool Add(Bicho* b);
    bool Contiene(const Bicho* b);
    // Drops every entry whose value is 1.
    void Purga();
    // Calls f(entry) for each entry, in order, as one walk.
    template <class F> void Recorre(F f) {
        iteraciones++;
        for (Entrada& e : entradas) f(e);
        iteraciones--;
    }

    uint32_t GetNumElementos() const { return uint32_t(entradas.size()); }
    int32_t GetIteraciones() const { return iteraciones; }
    bool IsCerrada() const { return cerrada != 0; }

private:
    std::vector<Entrada> entradas;
    int32_t iteraciones = 0;
    uint8_t cerrada = 0;
};
