// Common body of the states not built yet.
#include "Main/EstadoProvisional.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/GestorAplicacion.h"
#include "utils/Servicio.h"

// Gives a placeholder state a black screen and two keys: Alt+Enter, with exactly that modifier,
// switches full screen, and Escape asks to return to the game if the constructor allowed it.
bool IsAltEnter(const EventoInput& e) { return e.tipo == EVT_TECLA_ABAJO && e.a == 13 && e.modificadores == MOD_ALT; }

void EstadoProvisional::Draw(GEAreaDibujo& area) { area.FillRect({0, 0, area.ancho, area.alto}, 0, DIBUJO_NORMAL); }

void EstadoProvisional::OnInput(const EventoInput& e) {
    GestorAplicacion& aplicacion = Servicio(g_GestorAplicacion);
    if (IsAltEnter(e)) aplicacion.AlternaPantallaCompleta();
    if (vuelveConEscape_ && e.tipo == EVT_TECLA_ABAJO && e.a == 27) aplicacion.PideVolverJuego();
}
