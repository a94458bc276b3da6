// Stand-in for the safe references until the entities are built: a reference sits in a ring
// anchored in the object it points at, so every holder reads null once that object goes away.
#pragma once

struct RefSegura {
    void* objetivo = nullptr;
    RefSegura* siguiente = nullptr;
    RefSegura* anterior = nullptr;

    // An empty ring: target 0, both links to the anchor itself.
    static void InitAncla(RefSegura* ancla) {
        ancla->objetivo = nullptr;
        ancla->siguiente = ancla->anterior = ancla;
    }
    // Sets the target; a non-null target puts the reference in the anchor's ring right after the
    // anchor and returns the anchor. The reference must not be in a ring.
    static RefSegura* Link(RefSegura* ref, void* objetivo, RefSegura* ancla) {
        ref->objetivo = objetivo;
        if (!objetivo || !ancla) return nullptr;
        ref->anterior = ancla;
        ref->siguiente = ancla->siguiente;
        ancla->siguiente->anterior = ref;
        ancla->siguiente = ref;
        return ancla;
    }
    // Takes the reference out of its ring and clears its target.
    static void Unlink(RefSegura* ref) {
        if (ref->siguiente && ref->anterior) {
            ref->anterior->siguiente = ref->siguiente;
            ref->siguiente->anterior = ref->anterior;
        }
        ref->siguiente = ref->anterior = nullptr;
        ref->objetivo = nullptr;
    }
    // Clears every reference of the ring; run when the object goes away.
    static void ClearAll(RefSegura* ancla) {
        while (ancla->siguiente && ancla->siguiente != ancla) Unlink(ancla->siguiente);
    }
};
