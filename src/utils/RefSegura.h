// Safe references: an anchor in the referred object heads a ring of the references that point at
// it, so that when the object goes away every holder reads null.
#pragma once

#include <cstdint>

struct RefSegura {
    void* objetivo = nullptr;
    RefSegura* siguiente = nullptr;
    RefSegura* anterior = nullptr;

    RefSegura() = default;
    // Attached to the same target as the other reference, or empty.
    RefSegura(const RefSegura& otra) { InitCopia(otra); }
    RefSegura& operator=(const RefSegura&) = delete;
    // A reference leaves its ring; an anchor clears the references still pointing at its object.
    ~RefSegura() {
        if (objetivo)
            Unlink();
        else if (siguiente)
            ClearAll(*this);
    }

    // An empty ring: target 0, both links to the anchor itself.
    static void InitAncla(RefSegura& ancla);
    // Sets the reference's target and, when it is not null, links it right after the anchor and
    // returns the anchor; a null target links nothing and returns null. The reference must not be
    // in a ring.
    static RefSegura* Link(RefSegura& ref, void* objetivo, RefSegura& ancla);
    // Unlinks every reference of the anchor's ring and sets their targets to 0.
    static void ClearAll(RefSegura& ancla);

    RefSegura& InitCopia(const RefSegura& otra);
    // Leaves the ring (if in one); target 0.
    void Unlink();
};

// A safe reference followed by one 32-bit value.
struct RefSeguraConValor {
    RefSegura ref;
    uint32_t valor = 0;

    RefSeguraConValor() = default;
    RefSeguraConValor(const RefSeguraConValor& otra) : ref(otra.ref), valor(otra.valor) {}
    RefSeguraConValor& operator=(const RefSeguraConValor& otra) { return Asigna(otra); }
    // Leaves the current target for the other's (unless it is itself); the value is copied always.
    RefSeguraConValor& Asigna(const RefSeguraConValor& otra);
};
