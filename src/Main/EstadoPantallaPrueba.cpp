// The developer test screen.
#include "Main/EstadoPantallaPrueba.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/VentanaMensaje.h"
#include "Ventanas/GestorVentanas.h"

#include <new>

// Builds a window tree whose root is one message window sized to the current video mode, and
// paints it over flat grey. Init has to create the tree first; Update and Draw leave the tree
// alone while gestor is null.
int EstadoPantallaPrueba::Init() {
    Libera();
    inicializado = true;
    if (CreaArbol() != 0) return 1;
    GEModoVideo modo;
    if (g_VentanaPrincipal) g_VentanaPrincipal->GetModoVideo(modo);
    auto* v = new (std::nothrow) VentanaMensaje;
    if (!v) return 1;
    v->Init("PANTALLAPRUEBA", {0, 0, modo.ancho, modo.alto});
    gestor->SetRaiz(v);
    return 0;
}

void EstadoPantallaPrueba::Libera() {
    LiberaArbol();
    inicializado = false;
}

void EstadoPantallaPrueba::Update() {
    if (gestor) gestor->Update();
}

void EstadoPantallaPrueba::Draw(GEAreaDibujo& area) {
    // The fill comes first, so the windows lie on top of it.
    area.FillRect({0, 0, area.ancho, area.alto}, area.GetColor(128, 128, 128), DIBUJO_NORMAL);
    if (gestor) gestor->Draw(area);
}
