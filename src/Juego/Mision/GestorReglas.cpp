// The mission's rule set.
#include "Juego/Mision/GestorReglas.h"

#include "Juego/Mision/GrabacionMision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <new>

using namespace grabacion_mision;

// A rule that ends up inactive is stored all the same, so the list keeps one entry for each
// element read, in file order.
int GestorReglas::Load(const NodoMsb* nodo, const char* origen) {
    Libera();
    cargado = 1;
    const int32_t n = nodo ? nodo->GetNumElementos() : 0;
    for (int32_t i = 0; i < n && uint32_t(i) < kMaxReglas; i++) {
        auto r = std::make_unique<Regla>();
        char error[128] = {};
        r->Load(nodo->GetElemento(i), mision, error, sizeof error);
        if (!r->activa)
            std::fprintf(stderr, "mission %s: rule %s stays inactive (%s)\n", origen ? origen : "", r->nombre, error);
        reglas.push_back(std::move(r));
    }
    return 0;
}

void GestorReglas::Libera() {
    reglas.clear();
    cargado = 0;
}

void GestorReglas::Resolve() {
    for (auto& r : reglas)
        if (r) r->Resolve();
}

void GestorReglas::Resolve2() {
    for (auto& r : reglas)
        if (r) r->Resolve2();
}

// Walks by index and reads the size on each pass, so no iterator is held while a rule runs. The
// other walks in this class do hold one and need the list unchanged until they end.
void GestorReglas::Update() {
    for (size_t i = 0; i < reglas.size(); i++)
        if (reglas[i]) reglas[i]->Update();
}

void GestorReglas::OnEvento(int32_t evento) {
    for (auto& r : reglas)
        if (r) r->OnEvento(evento);
}

void GestorReglas::OnBichoMuerto(Bicho* b) {
    for (auto& r : reglas)
        if (r) r->OnBichoMuerto(b);
}

void GestorReglas::OnInteraccion(Bicho* objeto, Bicho* receptor) {
    for (auto& r : reglas)
        if (r) r->OnInteraccion(objeto, receptor);
}

void GestorReglas::OnInteraccion2(Bicho* objeto, Bicho* poseedor) {
    for (auto& r : reglas)
        if (r) r->OnInteraccion2(objeto, poseedor);
}

void GestorReglas::OlvidaBicho(const Bicho* b) {
    for (auto& r : reglas)
        if (r) r->OlvidaBicho(b);
}

int GestorReglas::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    Relleno(grabar, 3, s);
    uint32_t n = uint32_t(reglas.size());
    // Each rule takes at least its 60-byte block and three array words.
    if (!Cuenta(grabar, s, n, 72, int32_t(kMaxReglas))) return 1;
    if (!Presencia(grabar, !reglas.empty(), s)) {
        if (s->HayError()) return 1;
        // A count above zero with no rules behind it contradicts itself, so the load is refused
        // instead of giving an empty set.
        if (!grabar && n) return Falla(s, "saved rules missing");
        if (!grabar) reglas.clear();
        return 0;
    }
    if (!grabar) {
        // The old rules go before the first new one is read. If a rule then fails, the result is 1
        // and the list holds just the rules read before it.
        reglas.clear();
        for (uint32_t i = 0; i < n; i++) {
            auto r = std::make_unique<Regla>();
            if (r->Serializa(0, s, mision)) return 1;
            reglas.push_back(std::move(r));
        }
        return 0;
    }
    for (auto& r : reglas) {
        // An empty entry is written as a default rule, so the number of records matches the count
        // already saved.
        Regla vacia;
        if ((r ? *r : vacia).Serializa(1, s, mision)) return 1;
    }
    return 0;
}
