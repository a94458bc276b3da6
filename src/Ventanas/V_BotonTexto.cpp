// Text buttons.
#include "Ventanas/V_BotonTexto.h"

#include "LibreriaGrafica/GEFuente.h"

#include <cstring>

// Shows a caption as a button, with an optional tick box, and reports presses, Pulsa and Activa to
// the parent. Init stores the font, colours and hotkey; SetPosCentro then sizes the window from
// the font, so it must come after Init. Both Draw methods go through DibujaBoton, which draws the
// window and then the caption. The flag activo gates mouse reports and the highlight colour, while
// resaltado is shared by pointer and focus, so losing either one clears it.
int V_BotonTexto::Init(GEFuente* f, int32_t col, int32_t colRes, const char* texto, int32_t hotkey,
                       const GERectangulo* r) {
    Free();
    int error = V_Ventana::Init(0, texto, r);
    if (error != 0) return error;
    fuente = f;
    color = col;
    colorResaltado = colRes;
    resaltado = false;
    tecla = -1;
    if (texto) {
        const char* amp = std::strchr(texto, '&');
        // A '&' that ends the caption has no character after it and gives no hotkey.
        if (amp && amp[1] != '\0') tecla = uint8_t(amp[1]);
    }
    if (hotkey != -1) tecla = hotkey;
    activo = true;
    return 0;
}

int32_t V_BotonTexto::GetAncho() { return fuente && titulo ? fuente->GetAnchoTexto(titulo) : 0; }

void V_BotonTexto::SetPosCentro(int32_t cx, int32_t cy) {
    // GetAncho is virtual, so the variant with the tick box is centred with its extra width
    // included.
    int32_t w = GetAncho();
    int32_t h = fuente ? fuente->altoLinea : 0;
    SetRect({cx - w / 2, cy - h / 2, w, h});
}

void V_BotonTexto::OnMouseLeave() {
    resaltado = false;
    V_Ventana::OnMouseLeave();
}

void V_BotonTexto::OnMouse(int32_t contexto, const EventoInput& e) {
    if (activo && padre) {
        // Only single presses are reported here; a double click goes just to the base handler.
        if (e.tipo == EVT_IZQ_ABAJO)
            padre->OnNotificaHija(this, NOTIF_BOTON_ACTIVADO, 0);
        else if (e.tipo == EVT_DCHO_ABAJO)
            padre->OnNotificaHija(this, NOTIF_BOTON_DCHO, 0);
    }
    V_Ventana::OnMouse(contexto, e);
}

// The hotkey and keyboard activation work whether the button is enabled or not.
void V_BotonTexto::Pulsa(int32_t) {
    if (padre) padre->OnNotificaHija(this, NOTIF_BOTON_ACTIVADO, 0);
}

void V_BotonTexto::Activa() {
    if (padre) padre->OnNotificaHija(this, NOTIF_BOTON_ACTIVADO, 0);
}

void V_BotonTexto::OnGanaFoco() {
    resaltado = true;
    tieneFoco = true;
}

void V_BotonTexto::OnPierdeFoco() {
    resaltado = false;
    tieneFoco = false;
}

void V_BotonTexto::DibujaTitulo(GEAreaDibujo& sub, const PuntoVentana& p, GERectangulo& r) {
    r = {};
    if (!fuente || !titulo) return;
    fuente->GetRectTexto(0, 0, titulo, r);
    int32_t dx = rect.ancho / 2 - r.ancho / 2;
    // Subtracting r.y turns the top of the text into the drawing point: with a height of 20, text
    // 10 high and r.y = -8, dy is 10 - 5 + 8 = 13, which puts the top of the text at 5.
    int32_t dy = rect.alto / 2 - r.alto / 2 - r.y;
    if (resaltado && activo)
        sub.DrawTexto(*fuente, dx + p.x, dy + p.y, uint16_t(colorResaltado), titulo, DIBUJO_NORMAL | DIBUJO_BRILLO);
    else
        sub.DrawTexto(*fuente, dx + p.x, dy + p.y, uint16_t(color), titulo, DIBUJO_NORMAL);
    // A disabled button: a half-dark veil over its caption.
    if (!activo) sub.FillRect({dx, dy - r.alto, r.ancho, r.alto + 1}, sub.GetColor(64, 64, 64), DIBUJO_MEDIO);
}

void V_BotonTexto::DibujaBoton(GEAreaDibujo& area, GEAreaDibujo& sub, GERectangulo& r) {
    V_Ventana::Draw(area);
    PuntoVentana p;
    GetPosEnSuperficie(sub, area, p);
    DibujaTitulo(sub, p, r);
}

void V_BotonTexto::Draw(GEAreaDibujo& area) {
    GEAreaDibujo sub;
    GERectangulo r;
    DibujaBoton(area, sub, r);
}

int V_BotonTextoColor::Init(GEFuente* f, int32_t col, int32_t colRes, const char* texto, bool marcadoInicial,
                            int32_t hotkey, const GERectangulo* r) {
    int error = V_BotonTexto::Init(f, col, colRes, texto, hotkey, r);
    // The tick is set only after the base Init succeeds; on an error it keeps its earlier state.
    if (error == 0) marcado = marcadoInicial;
    return error;
}

int32_t V_BotonTextoColor::GetAncho() { return V_BotonTexto::GetAncho() + 25; }

void V_BotonTextoColor::OnMouse(int32_t contexto, const EventoInput& e) {
    // The tick flips before the base class notifies the parent, so a parent that reads marcado in
    // its handler sees the new state. Either mouse button flips it.
    if (activo && (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_DCHO_ABAJO)) marcado = !marcado;
    V_BotonTexto::OnMouse(contexto, e);
}

void V_BotonTextoColor::Draw(GEAreaDibujo& area) {
    GEAreaDibujo sub;
    GERectangulo r;
    DibujaBoton(area, sub, r);
    uint16_t magenta = sub.GetColor(255, 0, 255);
    sub.DrawRect({r.x, 0, 20, 20}, magenta, DIBUJO_NORMAL);
    if (marcado) {
        sub.DrawLinea(r.x, 0, r.x + 20, 20, magenta, DIBUJO_NORMAL);
        sub.DrawLinea(r.x, 20, r.x + 20, 0, magenta, DIBUJO_NORMAL);
    }
}
