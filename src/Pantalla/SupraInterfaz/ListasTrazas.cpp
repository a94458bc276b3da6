// The developer overlays' lists, option words and shared records.
#include "Pantalla/SupraInterfaz/ListasTrazas.h"

#include "Juego/Volumenes/Area.h"
#include "Pantalla/SupraInterfaz/PickVisor.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

#include <cstring>

// Keeps the state shared by the developer overlays and edits their lists. Each overlay list holds
// ids with values, while PilaTrazas records the kind of each addition across lists, so its last
// entry tells which kind was switched on most recently. Adding, removing and emptying go through
// the functions here to keep list and stack in step. The option toggle then acts on the newest
// overlay, and the step function shifts the text positions of those listed on a screen.
int32_t OpcionesTrazasVisor[kNumTrazasVisor] = {};
int32_t OpcionesTrazasPantalla[kNumTrazasPantalla] = {};
ListaEnlazada<uint8_t> PilaTrazas;
PosicionTextoTraza PosicionesTextoTrazas[kNumTrazasPantalla];
InfoCursorMundo g_InfoCursorMundo;
PaseTrazasVisor g_PaseTrazasVisor = nullptr;
PaseTrazasPantalla g_PaseTrazasPantalla = nullptr;
DesplazaTrazaPantalla g_DesplazaTrazaPantalla7 = nullptr;
void (*g_LiberaCacheTrazas)() = nullptr;

// Resetting the record also drops its pointers to the area and the other picked objects. Option
// words and text positions are kept.
void ReiniciaTrazasPantalla() {
    g_InfoCursorMundo = InfoCursorMundo{};
    if (g_LiberaCacheTrazas) g_LiberaCacheTrazas();
}

void LlenaInfoCursorMundo(const PickVisor& pick) {
    InfoCursorMundo& i = g_InfoCursorMundo;
    i.mapa[0] = pick.vista[0];
    i.mapa[1] = pick.vista[1];
    for (int k = 0; k < 3; k++) i.mundo[k] = pick.mundo[k];
    i.poligono = pick.poligono;
    i.bicho = pick.bicho;
    i.area = pick.objetoEscena;
    i.nombreArea = nullptr;
    if (Area* a = pick.objetoEscena) {
        // nombreArea may point into the area's own storage, so it must not outlive the area. It
        // stays null if neither source yields a name.
        i.nombreArea = a->GetNombre();
        // The record's own name, when it holds its terminator.
        if (!i.nombreArea && a->nombre[0] && std::memchr(a->nombre, 0, sizeof a->nombre)) i.nombreArea = a->nombre;
    }
    i.dummy = pick.ente;
}

// The -1 for an empty stack can't equal a kind, since kinds are uint8_t.
int32_t GetUltimaPilaTrazas() { return PilaTrazas.IsVacia() ? -1 : int32_t(PilaTrazas.GetUltimo()); }

namespace {

// Drops the k-th entry of that kind from PilaTrazas, when there is one.
void QuitaDePila(uint8_t tipo, int32_t k) {
    for (IteradorLista<uint8_t> it(PilaTrazas); !it.IsFin(); it.Next()) {
        if (it.Get() != tipo) continue;
        // k counts down only on entries of the same kind, so 0 means the first of them.
        if (k-- == 0) {
            it.BorraActual();
            return;
        }
    }
}

} // namespace

void AddOverlayLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo, int32_t id, int32_t valor) {
    // A failed add returns before the stack is touched, so no kind is pushed without its item.
    if (!lista.Add(ElementoOverlay{id, valor})) return;
    if (PilaTrazas.GetBloqueos() == 0) PilaTrazas.Add(tipo);
}

void RemoveOverlayLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo, int32_t id) {
    int32_t k = 0;
    IteradorLista<ElementoOverlay> it(lista);
    while (!it.IsFin()) {
        // k counts the items kept so far, which is the removed item's position among those left.
        // Removing 5 from 5, 3, 5 drops stack entry 0 of this kind, then entry 1. Next is not
        // called after BorraActual, which is relied on to move to the following item.
        if (it.Get().id == id) {
            it.BorraActual();
            QuitaDePila(tipo, k);
        } else {
            ++k;
            it.Next();
        }
    }
}

bool HasOverlayLista(const ListaEnlazada<ElementoOverlay>& lista, int32_t id) {
    // The iterator takes a non-const list, hence the cast; this loop only reads.
    for (IteradorLista<ElementoOverlay> it(const_cast<ListaEnlazada<ElementoOverlay>&>(lista)); !it.IsFin(); it.Next())
        if (it.Get().id == id) return true;
    return false;
}

void ToggleOverlayLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo, int32_t id) {
    if (HasOverlayLista(lista, id))
        RemoveOverlayLista(lista, tipo, id);
    else
        AddOverlayLista(lista, tipo, id, 0);
}

void VaciaOverlaysLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo) {
    // Each item is the first of those left, so it drops the first remaining entry of its kind.
    while (!lista.IsVacia()) {
        lista.PopPrimero();
        QuitaDePila(tipo, 0);
    }
}

void ToggleOpcionOverlayLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo, uint32_t bit) {
    // Only the newest overlay can be changed, and only if the latest stack entry is of this kind.
    if (lista.IsVacia() || GetUltimaPilaTrazas() != tipo) return;
    const int32_t id = lista.GetUltimo().id;
    int32_t* opciones = tipo == kTrazaDeVisor ? OpcionesTrazasVisor : OpcionesTrazasPantalla;
    const int32_t n = tipo == kTrazaDeVisor ? kNumTrazasVisor : kNumTrazasPantalla;
    if (id < 0 || id >= n) return;
    // The bit wraps at 32, so 33 flips bit 1. Unsigned arithmetic keeps bit 31 well defined.
    opciones[id] = int32_t(uint32_t(opciones[id]) ^ (1u << (bit % 32)));
}

void SetOpcionTraza(int32_t paso, SupraInterfaz* pantalla, bool alt, bool shift) {
    if (!pantalla) return;
    if (g_DesplazaTrazaPantalla7 && pantalla->HasOverlay(7)) g_DesplazaTrazaPantalla7(paso);
    // With paso 1, plain moves y by -1 and shift by -10; alt moves x by -4 and alt with shift by
    // -16.
    int32_t dx = alt ? -4 * paso : 0;
    int32_t dy = alt ? 0 : -paso;
    if (shift) dx *= 4, dy *= 10;
    for (IteradorLista<ElementoOverlay> it(pantalla->overlays); !it.IsFin(); it.Next()) {
        const int32_t id = it.Get().id;
        // Ids index PosicionesTextoTrazas directly, so those out of range are skipped. An id
        // listed twice moves twice.
        if (id < 0 || id >= kNumTrazasPantalla) continue;
        PosicionesTextoTrazas[id].x += dx;
        PosicionesTextoTrazas[id].y += dy;
    }
}
