// The window of the developer test screen.
#include "Menus/VentanaMensaje.h"

#include "LibreriaGrafica/GEFuente.h"
#include "Ventanas/V_BotonTexto.h"
#include "Ventanas/V_VentanaArrastrable.h"

#include <new>

// Shows a test window whose three buttons and draggable box are children of the base window. Init
// builds them, OnNotificaHija picks the message for the pressed button, and Draw prints it, or the
// title before any press. The font is shared by the buttons and owned here. Free also runs from
// the destructor, so it nulls what it releases and may run twice.
VentanaMensaje::~VentanaMensaje() { VentanaMensaje::Free(); }

void VentanaMensaje::Free() {
    // The children go with the base; the font they draw with goes after them.
    V_Ventana::Free();
    for (V_BotonTexto*& b : botones) b = nullptr;
    arrastrable = nullptr;
    delete fuente;
    fuente = nullptr;
}

int VentanaMensaje::Init(const char* t, const GERectangulo& r) {
    int error = V_Ventana::Init(0, t, &r);
    if (error != 0) return error;
    mensaje = nullptr;
    fuente = CargaFuente(kFuente);
    static const char* const kTitulos[] = {"Boton 1", "Boton 2", "Boton 3"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new (std::nothrow) V_BotonTexto;
        if (!b) return 1;
        // The buttons stack 30 units apart: their tops are at 100, 130 and 160.
        GERectangulo rb{100, 100 + 30 * i, 100, 20};
        b->Init(fuente, 0, 0, kTitulos[i], -1, &rb);
        AddHija(b);
        botones[i] = b;
    }
    arrastrable = new (std::nothrow) V_VentanaArrastrable;
    if (!arrastrable) return 1;
    arrastrable->Init("ARRASTRABLE", {200, 200, 40, 40});
    AddHija(arrastrable);
    return 0;
}

void VentanaMensaje::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    const char* texto = mensaje ? mensaje : titulo;
    if (texto) area.DrawTextoSistema(0, 0, 0xFFFF, 0, texto);
}

void VentanaMensaje::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    static const char* const kMensajes[] = {"BOTON 1", "BOTON 2", "BOTON 3"};
    if (codigo != NOTIF_BOTON_ACTIVADO) return;
    // The null test matters because the button pointers are null before Init and after Free, and a
    // null child would match them.
    for (int i = 0; i < 3; ++i)
        if (hija && hija == botones[i]) mensaje = kMensajes[i];
}
