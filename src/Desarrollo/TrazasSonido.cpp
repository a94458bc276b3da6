// Screen pages of the sound objects and the input devices.
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Sonido/GestorDirectInput.h"

void TrazaSonidosFisicos(int32_t, GEAreaDibujo& area, int32_t id) {
    if (id < 0 || id >= kNumTrazasPantalla || !g_Mundo || !g_Mundo->GetGestorSndFis()) return;
    const PosicionTextoTraza& p = PosicionesTextoTrazas[id];
    g_Mundo->GetGestorSndFis()->DrawEstado(area, OpcionesTrazasPantalla[id], p.x, p.y);
}

std::vector<LineaTraza> LineasDirectInputTraza(const GestorDirectInput* gestor) {
    std::vector<LineaTraza> l;
    if (!gestor) return l;
    int32_t y = 10;
    for (const std::string& t : gestor->GetLineasTrazas()) {
        LineaTraza linea;
        linea.x = 10, linea.y = y;
        linea.texto = t;
        l.push_back(linea);
        y += 12;
    }
    return l;
}

void TrazaDirectInput(int32_t, GEAreaDibujo& area, int32_t) {
    DibujaLineasTraza(area, LineasDirectInputTraza(g_GestorDirectInput));
}
