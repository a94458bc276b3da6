// The state of the developer overlays that the viewers and the game screen keep: the overlay lists'
// items and operations, the shared option words, the order in which overlays were switched on, the
// screen pages' scroll offsets, what lies under the mouse, and the passes the developer tools
// install to draw them.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class Dummy;
class GEAreaDibujo;
class PoligonoSuelo;
class SupraInterfaz;
class Visor;
struct AristaPoligono;
struct PickVisor;

// An item of an overlay list: its id and the value handed to its handler.
struct ElementoOverlay {
    int32_t id;
    int32_t valor;
};

constexpr int32_t kNumTrazasVisor = 57;
constexpr int32_t kNumTrazasPantalla = 16;

// Option words shared by every viewer (one per viewer overlay id) and by the screen.
extern int32_t OpcionesTrazasVisor[kNumTrazasVisor];
extern int32_t OpcionesTrazasPantalla[kNumTrazasPantalla];

// The kinds recorded in PilaTrazas.
constexpr uint8_t kTrazaDeVisor = 0;
constexpr uint8_t kTrazaDePantalla = 1;
// The order in which overlays were switched on, one kind per entry; its last entry tells which
// list the option keys address.
extern ListaEnlazada<uint8_t> PilaTrazas;
// The last kind switched on, or -1 when none.
int32_t GetUltimaPilaTrazas();

// Scroll offsets of the screen pages, one per screen overlay id.
struct PosicionTextoTraza {
    int32_t x = 0, y = 0;
};
extern PosicionTextoTraza PosicionesTextoTrazas[kNumTrazasPantalla];

// What lies under the mouse in the viewer it is over, filled each frame.
struct InfoCursorMundo {
    float mapa[2] = {};
    float mundo[3] = {};
    PoligonoSuelo* poligono = nullptr;
    Bicho* bicho = nullptr;
    void* area = nullptr;
    // The area's name, null when it has none.
    const char* nombreArea = nullptr;
    Dummy* dummy = nullptr;
    AristaPoligono* arista = nullptr;
    float distancia = 10000.0f;
    int32_t indice = -1;
};
extern InfoCursorMundo g_InfoCursorMundo;
// The record from the pick under the mouse of the viewer it is over: the map and floor points, the
// floor polygon, the entity, the selection area with its name and the dummy (no wall edge).
void LlenaInfoCursorMundo(const PickVisor& pick);

// List operations shared by the viewers (kind kTrazaDeVisor) and the screen (kTrazaDePantalla).
// Add appends (duplicates too) and records the kind unless PilaTrazas is locked; Remove drops every
// item of the id with its PilaTrazas entry; Toggle removes or adds with value 0.
void AddOverlayLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo, int32_t id, int32_t valor);
void RemoveOverlayLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo, int32_t id);
bool HasOverlayLista(const ListaEnlazada<ElementoOverlay>& lista, int32_t id);
void ToggleOverlayLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo, int32_t id);
// Empties a list that is going away (its viewer or screen closes) with the PilaTrazas entries of its
// items, as Remove does: no entry outlives the overlay it records.
void VaciaOverlaysLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo);
// Flips bit n (modulo 32) of the option word of the list's last item when that list's kind is the
// one switched on last; ids outside the words change nothing.
void ToggleOpcionOverlayLista(ListaEnlazada<ElementoOverlay>& lista, uint8_t tipo, uint32_t bit);

// Mouse-wheel steps over the viewers move every shown screen page (Alt: sideways, Shift: faster).
void SetOpcionTraza(int32_t paso, SupraInterfaz* pantalla, bool alt, bool shift);

// The passes the developer tools install: each viewer's after its scene, the screen's after the
// viewers and the interface. Null: nothing is drawn.
using PaseTrazasVisor = void (*)(GEAreaDibujo& area, Visor& visor);
using PaseTrazasPantalla = void (*)(GEAreaDibujo& area, SupraInterfaz& pantalla);
using DesplazaTrazaPantalla = void (*)(int32_t paso);
extern PaseTrazasVisor g_PaseTrazasVisor;
extern PaseTrazasPantalla g_PaseTrazasPantalla;
// Screen overlay 7 scrolls its own page; called first by SetOpcionTraza when it is shown.
extern DesplazaTrazaPantalla g_DesplazaTrazaPantalla7;
// Frees the overlays' drawing caches.
extern void (*g_LiberaCacheTrazas)();

// Mission teardown: clears what lay under the mouse and frees the overlays' caches.
void ReiniciaTrazasPantalla();
