// Stand-in menu screens.
#include "Menus/PantallaProvisional.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"

#include <cstring>

// Puts one centred caption on an otherwise plain menu screen and waits for Escape or the right
// button, both of which end in Vuelve, where tipoDueno decides the destination.
void PantallaProvisional::Abre() {
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    SetEnfocada(nullptr);
}

void PantallaProvisional::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    // A title that is null, empty or a single space gives way to the class name.
    const char* texto = titulo && *titulo && std::strcmp(titulo, " ") != 0 ? titulo : nombreClase_;
    // Each character counts 4 to the left of the centre, half of an 8-pixel cell: ten characters
    // start 40 pixels before it.
    const int32_t x = offsetX + kAnchoDisenoMenu / 2 - int32_t(std::strlen(texto)) * 4;
    const int32_t y = offsetY + kAltoDisenoMenu / 2 - 8;
    area.DrawTextoSistema(x, y, uint16_t(kColorMenuResaltado), 0, texto);
}

bool PantallaProvisional::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0 || e.a != 27) return false;
    Vuelve();
    return true;
}

void PantallaProvisional::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Vuelve();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}

void PantallaProvisional::Vuelve() {
    if (!dueno) return;
    if (tipoDueno == DUENO_MENU_PRINCIPAL) {
        auto* estado = static_cast<EstadoMenuPrincipal*>(dueno);
        // The owner's first screen may be this very one, and then there is nowhere to go.
        if (estado->GetPantallaPrincipal() != this) MuestraPantalla(estado->GetPantallaPrincipal());
    } else if (tipoDueno == DUENO_MENU_JUEGO) {
        MuestraPantalla(static_cast<EstadoMenuJuego*>(dueno)->pantallaInGame);
    } else if (g_GestorAplicacion) {
        g_GestorAplicacion->PideVolverJuego();
    }
}
