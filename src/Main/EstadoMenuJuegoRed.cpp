// The network in-game menu state.
#include "Main/EstadoMenuJuegoRed.h"

#include "Main/GestorAplicacion.h"
#include "Red/PartidaRed.h"

void EstadoMenuJuegoRed::Update() {
    PartidaRed* p = g_GestorAplicacion ? g_GestorAplicacion->GetPartidaRed() : nullptr;
    if (p && p->IsTurnosActivos()) p->RunTurno();
}

void EstadoMenuJuegoRed::Draw(GEAreaDibujo& area) {
    EstadoProvisional::Draw(area);
    if (PartidaRed* p = g_GestorAplicacion ? g_GestorAplicacion->GetPartidaRed() : nullptr) p->DrawEstado(area);
}
