// Safe-reference rings.
#include "Juego/Bichos/RefSegura.h"

#include "Juego/Bichos/Referenciable.h"

namespace {

// Joins the reference to the ring of "otra", right after it.
void UneTrasOtra(RefSegura* ref, RefSegura* otra) {
    ref->objetivo = otra->objetivo;
    ref->anterior = otra;
    ref->siguiente = otra->siguiente;
    // The old neighbour must be updated before the next line overwrites the pointer that leads to
    // it.
    otra->siguiente->anterior = ref;
    otra->siguiente = ref;
}

} // namespace

RefSegura::RefSegura(const RefSegura& otra) {
    // Joining the ring changes the other reference's links, hence the cast. An empty reference or
    // an anchor has no target, and the copy stays empty.
    if (otra.objetivo) UneTrasOtra(this, const_cast<RefSegura*>(&otra));
}

RefSegura::~RefSegura() {
    // A target marks a linked reference; links without a target mark an anchor; an empty reference
    // needs nothing.
    if (objetivo)
        Reset(this);
    else if (siguiente)
        ClearAll(this);
}

void RefSegura::InitAncla(RefSegura* ancla) {
    ancla->objetivo = nullptr;
    ancla->siguiente = ancla->anterior = ancla;
}

RefSegura* RefSegura::Link(RefSegura* ref, void* objetivo, RefSegura* ancla) {
    ref->objetivo = objetivo;
    if (!objetivo || !ancla) {
        ref->objetivo = nullptr;
        return nullptr;
    }
    // An anchor copied or cleared as plain bytes starts its ring here.
    if (!ancla->siguiente || !ancla->anterior) InitAncla(ancla);
    ref->anterior = ancla;
    ref->siguiente = ancla->siguiente;
    ancla->siguiente->anterior = ref;
    ancla->siguiente = ref;
    return ancla;
}

void RefSegura::Set(RefSegura* ref, Referenciable* objetivo) {
    // Leaves the old ring first; relinking directly would leave the old neighbours pointing at
    // this reference.
    Reset(ref);
    if (!objetivo) return Vacia(ref);
    Link(ref, objetivo, objetivo->GetAncla());
}

void RefSegura::Asigna(RefSegura* ref, const RefSegura* otra) {
    if (ref == otra) return;
    Set(ref, static_cast<Referenciable*>(otra->objetivo));
}

void RefSegura::AsignaAnclaInicio(RefSegura* ref, const RefSegura* otra) {
    if (ref == otra) return;
    Reset(ref);
    if (!otra->objetivo) return Vacia(ref);
    // The anchor is the record's first member, so the target address is also the anchor's address.
    Link(ref, otra->objetivo, static_cast<RefSegura*>(otra->objetivo));
}

void RefSegura::Reset(RefSegura* ref) {
    // An anchor has no target either, so calling this on one leaves its ring intact.
    if (!ref->objetivo) return;
    ref->anterior->siguiente = ref->siguiente;
    ref->siguiente->anterior = ref->anterior;
    Vacia(ref);
}

void RefSegura::ClearAll(RefSegura* ancla) {
    if (!ancla->siguiente) return;
    for (RefSegura* r = ancla->siguiente; r && r != ancla;) {
        // The next link is saved first because Vacia clears it.
        RefSegura* s = r->siguiente;
        if (r->objetivo) Vacia(r);
        r = s;
    }
    InitAncla(ancla);
}

RefSeguraConValor& RefSeguraConValor::Asigna(const RefSeguraConValor& otra) {
    if (this != &otra) {
        RefSegura::Reset(&ref);
        // Joining beside the other reference needs no knowledge of where the target keeps its
        // anchor.
        if (otra.ref.objetivo) UneTrasOtra(&ref, const_cast<RefSegura*>(&otra.ref));
    }
    valor = otra.valor;
    return *this;
}
