// The viewer's image button.
#include "Pantalla/Interfaz/BotonVisor.h"

#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "LibreriaGrafica/PixelesRGB565.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Ventanas/GestorVentanas.h"

#include <algorithm>

namespace {

// Palette rows: normal, pressed or lit, under the pointer.
constexpr int32_t kFilaNormal = 0, kFilaPulsado = 1, kFilaEncima = 2;

} // namespace

// Missing images are no error: a name that is null, empty or not found leaves a null slot. With no
// image at all Init still returns 0, but the window is 0 by 0 and IsInside is false everywhere.
int BotonVisor::Init(Visor* v, int32_t valorNuevo, int32_t capaNueva, const char* nombre1, const char* nombre2,
                     const char* nombre3, GestorLibreriasGraficas* graficos) {
    if (int error = V_Ventana::Init(capaNueva, nullptr, nullptr)) return error;
    rect = {};
    visor = v;
    valor = valorNuevo;
    pulsado = luce = encima = espejo = 0;
    if (!graficos && g_SupraInterfaz) graficos = g_SupraInterfaz->graficosTerminal.get();
    const char* nombres[3] = {nombre1, nombre2, nombre3};
    for (int32_t i = 0; i < 3; ++i)
        imagenes[i] = graficos && nombres[i] && nombres[i][0] ? graficos->FindGrafico(nombres[i]) : nullptr;
    // Only the first image gets the three palette rows, because Draw paints no other. Row 0 keeps
    // the colours at 1.0, row 1 raises them to 1.4 and row 2 to 1.2, in the order of the kFila
    // constants.
    if (GEBitmap* b = imagenes[0]; b && b->paleta && b->paleta->SetNumFilas(3) == 0) {
        b->paleta->filtro = nullptr;
        const float factores[3] = {1.0f, 1.4f, 1.2f};
        for (int32_t f = 0; f < 3; ++f) b->paleta->CalculaFila(FormatoRGB565, factores[f], factores[f], factores[f], f);
    }
    // Width and height are taken separately: images of 20x10 and 16x14 give a window of 20x14.
    for (GEBitmap* b : imagenes) {
        if (!b) continue;
        rect.ancho = std::max(rect.ancho, b->ancho);
        rect.alto = std::max(rect.alto, b->alto);
    }
    return 0;
}

void BotonVisor::Draw(GEAreaDibujo& area) {
    if (GEBitmap* b = imagenes[0]) {
        // Pressed or lit wins over the pointer, so a held button does not change when the pointer
        // leaves it.
        const int32_t fila = pulsado || luce ? kFilaPulsado : encima ? kFilaEncima : kFilaNormal;
        area.DrawBitmap(rect.x, rect.y, b, fila, nullptr, espejo ? DIBUJO_ESPEJO : DIBUJO_NORMAL);
    }
    V_Ventana::Draw(area);
}

void BotonVisor::OnMouseLeave() {
    encima = 0;
    V_Ventana::OnMouseLeave();
}

int BotonVisor::IsInside(int32_t x, int32_t y) {
    // The sums are made in 64 bits so that a far position plus the size cannot overflow. The right
    // and bottom edges are outside.
    if (x < rect.x || y < rect.y || int64_t(x) >= int64_t(rect.x) + rect.ancho ||
        int64_t(y) >= int64_t(rect.y) + rect.alto)
        return 0;
    GEBitmap* b = imagenes[0];
    if (!b) return 1;
    int32_t lx = x - rect.x;
    const int32_t ly = y - rect.y;
    // Draw mirrors the picture, so the test has to read the mirrored column. In an image 20 wide,
    // column 0 reads 19; column 25 of a wider window gives -6, which the next test rejects.
    if (espejo) lx = b->ancho - 1 - lx;
    // The window may be wider or taller than the first image.
    if (lx < 0 || lx >= b->ancho || ly >= b->alto) return 0;
    return b->EsTransparente(lx, ly) ? 0 : 1;
}

void BotonVisor::OnMouse(int32_t contexto, const EventoInput& e) {
    switch (e.tipo) {
        case EVT_IZQ_ABAJO:
        case EVT_DCHO_ABAJO:
            pulsado = 1;
            if (gestor) gestor->SetCaptura(this);
            return;
        case EVT_IZQ_ARRIBA:
        case EVT_DCHO_ARRIBA: {
            const bool estaba = pulsado != 0;
            pulsado = 0;
            // A release whose press did not start here is left to the base window.
            if (!estaba) break;
            if (gestor) gestor->ReleaseCaptura(this);
            // Letting go off the image's pixels ends the press without a click.
            if (IsInside(e.a, e.b)) {
                if (s_Click)
                    s_Click(visor, valor);
                else if (visor)
                    visor->OnBoton(valor);
            }
            return;
        }
        default: break;
    }
    V_Ventana::OnMouse(contexto, e);
}
