// Safe references: an anchor in the referred object heads a ring of the references that point at
// it, so that when the object goes away every holder reads null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

class Referenciable;

// A reference is linked exactly when its target is set. An empty reference keeps no links, so an
// anchor (target null, links set) is told apart from it, and either clears itself on destruction.
struct RefSegura {
    void* objetivo = nullptr;
    RefSegura* siguiente = nullptr;
    RefSegura* anterior = nullptr;

    RefSegura() = default;
    // Linked to the same target as the other reference (next to it in the ring), or empty.
    RefSegura(const RefSegura& otra);
    // Assignment must say where the target keeps its anchor: Asigna or AsignaAnclaInicio.
    RefSegura& operator=(const RefSegura&) = delete;
    // A linked reference leaves its ring; an anchor clears the references still pointing at it.
    ~RefSegura();

    // An empty ring: target null, both links to the anchor itself.
    static void InitAncla(RefSegura* ancla);
    // Sets the target and, when it is not null, inserts the reference right after the anchor and
    // returns the anchor; a null target links nothing and returns null. The reference must be empty.
    static RefSegura* Link(RefSegura* ref, void* objetivo, RefSegura* ancla);
    // Links to a Referenciable target (the target word holds the Referenciable pointer); null
    // empties the reference. A linked reference is unlinked first.
    static void Set(RefSegura* ref, Referenciable* objetivo);
    // The same for a plain record whose first member is its anchor, named "ancla".
    template <class T> static void SetPlano(RefSegura* ref, T* registro) {
        static_assert(std::is_standard_layout_v<T> && offsetof(T, ancla) == 0, "the anchor must come first");
        Reset(ref);
        if (!registro) return Vacia(ref);
        Link(ref, registro, &registro->ancla);
    }
    // Copy assignment to the other reference's Referenciable target: nothing when both are the
    // same reference, else unlinks and links again, or empties all three words.
    static void Asigna(RefSegura* ref, const RefSegura* otra);
    // The same for a plain record target whose first member is its anchor.
    static void AsignaAnclaInicio(RefSegura* ref, const RefSegura* otra);
    // Leaves the ring and clears the target; an empty reference is left alone.
    static void Reset(RefSegura* ref);
    // Unlinks every reference of the anchor's ring and clears their targets.
    static void ClearAll(RefSegura* ancla);

private:
    static void Vacia(RefSegura* ref) { ref->objetivo = nullptr, ref->siguiente = ref->anterior = nullptr; }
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
