// States 15 and 16: the manual window.
#include "Main/EstadoJuego.h"
#include "Main/EstadoManual.h"

#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "Main/EstadoManualRed.h"
#include "Main/GestorAplicacion.h"
#include "Ventanas/GestorVentanas.h"

// The window is called only when the mission load made one.
void EstadoManual::Update() {
    if (g_VentanaManual) g_VentanaManual->Update();
}

void EstadoManual::Draw(GEAreaDibujo& area) {
    // The game is drawn first so that the manual lies on top of it.
    if (g_SupraInterfaz) g_SupraInterfaz->Draw(area);
    if (g_VentanaManual) g_VentanaManual->Draw(area);
}

void EstadoManual::OnInput(const EventoInput& e) {
    // The event goes on to the window even after switching the screen mode, unlike in the menu
    // states, which stop there.
    if (IsAltEnter(e) && g_GestorAplicacion) g_GestorAplicacion->AlternaPantallaCompleta();
    if (g_VentanaManual) g_VentanaManual->OnEvento(e);
}

void EstadoManual::OnDesactivaVentana() {
    if (g_VentanaManual) g_VentanaManual->OnDesactiva();
}

void EstadoManual::OnActivaVentana() {
    if (g_VentanaManual) g_VentanaManual->OnActiva();
}

void EstadoManual::Activa() {
    // Leaving the game state paused the world's sounds; they are resumed here because the mission
    // stays behind the manual.
    ReanudaSonidosMundo();
    if (g_SupraInterfaz)
        if (GestorVentanas* g = g_SupraInterfaz->GetGestorVentanas()) g->SetTooltip(nullptr, nullptr);
    if (g_VentanaManual) g_VentanaManual->Open();
}

void EstadoManual::Desactiva() {
    if (g_VentanaManual) g_VentanaManual->Close();
}

void EstadoManualRed::Update() {
    EstadoManual::Update();
    // The network runner's turn goes here once it exists.
}
