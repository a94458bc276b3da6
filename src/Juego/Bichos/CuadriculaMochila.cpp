// The backpack grid: placements, cell lookups and the fit tests.
#include "Juego/Bichos/CuadriculaMochila.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "utils/Memoria.h"

// Tracks carried items as a list of placement records and answers every cell question by walking
// that list, with no array of cells. Footprints are worked out from the item at each query, a
// missing or non-positive side counting as 1. Automatic placing runs from AddItemLibre through
// FindHueco and Cabe to the cell lookup, then back to AddItem. Init has to give the grid a size
// first, because nothing fits in a grid of size 0.
void GetHuellaMochila(const Bicho* objeto, bool rotado, int32_t* ancho, int32_t* alto) {
    const DimCuad* d = objeto ? objeto->GetDimCuad() : nullptr;
    int32_t w = d && d->dimX > 0 ? d->dimX : 1;
    int32_t h = d && d->dimY > 0 ? d->dimY : 1;
    *ancho = rotado ? h : w;
    *alto = rotado ? w : h;
}

void CuadriculaMochila::Reset() {
    grafico = 5;
    dueno = nullptr;
    ancho = alto = 0;
}

int CuadriculaMochila::Init(Bicho* d, int32_t w, int32_t h, int32_t g) {
    // Rejected before any field is written, so a failed Init leaves the grid unchanged.
    if (w < 1 || w > kLadoMaximo || h < 1 || h > kLadoMaximo) return 1;
    dueno = d, ancho = w, alto = h, grafico = g;
    cargado = 1;
    return 0;
}

// Destroys the placement records only; the items they point to are left alone.
void CuadriculaMochila::VaciaColocaciones() {
    for (NodoLista* n = colocaciones.GetPrimerNodo(); n; n = colocaciones.GetSiguiente(n)) {
        ColocacionMochila* c = ListaEnlazada<ColocacionMochila*>::GetElemento(n);
        DestruyeObjeto(c);
    }
    colocaciones.Vacia();
}

void CuadriculaMochila::Libera() {
    if (cargado) VaciaColocaciones();
    colocaciones.Vacia();
}

int CuadriculaMochila::AddItem(Bicho* objeto, int32_t x, int32_t y, bool rotado) {
    // Refused while the list holds locks, and tested before the record is allocated.
    if (colocaciones.GetBloqueos() > 0) return 1;
    auto* c = CreaObjeto<ColocacionMochila>();
    if (!c) return 1;
    c->x = x, c->y = y, c->rotado = rotado ? 1 : 0, c->objeto = objeto;
    if (!colocaciones.Add(c)) {
        // The list did not take the record, so it is still ours to destroy.
        DestruyeObjeto(c);
        return 1;
    }
    return 0;
}

int CuadriculaMochila::AddItemLibre(Bicho* objeto, bool forzado) {
    int32_t x = 0, y = 0;
    if (!forzado && !FindHueco(objeto, &x, &y)) return 1;
    // Placed unrotated because that is the only orientation FindHueco tries.
    return AddItem(objeto, x, y, false);
}

namespace {

// The search follows list order, so the first match wins when an item has several records. Moving
// and removing also accept lifted records, while FindItem does not.
NodoLista* PrimerNodoDe(const ListaEnlazada<ColocacionMochila*>& l, const Bicho* objeto, bool levantados) {
    for (NodoLista* n = l.GetPrimerNodo(); n; n = l.GetSiguiente(n)) {
        const ColocacionMochila* c = ListaEnlazada<ColocacionMochila*>::GetElemento(n);
        if (c->objeto == objeto && (levantados || !c->levantado)) return n;
    }
    return nullptr;
}

} // namespace

void CuadriculaMochila::MueveItem(const Bicho* objeto, int32_t x, int32_t y, bool rotado) {
    if (NodoLista* n = PrimerNodoDe(colocaciones, objeto, true)) {
        ColocacionMochila* c = ListaEnlazada<ColocacionMochila*>::GetElemento(n);
        c->x = x, c->y = y, c->rotado = rotado ? 1 : 0;
    }
}

void CuadriculaMochila::RemoveItem(const Bicho* objeto) {
    if (NodoLista* n = PrimerNodoDe(colocaciones, objeto, true)) {
        ColocacionMochila* c = ListaEnlazada<ColocacionMochila*>::GetElemento(n);
        // The record is read from the node first, and the node goes before the record, so the list
        // never holds a pointer to a destroyed one.
        colocaciones.Remove(n);
        DestruyeObjeto(c);
    }
}

