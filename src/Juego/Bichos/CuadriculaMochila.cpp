// The backpack grid stand-in: its set-up and placements.
#include "Juego/Bichos/CuadriculaMochila.h"

int CuadriculaMochila::Init(Bicho* d, int32_t w, int32_t h, int32_t g) {
    if (w < 1 || w > 64 || h < 1 || h > 64) return 1;
    dueno = d, ancho = w, alto = h, grafico = g;
    colocaciones.clear();
    cargado = 1;
    return 0;
}

const ColocacionMochila* CuadriculaMochila::GetColocacionEn(int32_t x, int32_t y) const {
    for (const ColocacionMochila& c : colocaciones)
        if (c.x == x && c.y == y) return &c;
    return nullptr;
}

const ColocacionMochila* CuadriculaMochila::GetColocacionCelda(int32_t celda) const {
    if (ancho < 1 || celda < 0 || celda >= ancho * alto) return nullptr;
    return GetColocacionEn(celda % ancho, celda / ancho);
}

const ColocacionMochila* CuadriculaMochila::FindColocacion(const Bicho* objeto) const {
    for (const ColocacionMochila& c : colocaciones)
        if (c.objeto == objeto) return &c;
    return nullptr;
}

bool CuadriculaMochila::FindHueco(const Bicho*, int32_t* x, int32_t* y) const {
    for (int32_t j = 0; j < alto; j++)
        for (int32_t i = 0; i < ancho; i++)
            if (!GetColocacionEn(i, j)) {
                *x = i, *y = j;
                return true;
            }
    return false;
}

int CuadriculaMochila::AddEn(Bicho* objeto, int32_t x, int32_t y, uint32_t) {
    if (!objeto || x < 0 || y < 0 || x >= ancho || y >= alto) return 1;
    if (GetColocacionEn(x, y) || FindColocacion(objeto)) return 1;
    ColocacionMochila c;
    c.x = x, c.y = y, c.objeto = objeto;
    colocaciones.push_back(c);
    return 0;
}

int CuadriculaMochila::AddEnCelda(Bicho* objeto, int32_t celda) {
    if (ancho < 1 || celda < 0 || celda >= ancho * alto) return 1;
    return AddEn(objeto, celda % ancho, celda / ancho, 0);
}

void CuadriculaMochila::Quita(const Bicho* objeto) {
    for (auto it = colocaciones.begin(); it != colocaciones.end(); ++it)
        if (it->objeto == objeto) {
            colocaciones.erase(it);
            return;
        }
}

int CuadriculaMochila::Mueve(Bicho* objeto, int32_t x, int32_t y, uint32_t flags) {
    const ColocacionMochila* c = FindColocacion(objeto);
    if (!c) return 1;
    if (c->x == x && c->y == y) return 0;
    if (x < 0 || y < 0 || x >= ancho || y >= alto || GetColocacionEn(x, y)) return 1;
    Quita(objeto);
    return AddEn(objeto, x, y, flags);
}
