// The console interface's icon rows.
#include "Pantalla/Interfaz/VentanaIconosConsola.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

#include <algorithm>

// Lays out a block of equal picture cells around a point, keeps it inside the screen and draws it
// with a blinking cursor over the selected cell. Init fixes the cell size and capacity, Coloca
// sets the shape, selection, pictures and window rectangle, and Draw reads them. Pictures and
// cursor frames are plain pointers that Free forgets without deleting, so they must outlive their
// use here.
VentanaIconosConsola::~VentanaIconosConsola() { Free(); }

int VentanaIconosConsola::Init(int32_t c, int32_t ancho, int32_t alto, int32_t capacidad,
                               std::vector<GEBitmap*> framesCursor) {
    const GERectangulo vacio{};
    if (const int r = V_Ventana::Init(c, "ICONOS CONSOLA", &vacio)) return r;
    anchoCelda = ancho;
    altoCelda = alto;
    imagenes.assign(static_cast<size_t>(std::max(capacidad, 0)), nullptr);
    frames = std::move(framesCursor);
    return 0;
}

void VentanaIconosConsola::Free() {
    imagenes.clear();
    frames.clear();
    columnas = filas = 0;
    seleccion = -1;
    V_Ventana::Free();
}

GEBitmap* VentanaIconosConsola::GetImagen(int32_t i) const {
    return i >= 0 && i < columnas * filas ? imagenes[static_cast<size_t>(i)] : nullptr;
}

GEBitmap* VentanaIconosConsola::GetFrameCursor(int32_t contador) const {
    if (frames.empty()) return nullptr;
    const int32_t n = static_cast<int32_t>(frames.size());
    // With two frames, counters 0 to 7 give frame 0, 8 to 15 frame 1, and 16 starts again at frame
    // 0. Negative counters count as 0.
    return frames[static_cast<size_t>((std::max(contador, 0) / kTicksFrameCursor) % n)];
}

void VentanaIconosConsola::Coloca(const PuntoVentana& centro, const PuntoVentana& sel, int32_t c, int32_t f,
                                  GEBitmap* const* origen, int32_t anchoPantalla, int32_t altoPantalla) {
    const int32_t capacidad = static_cast<int32_t>(imagenes.size());
    columnas = std::clamp(c, 0, capacidad);
    // Whole rows only: capacity 10 with 4 columns allows 2 rows. Zero columns skip the division.
    filas = columnas > 0 ? std::clamp(f, 0, capacidad / columnas) : 0;
    if (filas == 0) columnas = 0;
    seleccion = sel.x < 0 || sel.y < 0 || sel.x >= columnas || sel.y >= filas ? -1 : sel.x + sel.y * columnas;
    const int32_t n = columnas * filas;
    for (int32_t i = 0; i < n; ++i) imagenes[static_cast<size_t>(i)] = origen ? origen[i] : nullptr;

    const int32_t w = anchoCelda * columnas, h = altoCelda * filas;
    int32_t y = centro.y - (h + 1) / 2;
    if (y < 0) y = 0;
    // A block of height 100 centred at 190 on a screen of 200 starts at 140, ends past the edge
    // and moves up to 99. This runs after the top limit, so a block taller than the screen gets a
    // negative y.
    if (y + h + 1 > altoPantalla) y -= y + h + 1 - altoPantalla;
    int32_t x = centro.x - (w + 1) / 2;
    if (x < 0) x = 0;
    if (x + w + 1 > anchoPantalla) x -= x + w + 1 - anchoPantalla;
    SetRect({x, y, w, h});
    centroPrimera = {x + anchoCelda / 2, y + altoCelda / 2};
}

void VentanaIconosConsola::Draw(GEAreaDibujo& area) {
    if (columnas <= 0 || filas <= 0) return;
    GEBitmap* cursor = GetFrameCursor(g_SupraInterfaz ? g_SupraInterfaz->GetContadorDibujo() : 0);
    GEAreaDibujo sub;
    PuntoVentana p;
    GetPosEnSuperficie(sub, area, p);
    const int32_t dx = p.x - rect.x, dy = p.y - rect.y;
    for (int32_t i = 0; i < filas; ++i)
        for (int32_t j = 0; j < columnas; ++j) {
            const int32_t k = j + i * columnas;
            const int32_t x = dx + centroPrimera.x + j * anchoCelda, y = dy + centroPrimera.y + i * altoCelda;
            if (GEBitmap* b = imagenes[static_cast<size_t>(k)]) sub.DrawBitmap(x, y, b);
            if (k == seleccion && cursor) sub.DrawBitmap(x, y, cursor);
        }
}
