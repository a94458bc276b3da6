// Prisons: reading, resolving their positions, free cells and the saved form.
#include "Juego/Criaturas/ListaCarceles.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>

namespace {

// Shared by the patrol and the cells. A missing world, a missing name manager and a null or blank
// name all give null, so a cell slot left without a name resolves to no position.
EntradaNombre* BuscaPosicion(const char* nombre) {
    if (!g_Mundo || !g_Mundo->GetGestorNombres() || !nombre || !nombre[0]) return nullptr;
    return g_Mundo->GetGestorNombres()->FindPorNombre(nombre);
}

} // namespace

// Reads names only; the position pointers stay null until Resuelve looks them up. The patrol
// position is the one required entry: without it the answer is 1, and ListaCarceles::Load then
// drops the whole list.
int Carcel::Load(const NodoMsb* nodo) {
    Clear();
    FreeNombres();
    if (!nodo) return 1;
    nodo->GetNombreTag("NOMBRE", nombre, "");
    nodo->GetNombreTag("POSICION_PATRULLA", posicionPatrulla, "");
    if (!posicionPatrulla[0]) {
        std::fprintf(stderr, "Carcel '%s' sin POSICION_PATRULLA\n", nombre);
        FreeNombres();
        return 1;
    }
    if (const NodoMsb* lista = nodo->FindTag("POSICIONES_CARCEL")) {
        const int32_t n = lista->GetNumElementos();
        // Elements past the eighth are ignored. A null element still counts: {A, null, B} leaves
        // numNombres at 3 with slot 1 blank, so B keeps its index 2.
        for (int32_t i = 0; i < kMaxCeldas && i < n; i++) {
            if (const NodoMsb* e = lista->GetElemento(i)) e->GetNombre(nombresCelda[size_t(i)].data());
            numNombres = i + 1;
        }
    }
    cargada = 1;
    return 0;
}

// Slots from numNombres up are set to null, so calling it again leaves no pointer from an earlier
// pass.
void Carcel::Resuelve() {
    patrulla = BuscaPosicion(posicionPatrulla);
    for (int32_t i = 0; i < kMaxCeldas; i++)
        celdas[size_t(i)] = i < numNombres ? BuscaPosicion(nombresCelda[size_t(i)].data()) : nullptr;
}

void Carcel::Clear() {
    nombre[0] = 0;
    patrulla = nullptr;
    numNombres = 0;
    celdas.fill(nullptr);
}

void Carcel::FreeNombres() {
    for (auto& n : nombresCelda) n.fill(0);
    numNombres = 0;
}

// A loaded byte of 0 ends the record. Otherwise the name and the resolved references go through,
// with the eight cell slots passed whether used or not, so the layout does not depend on
// numNombres. The texts of the positions are not saved: Resuelve on a record read from a save
// would find blank names and reset its references to null.
int Carcel::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargada);
    if (s->HayError()) return 1;
    if (!cargada) return 0;
    if (SerializaNombreFijo(grabar, nombre, s)) return 1;
    if (SerializaRefNombreLista(grabar, patrulla, s)) return 1;
    for (EntradaNombre*& c : celdas)
        if (SerializaRefNombreLista(grabar, c, s)) return 1;
    return 0;
}

// capacidad is a figure kept beside the vector, which grows by itself. The eighth prison takes it
// from 8 to 12 and the twelfth to 16; FreeItems does not lower it.
void ListaCarceles::Append(std::unique_ptr<Carcel> c) {
    items.push_back(std::move(c));
    if (items.size() >= capacidad) capacidad += 4;
}

int ListaCarceles::Load(const NodoMsb* gestor) {
    const NodoMsb* lista = gestor ? gestor->FindTag("CARCELES") : nullptr;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    // A section without prisons is a mistake in the mission.
    if (n <= 0) {
        std::fprintf(stderr, "GESTOR_CARCELES sin CARCELES\n");
        return 1;
    }
    for (int32_t i = 0; i < n; i++) {
        auto c = std::make_unique<Carcel>();
        if (c->Load(lista->GetElemento(i)) != 0) {
            FreeItems();
            return 1;
        }
        Append(std::move(c));
    }
    cargada = 1;
    return 0;
}

void ListaCarceles::Resuelve() {
    for (auto& c : items) c->Resuelve();
}

EntradaNombre* ListaCarceles::GetPosicionPatrulla(int32_t i) const {
    const Carcel* c = GetItem(i);
    return c ? c->patrulla : nullptr;
}

EntradaNombre* ListaCarceles::FindCeldaLibre(int32_t i) const {
    const Carcel* c = GetItem(i);
    if (!c) return nullptr;
    for (EntradaNombre* e : c->celdas)
        if (e && e->ocupante == 0) return e;
    return nullptr;
}

int32_t ListaCarceles::FindIndice(const char* nombre) const {
    if (!nombre) return -1;
    for (size_t i = 0; i < items.size(); i++)
        if (IgualTextoSinCaso(items[i]->nombre, nombre)) return int32_t(i);
    return -1;
}

void ListaCarceles::FreeItems() { items.clear(); }

void ListaCarceles::Destroy() {
    if (cargada) {
        FreeItems();
        cargada = 0;
    }
    capacidad = 8;
}

int ListaCarceles::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargada);
    if (s->HayError()) return 1;
    if (!cargada) return 0;
    // When reading, this count is checked against the bytes left before the old prisons are freed
    // or a new one is built.
    uint32_t n = uint32_t(items.size());
    s->SerializaUint32(grabar, n);
    if (s->HayError()) return 1;
    if (grabar) {
        recorridos++;
        int r = 0;
        for (auto& c : items)
            if ((r = c->Serializa(1, s)) != 0) break;
        recorridos--;
        return r;
    }
    // Each prison takes at least its loaded byte.
    if (int64_t(n) > s->GetRestante()) {
        s->MarcaError("GESTOR_CARCELES: more prisons than the save holds");
        return 1;
    }
    FreeItems();
    for (uint32_t i = 0; i < n; i++) {
        auto c = std::make_unique<Carcel>();
        if (c->Serializa(0, s) != 0) return 1;
        Append(std::move(c));
    }
    return 0;
}
