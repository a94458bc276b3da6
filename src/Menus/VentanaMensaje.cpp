// The window of the developer test screen.
#include "Menus/VentanaMensaje.h"

int VentanaMensaje::Init(const char* t, const GERectangulo& r) {
    mensaje = nullptr;
    return V_Ventana::Init(0, t, &r);
}

void VentanaMensaje::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    const char* texto = mensaje ? mensaje : titulo;
    if (texto) area.DrawTextoSistema(0, 0, 0xFFFF, 0, texto);
}

void VentanaMensaje::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    static const char* const kMensajes[] = {"BOTON 1", "BOTON 2", "BOTON 3"};
    if (codigo != NOTIF_BOTON_ACTIVADO) return;
    int i = 0;
    IteradorLista<V_Ventana*> it(hijas);
    for (; !it.IsFin() && i < 3; it.Next(), ++i) {
        if (it.Get() == hija) mensaje = kMensajes[i];
    }
}
