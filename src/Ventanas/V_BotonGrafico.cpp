// The graphic button.
#include "Ventanas/V_BotonGrafico.h"

#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GESuperficie.h"

// Draws a picture as a button and turns mouse presses, Pulsa and Activa into notifications to the
// parent. Init drops the current picture, so SetGrafico has to follow it, and SetPos or
// SetPosCentro comes after that because they read their size from the picture. The pointer and the
// focus share the flag resaltado: losing either one clears it, and Draw reads it to decide whether
// to draw and with which palette row.
int V_BotonGrafico::Init(bool visible, bool rectangulo) {
    Free();
    int error = V_Ventana::Init(0, nullptr, nullptr);
    if (error != 0) return error;
    siempreVisible = visible;
    porRectangulo = rectangulo;
    resaltado = false;
    grafico = nullptr;
    mezcla = false;
    return 0;
}

void V_BotonGrafico::SetGrafico(GEBitmap* imagen) {
    grafico = imagen;
    if (!imagen || !imagen->paleta) return;
    GEPaleta* pal = imagen->paleta;
    if (pal->SetNumFilas(2) != 0) return;
    pal->filtro = nullptr;
    // The two rows differ only in their brightness factors, 1.0 and 1.4; Draw selects between them
    // by index, so their order matters.
    pal->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
    pal->CalculaFila(FormatoRGB565, 1.4f, 1.4f, 1.4f, 1);
}

void V_BotonGrafico::SetPos(int32_t x, int32_t y) {
    int32_t w = grafico ? grafico->ancho : 10, h = grafico ? grafico->alto : 10;
    SetRect({x, y, w, h});
}

void V_BotonGrafico::SetPosCentro(int32_t cx, int32_t cy) {
    int32_t w = grafico ? grafico->ancho : 10, h = grafico ? grafico->alto : 10;
    // Half the size is rounded down: a picture 25 wide centred on 100 starts at 100 - 12 = 88.
    SetRect({cx - int32_t(uint32_t(w) / 2), cy - int32_t(uint32_t(h) / 2), w, h});
}

int V_BotonGrafico::IsInside(int32_t x, int32_t y) {
    if (!grafico || porRectangulo) return V_Ventana::IsInside(x, y);
    // By the picture's opaque pixels, wherever they lie: a button of no size is still hit on its picture.
    return grafico->EsTransparente(x - rect.x, y - rect.y) ? 0 : 1;
}

void V_BotonGrafico::OnMouseLeave() {
    resaltado = false;
    V_Ventana::OnMouseLeave();
}

void V_BotonGrafico::OnMouse(int32_t contexto, const EventoInput& e) {
    if (padre) {
        if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_IZQ_DOBLE)
            padre->OnNotificaHija(this, NOTIF_BOTON_ACTIVADO, 0);
        else if (e.tipo == EVT_DCHO_ABAJO || e.tipo == EVT_DCHO_DOBLE)
            padre->OnNotificaHija(this, NOTIF_BOTON_DCHO, 0);
    }
    V_Ventana::OnMouse(contexto, e);
}

void V_BotonGrafico::Pulsa(int32_t) {
    if (padre) padre->OnNotificaHija(this, NOTIF_BOTON_ACTIVADO, 0);
}

void V_BotonGrafico::Activa() {
    if (padre) padre->OnNotificaHija(this, NOTIF_BOTON_ACTIVADO, 0);
}

void V_BotonGrafico::OnGanaFoco() {
    resaltado = true;
    tieneFoco = true;
}

void V_BotonGrafico::OnPierdeFoco() {
    resaltado = false;
    tieneFoco = false;
}

void V_BotonGrafico::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    if (!grafico || !(resaltado || siempreVisible)) return;
    GEAreaDibujo sub;
    PuntoVentana p;
    GetPosEnSuperficie(sub, area, p);
    // A button that is not always visible appears only while highlighted, so it uses the plain row
    // 0; row 1 marks the highlight on one that is on screen anyway.
    int32_t fila = resaltado && siempreVisible ? 1 : 0;
    sub.DrawBitmap(p.x, p.y, grafico, fila, nullptr, mezcla ? DIBUJO_MEDIO : DIBUJO_NORMAL, 32);
}
