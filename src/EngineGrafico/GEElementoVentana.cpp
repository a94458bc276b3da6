// The window-mapped element.
#include "EngineGrafico/GEElementoVentana.h"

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

void GEElementoVentana::SetBitmap(int32_t nx, int32_t ny, const GEBitmap* i) {
    x = nx;
    y = ny;
    imagen = i;
}

void GEElementoVentana::Draw(GEAreaDibujo&) {
    if (!(flags & FLAG_VISIBLE) || !imagen) return;
    flags |= FLAG_DIBUJO;
}

bool GEElementoVentana::IsVisible() const { return (flags & FLAG_VISIBLE) && imagen; }
