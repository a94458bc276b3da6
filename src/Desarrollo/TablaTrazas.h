// The developer overlays: one table of 73 drawing handlers, 57 laid over each viewer (ids 0-56)
// and 16 over the whole game screen (ids 57-72, screen ids 0-15), their help texts, the passes that
// walk the viewers' and the screen's overlay lists, and their teardown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GEAreaDibujo;
class SupraInterfaz;
class Visor;

using ManejadorTrazaVisor = void (*)(int32_t valor, GEAreaDibujo& area, Visor& visor, int32_t id);
using ManejadorTrazaPantalla = void (*)(int32_t valor, GEAreaDibujo& area, int32_t id);

// One entry of the table: a viewer handler in the first 57, a screen handler in the last 16.
struct EntradaTablaTrazas {
    ManejadorTrazaVisor visor = nullptr;
    ManejadorTrazaPantalla pantalla = nullptr;
};

constexpr int32_t kNumTablaTrazas = 73;
constexpr int32_t kPrimeraTrazaPantalla = 57;
extern EntradaTablaTrazas TablaTrazas[kNumTablaTrazas];

// The help text of each overlay, null for most.
extern const char* const TextosTrazasVisor[57];
extern const char* const TextosTrazasPantalla[16];

// Calls the handler of the id; an id outside 0-56 (viewer) or 0-15 (screen) draws nothing.
void DibujaTrazasVisor(GEAreaDibujo& area, Visor& visor, int32_t id, int32_t valor);
void DibujaTrazasPantalla(GEAreaDibujo& area, int32_t id, int32_t valor);

// The help texts, in white: a viewer's at (50, h - 20), the screen's at (130, h - 20).
void DibujaTextoDepuracion2(GEAreaDibujo& area, int32_t id);
void DibujaTextoDepuracion(GEAreaDibujo& area, int32_t id);

// The passes: every item of the list, then the help text of the last one when its kind was switched
// on last and the keys are held (Alt for the screen, Alt and Shift for a viewer).
void PaseTrazasVisorDesarrollo(GEAreaDibujo& area, Visor& visor, bool alt, bool shift);
void PaseTrazasPantallaDesarrollo(GEAreaDibujo& area, SupraInterfaz& pantalla, bool alt);

// Installs the passes into the viewers and the screen (program start).
void InstalaTablaTrazas();
// Mission teardown: forgets what lay under the mouse and frees the polygon cache.
void ReiniciaTrazas();
// Program exit: frees the overlays' caches and empties the switch-on record.
void LiberaTablaTrazas();

// A line of an overlay's text page: place, colour and text (printed as data, never as a format).
struct LineaTraza {
    int32_t x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255;
    std::string texto;
};
void DibujaLineasTraza(GEAreaDibujo& area, const std::vector<LineaTraza>& lineas);
