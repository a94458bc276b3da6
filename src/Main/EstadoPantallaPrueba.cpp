// The developer test screen.
#include "Main/EstadoPantallaPrueba.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/VentanaMensaje.h"
#include "Ventanas/GestorVentanas.h"

#include <new>

int EstadoPantallaPrueba::Init() {
    Libera();
    inicializado = true;
    gestor = new (std::nothrow) GestorVentanas;
    if (!gestor) return 1;
    gestor->Init();
    GEModoVideo modo;
    if (g_VentanaPrincipal) g_VentanaPrincipal->GetModoVideo(modo);
    auto* v = new (std::nothrow) VentanaMensaje;
    if (!v) return 1;
    v->Init("PANTALLAPRUEBA", {0, 0, modo.ancho, modo.alto});
    gestor->SetRaiz(v);
    return 0;
}

void EstadoPantallaPrueba::Libera() {
    delete gestor;
    gestor = nullptr;
    inicializado = false;
}

void EstadoPantallaPrueba::Update() {
    if (gestor) gestor->Update();
}

void EstadoPantallaPrueba::Draw(GEAreaDibujo& area) {
    area.FillRect({0, 0, area.ancho, area.alto}, area.GetColor(128, 128, 128), DIBUJO_NORMAL);
    if (gestor) gestor->Draw(area);
}

void EstadoPantallaPrueba::OnInput(const EventoInput& e) {
    if (!gestor) return;
    if (IsEventoTeclado(e))
        gestor->OnKey(CONTEXTO_PRUEBAS, e);
    else if (IsEventoRaton(e))
        gestor->OnMouse(CONTEXTO_PRUEBAS, e);
    else
        gestor->Notifica(CONTEXTO_PRUEBAS, e);
}

void EstadoPantallaPrueba::OnDesactivaVentana() {
    if (gestor) gestor->OnDesactiva();
}

void EstadoPantallaPrueba::OnActivaVentana() {
    if (gestor) gestor->OnPierdeCaptura();
}

int32_t EstadoPantallaPrueba::GetCursor() { return gestor && gestor->GetRaiz() ? gestor->GetRaiz()->GetCursor() : 0; }
