// The window-mapped element.
#include "EngineGrafico/GEElementoVentana.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"

int GEElementoVentana::Init(GEDispositivoVideo* d) {
    if (flags & FLAG_INICIADO) flags = 0;
    dispositivo = d;
    imagen = nullptr;
    x = y = 1000000;
    flags = FLAG_INICIADO;
    return 0;
}

void GEElementoVentana::Libera() {
    if (flags & FLAG_INICIADO) flags = 0;
}

void GEElementoVentana::SetBitmap(int32_t nx, int32_t ny, GEBitmap* i) {
    x = nx;
    y = ny;
    imagen = i;
}

void GEElementoVentana::Draw(GEAreaDibujo& area) {
    // The whole frame is presented at once, so nothing is kept of what lies under the image.
    flags &= ~FLAG_DIBUJO;
    if (!(flags & FLAG_VISIBLE) || !imagen) return;
    area.DrawBitmap(x, y, imagen, 0, nullptr, DIBUJO_NORMAL, 32);
}

bool GEElementoVentana::IsVisible() const { return (flags & FLAG_VISIBLE) && imagen && imagen->ancho != 0; }
