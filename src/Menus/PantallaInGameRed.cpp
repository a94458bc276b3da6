// The network in-game menu screen.
#include "Menus/PantallaInGameRed.h"

#include "Main/EstadoMenuJuegoRed.h"
#include "Main/GestorAplicacion.h"

// Offers five actions during a network game, passing four of them to the EstadoMenuJuegoRed that
// owns the screen, while options switches to another screen. The table is indexed by the button
// enum and runs from top to bottom, so its order also serves for navigation.
const PantallaInGameRed::Boton PantallaInGameRed::kBotones[NUM_BOTONES] = {
    {"exit", 173, 99}, {"ql", 173, 140}, {"qs", 173, 179}, {"restart", 173, 219}, {"options", 173, 379},
};

int PantallaInGameRed::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                            const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) {
        Free();
        return error;
    }
    return CreaBotones(true);
}

void PantallaInGameRed::Abre() {
    CargaLibreria(kLibreria, kFondo);
    MuestraBotones();
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
}

void PantallaInGameRed::Vuelve() {
    if (dueno && tipoDueno == DUENO_MENU_JUEGO_RED) static_cast<EstadoMenuJuegoRed*>(dueno)->CierraYVuelve();
}

void PantallaInGameRed::Pulsa(int32_t boton) {
    // The static_cast below checks nothing at run time, so the owner's type has to be tested
    // first.
    if (!dueno || tipoDueno != DUENO_MENU_JUEGO_RED) return;
    auto* estado = static_cast<EstadoMenuJuegoRed*>(dueno);
    switch (boton) {
        // No button asks for confirmation here, unlike exit and restart in the single-player menu.
        case BOTON_SALIR: estado->CierraHerramientas(); break;
        case BOTON_CARGA_RAPIDA: estado->CargaRapidaRed(); break;
        case BOTON_GRABA_RAPIDA: estado->GrabaRapida(); break;
        case BOTON_REINICIAR: estado->CierraYMenu(); break;
        case BOTON_OPCIONES: MuestraPantalla(estado->pantallaOpciones); break;
        default: break;
    }
}
