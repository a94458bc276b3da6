// States 7 and 8: the inventory window.
#include "Main/EstadoJuego.h"
#include "Main/EstadoInventario.h"

#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/InterfazConsola.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/EstadoInventarioRed.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Sonido/MapeadorInput.h"
#include "utils/Opciones.h"

// The window is called only when the mission load made one.
GestorVentanas* EstadoInventario::GetArbol() const {
    return g_SupraInterfaz ? g_SupraInterfaz->GetGestorVentanas() : nullptr;
}

void EstadoInventario::Update() {
    if (g_VentanaInventario) g_VentanaInventario->Open();
}

void EstadoInventario::Draw(GEAreaDibujo& area) {
    if (g_VentanaInventario) g_VentanaInventario->Draw(area);
}

void EstadoInventario::OnInput(const EventoInput& e) {
    if (IsAltEnter(e) && g_GestorAplicacion) g_GestorAplicacion->AlternaPantallaCompleta();
    if (g_VentanaInventario) g_VentanaInventario->OnEvento(e);
}

void EstadoInventario::Activa() {
    if (g_Opciones) CambiaModoVideo(g_Opciones->GetAnchoPantalla(), g_Opciones->GetAltoPantalla());
    ReanudaSonidosMundo();
    // An opening hands the owner and partner the interface kept to the window; a return from the
    // manual or a picture finds none and leaves the window as it was.
    if (g_SupraInterfaz && g_SupraInterfaz->gestorInterfaz) g_SupraInterfaz->gestorInterfaz->CierraInventario();
}

void EstadoInventario::Desactiva() {
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    InterfazConsola* consola = gi ? gi->GetInterfazConsola() : nullptr;
    const InventarioIntercambio* v = g_VentanaInventario ? g_VentanaInventario->GetVentana() : nullptr;
    if (consola && !(v && v->IsAbierta())) consola->ReiniciaModo();
}

int32_t EstadoInventario::GetCursor() { return g_VentanaInventario ? g_VentanaInventario->GetCursor() : 0; }

void EstadoInventarioRed::Update() {
    if (g_VentanaInventario) g_VentanaInventario->Open();
}

// The window draws the game screen under it.
void EstadoInventarioRed::Draw(GEAreaDibujo& area) { EstadoInventario::Draw(area); }

void EstadoInventarioRed::OnInput(const EventoInput& e) {
    if (IsAltEnter(e) && g_GestorAplicacion) g_GestorAplicacion->AlternaPantallaCompleta();
    MapeadorInput* m = g_GestorAplicacion ? g_GestorAplicacion->GetMapeador() : nullptr;
    EventoInput mapeado;
    if (m && m->TraduceMensaje(e, mapeado) &&
        (m->IsAccionEnEvento(FindAccionInput("TECLEAR_CHAT"), mapeado) ||
         m->IsAccionEnEvento(FindAccionInput("PAUSA"), mapeado)))
        return; // the chat line and the pause request belong to the network runner
    if (g_VentanaInventario) g_VentanaInventario->OnEvento(e);
}
