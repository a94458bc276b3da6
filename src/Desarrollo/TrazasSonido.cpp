// Pages of the sound objects and the input devices: the sound timing statistics over a viewer,
// the sound and input pages over the screen.
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Plataforma/Entrada.h"
#include "Sonido/EstadisticasSonido.h"
#include "Sonido/GestorDirectInput.h"
#include "Sonido/GestorSonidosStatic.h"

#include <utility>

// Draws debug pages for the game's sounds and input devices onto a drawing area. Each page handler
// gets its data from a global object and returns without drawing when that object is missing. The
// input page is built in two steps, first as a list of positioned, coloured lines and then as a
// drawing of that list. The timing page also polls the keyboard, so its table and history choices
// change just before it is drawn.
void TrazaSonidosFisicos(int32_t, GEAreaDibujo& area, int32_t id) {
    if (id < 0 || id >= kNumTrazasPantalla || !g_Mundo || !g_Mundo->GetGestorSndFis()) return;
    const PosicionTextoTraza& p = PosicionesTextoTrazas[id];
    g_Mundo->GetGestorSndFis()->DrawEstado(area, OpcionesTrazasPantalla[id], p.x, p.y);
}

std::vector<LineaTraza> LineasDirectInputTraza(GestorDirectInput* gestor) {
    std::vector<LineaTraza> l;
    if (!gestor) return l;
    // The entries are bound by mutable reference so that each text can be moved out instead of
    // copied.
    for (LineaPaginaEntrada& e : gestor->GetLineasTrazas()) {
        LineaTraza linea;
        linea.x = e.x, linea.y = e.y;
        linea.r = e.r, linea.g = e.g, linea.b = e.b;
        linea.texto = std::move(e.texto);
        l.push_back(std::move(linea));
    }
    return l;
}

void TrazaDirectInput(int32_t, GEAreaDibujo& area, int32_t) {
    DibujaLineasTraza(area, LineasDirectInputTraza(g_GestorDirectInput));
}

void TeclasEstadisticasSonidoTraza(EstadisticasSonido& e, bool (*pulsada)(uint32_t)) {
    if (!pulsada || !pulsada(VK_CONTROL)) return;
    // Keys 1 to 3 select tables 0 to 2; with 1 and 3 held together, SetTabla(2) is the last call.
    for (int32_t t = 0; t < 3; t++)
        if (pulsada(uint32_t('1' + t))) e.SetTabla(t);
    if (pulsada('G')) e.SetHistorial(true);
    if (pulsada('C')) e.SetHistorial(false);
}

void TrazaSonidosTardones(int32_t, GEAreaDibujo& area, Visor&, int32_t) {
    if (!g_GestorSonidosStatic) return;
    // The statistics are created the first time the page is drawn, and the pointer is then read
    // again because creation may leave none.
    if (!g_GestorSonidosStatic->GetEstadisticas()) g_GestorSonidosStatic->CreaEstadisticas();
    EstadisticasSonido* e = g_GestorSonidosStatic->GetEstadisticas();
    if (!e) return;
    // The keys are read from the keyboard itself, not through the input mapper.
    TeclasEstadisticasSonidoTraza(*e, PlataformaTeclaPulsada);
    e->DrawEstado(area);
}
