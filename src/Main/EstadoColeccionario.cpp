// State 19: the collection screen.
#include "Main/EstadoJuego.h"
#include "Main/EstadoColeccionario.h"

#include "Pantalla/SupraInterfaz/Coleccionario.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaMenu.h"
#include "Ventanas/GestorVentanas.h"

// Forwards the frame, the drawing and the input to the global collection screen, which is tested
// for null before use because this state does not create it. Activa sets the menu video mode and
// loads the screen, and Desactiva releases it, so the content is loaded again on the next visit.
// The tree is the screen's own, so the base's window-activation handlers act on that one.
GestorVentanas* EstadoColeccionario::GetArbol() const {
    return g_Coleccionario ? g_Coleccionario->GetGestorVentanas() : nullptr;
}

void EstadoColeccionario::Update() {
    // In a network game only the runner's turn runs here, once it exists.
    if (GestorAplicacion::IsRed()) return;
    if (g_Coleccionario) g_Coleccionario->Update();
}

void EstadoColeccionario::Draw(GEAreaDibujo& area) {
    if (g_SupraInterfaz) g_SupraInterfaz->Draw(area);
    if (g_Coleccionario) g_Coleccionario->Draw(area);
}

void EstadoColeccionario::OnInput(const EventoInput& e) {
    if (IsAltEnter(e) && g_GestorAplicacion) g_GestorAplicacion->AlternaPantallaCompleta();
    // Alt+Enter does not end the handling, so the screen receives that event too.
    if (g_Coleccionario) g_Coleccionario->OnEvento(e);
}

void EstadoColeccionario::Activa() {
    CambiaModoVideo(kAnchoDisenoMenu, kAltoDisenoMenu);
    ReanudaSonidosMundo();
    if (g_SupraInterfaz)
        if (GestorVentanas* g = g_SupraInterfaz->GetGestorVentanas()) g->SetTooltip(nullptr, nullptr);
    if (g_Coleccionario && g_Coleccionario->IsInicializado()) g_Coleccionario->Load();
}

void EstadoColeccionario::Desactiva() {
    if (g_Coleccionario) g_Coleccionario->Libera();
}
