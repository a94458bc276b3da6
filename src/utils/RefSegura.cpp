// Safe-reference rings.
#include "utils/RefSegura.h"

// Keeps the references to an object in a doubly linked ring headed by an anchor, so that clearing
// the ring resets them all. An anchor has a null target, and the destructor tells it from a linked
// reference by that. Joining puts a reference right after the anchor or after the one copied, and
// leaving mends both neighbours.
void RefSegura::InitAncla(RefSegura& ancla) {
    ancla.objetivo = nullptr;
    ancla.siguiente = &ancla;
    ancla.anterior = &ancla;
}

RefSegura* RefSegura::Link(RefSegura& ref, void* objetivo, RefSegura& ancla) {
    ref.objetivo = objetivo;
    if (!objetivo) return nullptr;
    // An anchor that was never set up gets its empty ring on first use.
    if (!ancla.siguiente) InitAncla(ancla);
    ref.anterior = &ancla;
    ref.siguiente = ancla.siguiente;
    ancla.siguiente->anterior = &ref;
    ancla.siguiente = &ref;
    return &ancla;
}

void RefSegura::ClearAll(RefSegura& ancla) {
    if (!ancla.siguiente) return;
    // Every member leaves, so that no reference is left linked to an object that goes away.
    for (RefSegura* r = ancla.siguiente; r && r != &ancla;) {
        // Saved before the links are cleared, or the walk would lose its way.
        RefSegura* s = r->siguiente;
        r->objetivo = nullptr;
        r->siguiente = r->anterior = nullptr;
        r = s;
    }
    InitAncla(ancla);
}

RefSegura& RefSegura::InitCopia(const RefSegura& otra) {
    objetivo = nullptr;
    siguiente = anterior = nullptr;
    // An anchor has no target, so copying one gives an empty reference.
    if (otra.objetivo && otra.siguiente) {
        // Joins the other's ring right after it.
        RefSegura& o = const_cast<RefSegura&>(otra);
        objetivo = o.objetivo;
        anterior = &o;
        siguiente = o.siguiente;
        o.siguiente->anterior = this;
        o.siguiente = this;
    }
    return *this;
}

void RefSegura::Unlink() {
    if (siguiente && anterior) {
        anterior->siguiente = siguiente;
        siguiente->anterior = anterior;
    }
    siguiente = anterior = nullptr;
    objetivo = nullptr;
}

RefSeguraConValor& RefSeguraConValor::Asigna(const RefSeguraConValor& otra) {
    // On self-assignment Unlink would erase the very target to be copied.
    if (this != &otra) {
        ref.Unlink();
        ref.InitCopia(otra.ref);
    }
    valor = otra.valor;
    return *this;
}
