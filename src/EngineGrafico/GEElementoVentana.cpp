// The window-mapped element.
#include "EngineGrafico/GEElementoVentana.h"

#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEDispositivoVideo.h"

#include <algorithm>

namespace {

// Separate rectangles give size 0 and never a negative one, so Vacio can test the result.
GERectangulo Interseca(const GERectangulo& a, const GERectangulo& b) {
    const int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int32_t x1 = std::min(a.x + a.ancho, b.x + b.ancho), y1 = std::min(a.y + a.alto, b.y + b.alto);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The smallest rectangle around both, including any area between them that neither covers.
GERectangulo Une(const GERectangulo& a, const GERectangulo& b) {
    const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int32_t x1 = std::max(a.x + a.ancho, b.x + b.ancho), y1 = std::max(a.y + a.alto, b.y + b.alto);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Vacio(const GERectangulo& r) { return r.ancho <= 0 || r.alto <= 0; }

} // namespace

int GEElementoVentana::Init(GEDispositivoVideo* d) {
    if (flags & FLAG_INICIADO) flags = 0;
    dispositivo = d;
    imagen = nullptr;
    // A far-off position and a null image make the first real SetPosicion count as a change.
    x = y = 1000000;
    flags = FLAG_INICIADO;
    return 0;
}

void GEElementoVentana::Libera() {
    if (flags & FLAG_INICIADO) flags = 0;
    salvado_.Libera();
}

void GEElementoVentana::SetBitmap(int32_t nx, int32_t ny, GEBitmap* i) {
    x = nx;
    y = ny;
    imagen = i;
}

void GEElementoVentana::SetPosicion(int32_t nx, int32_t ny, GEBitmap* i) {
    // Nothing is redrawn for the same place and the same pointer, so new pixels inside the same
    // bitmap need a call to Refresca.
    if (nx == x && ny == y && i == imagen) return;
    SetBitmap(nx, ny, i);
    Refresca();
}

void GEElementoVentana::Refresca() {
    if (!dispositivo) return;
    GESuperficieMemoria* frente = dispositivo->GetFrente();
    if (!frente) return;
    // A changed counter is the sign that Actualiza copied something to the front surface;
    // otherwise there is nothing to present.
    const int32_t antes = volcados;
    Actualiza(*frente, {0, 0, frente->GetAncho(), frente->GetAlto()}, true);
    if (volcados != antes)
        dispositivo->PresentaRect(ultimoVolcado.x, ultimoVolcado.y, ultimoVolcado.ancho, ultimoVolcado.alto);
}

void GEElementoVentana::Draw(GEAreaDibujo& area) {
    // Forgets the saved pixels without putting them back, so that DrawSeparado does not paint them
    // over the current contents of the area.
    flags &= ~FLAG_DIBUJO;
    auto* destino = dynamic_cast<GESuperficieMemoria*>(area.superficie);
    if (destino) {
        Actualiza(*destino, {area.x, area.y, area.ancho, area.alto}, false);
        return;
    }
    if (IsVisible()) area.DrawBitmap(x, y, imagen, 0, nullptr, DIBUJO_NORMAL, 32);
}

bool GEElementoVentana::IsVisible() const { return (flags & FLAG_VISIBLE) && imagen && imagen->ancho != 0; }

void GEElementoVentana::Actualiza(GESuperficieMemoria& destino, const GERectangulo& ventana, bool frente) {
    GERectangulo nuevo;
    // The bitmap's hot point lands on x, y: with x 50 and puntoX 4 the rectangle starts at 46. An
    // element that is not visible keeps the default rectangle.
    if (IsVisible()) nuevo = {x - imagen->puntoX, y - imagen->puntoY, imagen->ancho, imagen->alto};
    // Moving over its own old place on the front surface takes the combined path, which shows old
    // and new in one copy and avoids flicker.
    if (frente && IsVisible() && (flags & FLAG_DIBUJO) && !Vacio(Interseca(nuevo, rectSalvado)))
        DrawSolapado(destino, ventana, nuevo);
    else
        DrawSeparado(destino, ventana, nuevo, frente);
}

bool GEElementoVentana::Salva(const GESuperficieMemoria& origen, int32_t ox, int32_t oy, const GERectangulo& r) {
    // The save surface is kept while the size stays the same, which is the usual case for a moving
    // image.
    if (!salvado_.IsInicializada() || salvado_.GetAncho() != r.ancho || salvado_.GetAlto() != r.alto) {
        if (salvado_.Crea(r.ancho, r.alto, origen) != 0) {
            flags &= ~FLAG_DIBUJO;
            return false;
        }
    }
    salvado_.Blit(0, 0, origen, ox, oy, r.ancho, r.alto);
    rectSalvado = r;
    // While this flag is set, salvado_ holds the pixels under rectSalvado, in window coordinates;
    // the three must change together.
    flags |= FLAG_DIBUJO;
    return true;
}

void GEElementoVentana::Vuelca(GESuperficieMemoria& destino, const GERectangulo& ventana,
                               const GESuperficieMemoria& origen, const GERectangulo& r) {
    destino.Blit(ventana.x + r.x, ventana.y + r.y, origen, 0, 0, r.ancho, r.alto);
    ultimoVolcado = r;
    ++volcados;
}

void GEElementoVentana::DrawSeparado(GESuperficieMemoria& destino, const GERectangulo& ventana,
                                     const GERectangulo& nuevo, bool frente) {
    if (flags & FLAG_DIBUJO) {
        // The saved copy is used up by this restore. Leaving the flag set would paint it again on
        // the next call, even if nothing new was drawn.
        flags &= ~FLAG_DIBUJO;
        if (frente)
            Vuelca(destino, ventana, salvado_, rectSalvado);
        else
            destino.Blit(ventana.x + rectSalvado.x, ventana.y + rectSalvado.y, salvado_, 0, 0, rectSalvado.ancho,
                         rectSalvado.alto);
    }
    if (!IsVisible()) return;
    const GERectangulo r = Interseca(nuevo, {0, 0, ventana.ancho, ventana.alto});
    if (Vacio(r)) return;
    // Must run after the restore and before the drawing, or the saved pixels would contain the
    // element itself.
    if (!Salva(destino, ventana.x + r.x, ventana.y + r.y, r)) return;
    if (!frente) {
        GEAreaDibujo area;
        if (area.InitRect(&destino, ventana) != 0) return;
        area.DrawBitmap(x, y, imagen, 0, nullptr, DIBUJO_NORMAL, 32);
        return;
    }
    GESuperficieMemoria trabajo;
    if (trabajo.Crea(r.ancho, r.alto, destino) != 0) return;
    // On the front surface the image is composed off screen over the saved background and copied
    // in one go, so no half-drawn state shows.
    trabajo.Blit(0, 0, salvado_, 0, 0, r.ancho, r.alto);
    GEAreaDibujo area;
    if (area.Init(&trabajo) != 0) return;
    area.DrawBitmap(x - r.x, y - r.y, imagen, 0, nullptr, DIBUJO_NORMAL, 32);
    Vuelca(destino, ventana, trabajo, r);
}

void GEElementoVentana::DrawSolapado(GESuperficieMemoria& destino, const GERectangulo& ventana,
                                     const GERectangulo& nuevo) {
    const GERectangulo marco{0, 0, ventana.ancho, ventana.alto};
    const GERectangulo u = Interseca(Une(rectSalvado, nuevo), marco);
    const GERectangulo r = Interseca(nuevo, marco);
    GESuperficieMemoria trabajo;
    // A new place wholly outside the window, or no memory for the work surface, falls back to
    // separate restore and draw.
    if (Vacio(u) || Vacio(r) || trabajo.Crea(u.ancho, u.alto, destino) != 0) {
        DrawSeparado(destino, ventana, nuevo, true);
        return;
    }
    trabajo.Blit(0, 0, destino, ventana.x + u.x, ventana.y + u.y, u.ancho, u.alto);
    // Puts the background back at the old place inside the work copy. It must come before Salva,
    // which overwrites salvado_.
    trabajo.Blit(rectSalvado.x - u.x, rectSalvado.y - u.y, salvado_, 0, 0, rectSalvado.ancho, rectSalvado.alto);
    // Saves from the work copy and not from the front, because the front still shows the element
    // at its old place.
    if (!Salva(trabajo, r.x - u.x, r.y - u.y, r)) {
        // Without a save-under copy the old place is restored and nothing drawn.
        Vuelca(destino, ventana, trabajo, u);
        return;
    }
    GEAreaDibujo area;
    if (area.Init(&trabajo) == 0) area.DrawBitmap(x - u.x, y - u.y, imagen, 0, nullptr, DIBUJO_NORMAL, 32);
    // One copy of the joined rectangle both erases the old image and shows the new one.
    Vuelca(destino, ventana, trabajo, u);
}
