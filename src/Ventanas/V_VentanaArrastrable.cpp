// The draggable box.
#include "Ventanas/V_VentanaArrastrable.h"

#include "Ventanas/GestorVentanas.h"

// Moves a box in three steps: a left press takes the capture and stores the start corner and grip,
// moves shift the rectangle, and the release ends the drag. A capture lost midway restores the
// corner. The base class sees each event afterwards.
int V_VentanaArrastrable::Init(const char* t, const GERectangulo& r) {
    int error = V_Ventana::Init(0, t, &r);
    arrastrando = false;
    return error;
}

void V_VentanaArrastrable::OnMouse(int32_t contexto, const EventoInput& e) {
    if (arrastrando && e.tipo == EVT_RATON_MOVIDO) {
        SetRect({e.a - agarreX, e.b - agarreY, rect.ancho, rect.alto});
    } else if (arrastrando && e.tipo == EVT_IZQ_ARRIBA) {
        // Cleared first: giving the capture back is then not a lost drag.
        arrastrando = false;
        if (gestor) gestor->ReleaseCaptura(this);
    } else if (!arrastrando && e.tipo == EVT_IZQ_ABAJO && padre) {
        if (gestor) gestor->SetCaptura(this);
        origenX = rect.x;
        origenY = rect.y;
        // A press at x 110 on a box at 100 stores 10; a move to 150 then puts it at 140.
        agarreX = e.a - rect.x;
        agarreY = e.b - rect.y;
        arrastrando = true;
    }
    V_Ventana::OnMouse(contexto, e);
}

void V_VentanaArrastrable::OnPierdeCaptura() {
    if (!arrastrando) return;
    SetRect({origenX, origenY, rect.ancho, rect.alto});
    arrastrando = false;
}

void V_VentanaArrastrable::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    area.FillRect(rect, 0xFFFF, DIBUJO_NORMAL);
}
