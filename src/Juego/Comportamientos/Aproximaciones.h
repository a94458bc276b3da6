// The characters on their way to a passage (a door or a window): each is forgotten a number of
// ticks after its last notice, and the passage's own record lists them as well.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;

class Aproximaciones {
public:
    struct Entrada {
        int32_t ticks = 0;
        Bicho* bicho = nullptr;
    };

    // Notes b (again); true when it is the only one now.
    bool Anota(Bicho* b, std::vector<Bicho*>& lista);
    // One tick older each; true when the last one was just forgotten.
    bool Envejece(int32_t ticks, std::vector<Bicho*>& lista);
    // The count (checked against the stream and "maximo") and each entry; false on failure.
    bool Serializa(int grabar, StreamGrabacion* s, int32_t maximo);

    bool empty() const { return entradas.empty(); }
    std::size_t size() const { return entradas.size(); }
    void clear() { entradas.clear(); }

    std::vector<Entrada> entradas;
};