ColocacionMochila* CuadriculaMochila::FindItem(const Bicho* objeto) const {
    NodoLista* n = PrimerNodoDe(colocaciones, objeto, false);
    return n ? ListaEnlazada<ColocacionMochila*>::GetElemento(n) : nullptr;
}

ColocacionMochila* CuadriculaMochila::GetColocacionEn(int32_t x, int32_t y) const {
    return GetColocacionEnExcepto(x, y, nullptr, nullptr);
}

ColocacionMochila* CuadriculaMochila::GetColocacionEnExcepto(int32_t x, int32_t y, const Bicho* a,
                                                             const Bicho* b) const {
    for (NodoLista* n = colocaciones.GetPrimerNodo(); n; n = colocaciones.GetSiguiente(n)) {
        ColocacionMochila* c = ListaEnlazada<ColocacionMochila*>::GetElemento(n);
        // The null tests matter: without them a null exclusion would also skip records that have
        // no item.
        if (c->levantado || (a && c->objeto == a) || (b && c->objeto == b)) continue;
        int32_t w = 0, h = 0;
        // The far edges are exclusive: an item at x = 2 with width 3 covers columns 2, 3 and 4,
        // not 5.
        GetHuellaMochila(c->objeto, c->rotado != 0, &w, &h);
        // 64-bit sums: a record's place is never trusted to be small.
        if (x >= c->x && int64_t(x) < int64_t(c->x) + w && y >= c->y && int64_t(y) < int64_t(c->y) + h) return c;
    }
    return nullptr;
}

bool CuadriculaMochila::Cabe(const Bicho* objeto, int32_t x, int32_t y, bool rotado, ColocacionMochila** otra,
                             const Bicho* excluido) const {
    ColocacionMochila* primera = nullptr;
    if (otra) *otra = nullptr;
    int32_t w = 0, h = 0;
    GetHuellaMochila(objeto, rotado, &w, &h);
    // In a grid 10 wide, an item 3 wide fits at x = 7 (last column 9) but not at x = 8. Passing
    // this test also keeps the sums in the loops below small.
    if (x < 0 || y < 0 || int64_t(x) + w - 1 >= ancho || int64_t(y) + h - 1 >= alto) return false;
    for (int32_t j = y; j < y + h; j++)
        for (int32_t i = x; i < x + w; i++) {
            ColocacionMochila* c = GetColocacionEnExcepto(i, j, objeto, excluido);
            if (!c) continue;
            if (!primera) {
                primera = c;
                if (otra) *otra = c;
            } else if (c->objeto != primera->objeto) {
                // A second, different item blocks the place. *otra already holds the first one by
                // then, so read it only when the result is true.
                return false;
            }
        }
    return true;
}

bool CuadriculaMochila::FindHueco(const Bicho* objeto, int32_t* x, int32_t* y) const {
    for (int32_t j = 0; j < alto; j++)
        for (int32_t i = 0; i < ancho; i++) {
            const ColocacionMochila* c = GetColocacionEn(i, j);
            // A cheap early skip when another item covers the corner cell; the item's own record
            // does not block it.
            if (c && c->objeto != objeto) continue;
            ColocacionMochila* otra = nullptr;
            // Cabe also accepts a place overlapping one other item, so a truly free place needs
            // otra to be null as well.
            if (Cabe(objeto, i, j, false, &otra, nullptr) && !otra) {
                *x = i, *y = j;
                return true;
            }
        }
    return false;
}

bool HasArmaEnCuadricula(const Bicho* b) {
    if (!b || b->tipo != TPB_CHUSMA || !b->cuadricula) return false;
    uint32_t arma = 0;
    switch (b->cuadricula->grafico) {
        case 2: arma = TPB_RIFLE; break;
        case 3: arma = TPB_PISTOLA; break;
        case 4: arma = TPB_BAZOOKA; break;
        default: return false;
    }
    // Any item whose footprint covers the corner counts, but a lifted one does not, so the answer
    // is false while the weapon is held in the hand.
    const ColocacionMochila* c = b->cuadricula->GetColocacionEn(0, 0);
    return c && c->objeto && c->objeto->tipo == arma;
}
