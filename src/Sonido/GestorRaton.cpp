// The captured mouse.
#include "Sonido/GestorRaton.h"

#include "Plataforma/Entrada.h"

#include <algorithm>

// Switches the mouse between the system cursor and relative input, and turns the device's relative
// movement into a position. Update stores the movement it reads, while Acumula reads the device
// itself and moves a separate position kept inside the clip rectangle.
GestorRaton* g_GestorRaton = nullptr;

namespace {

// The last value allowed is desde + tamano - 1, so 10 and 100 give 10 to 109. A size of 0 or less
// counts as 1 and pins the result to desde.
int32_t Limita(int64_t v, int32_t desde, int32_t tamano) {
    int64_t hasta = int64_t(desde) + std::max<int64_t>(tamano, 1) - 1;
    return int32_t(std::clamp<int64_t>(v, desde, hasta));
}

} // namespace

void GestorRaton::Captura(int32_t x, int32_t y) {
    capturado_ = true;
    conClip_ = false;
    capturaX_ = x;
    capturaY_ = y;
    if (g_GestorDirectInput) g_GestorDirectInput->AdquiereRaton();
    PlataformaRatonRelativo(true);
}

void GestorRaton::Libera() {
    capturado_ = false;
    if (g_GestorDirectInput) g_GestorDirectInput->LiberaRaton();
    PlataformaRatonRelativo(false);
    PlataformaRatonColoca(capturaX_, capturaY_);
}

void GestorRaton::SetRectClip(const RectClip& rect) {
    conClip_ = true;
    clip_ = rect;
    posX_ = rect.izquierda + rect.ancho / 2;
    posY_ = rect.arriba + rect.alto / 2;
}

void GestorRaton::Update() {
    movimiento_ = MovimientoRaton();
    if (capturado_ && g_GestorDirectInput) movimiento_ = g_GestorDirectInput->LeeRaton();
}

void GestorRaton::Acumula(int32_t& x, int32_t& y) {
    MovimientoRaton m;
    if (g_GestorDirectInput) m = g_GestorDirectInput->LeeRaton();
    posX_ = Limita(int64_t(posX_) + m.dx, clip_.izquierda, clip_.ancho);
    posY_ = Limita(int64_t(posY_) + m.dy, clip_.arriba, clip_.alto);
    x = posX_;
    y = posY_;
}
