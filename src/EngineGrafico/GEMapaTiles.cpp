// Tile grids and their substitutions.
#include "EngineGrafico/GEMapaTiles.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/ServiciosEscena.h"

#include <new>

bool GEMapaTiles::Crea(uint32_t w, uint32_t h, uint32_t n) {
    Libera();
    // Rounds up to whole 64-pixel cells, in 64 bits so that adding 63 cannot wrap: a width of 65
    // needs 2 columns.
    uint64_t c = (uint64_t(w) + 63) / 64, f = (uint64_t(h) + 63) / 64;
    if (c * f > 0x10000000u) return false;
    if (c * f > 0) {
        rejilla.reset(new (std::nothrow) uint16_t[size_t(c * f)]);
        if (!rejilla) return false;
        for (size_t i = 0; i < size_t(c * f); i++) rejilla[i] = kSinTile;
    } else {
        // An empty picture still gets one element so that IsCreado holds; GetTile and SetTile
        // never reach it, as columnas or filas is 0.
        rejilla.reset(new (std::nothrow) uint16_t[1]);
        if (!rejilla) return false;
    }
    ancho = w;
    alto = h;
    columnas = uint32_t(c);
    filas = uint32_t(f);
    capacidad = n;
    return true;
}

void GEMapaTiles::Libera() {
    rejilla.reset();
    datos = nullptr;
    sustituciones.clear();
    sustituciones.shrink_to_fit();
    ancho = alto = columnas = filas = capacidad = 0;
}

void GEMapaTiles::SetDatos(uint32_t w, uint32_t h, RegistroTile* registros) {
    // On a size mismatch the grid and the substitutions go too, not just the records.
    if (w == ancho && h == alto)
        datos = registros;
    else
        Libera();
}

bool GEMapaTiles::AddSustitucion(const SustitucionTile& s) {
    if (sustituciones.size() >= capacidad) return false;
    sustituciones.push_back(s);
    return true;
}

void GEMapaTiles::Aplica(int escenario, int puntoVista, int entrada, uint32_t evento) {
    GEEscena* escena = nullptr;
    if (ServiciosEscena* s = GetServiciosEscena()) escena = s->GetEscenaMundo(escenario);
    // Substitutions run in the order they were added, so the last one wins when two of the same
    // event name one cell. The grid changes even when no scene is found to notify.
    for (const SustitucionTile& s : sustituciones) {
        if (s.evento != evento || s.columna >= columnas || s.fila >= filas) continue;
        SetTile(s.columna, s.fila, uint16_t(s.tile));
        if (escena) escena->SetRegionVistas(puntoVista, entrada, int(s.columna), int(s.fila));
    }
}
