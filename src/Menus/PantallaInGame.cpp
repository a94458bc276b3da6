// The in-game menu screen.
#include "Menus/PantallaInGame.h"

#include "Main/EstadoMenuJuego.h"
#include "Main/GestorAplicacion.h"
#include "Menus/Perfiles.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_VentanaPopUp.h"
#include "utils/ParametrosGlobales.h"
#include "utils/TablaCadenas.h"

#include <new>

// Turns each button of the in-game menu into a call on the EstadoMenuJuego that owns the screen,
// or into a switch to another of its screens. Init makes the buttons and the confirmation window,
// Abre loads the graphics, and Pulsa gets the index of the button to act on. That index is both
// the enum value and the position in kBotones, so the rows must follow the enum.
const PantallaInGame::Boton PantallaInGame::kBotones[NUM_BOTONES] = {
    {"exit", 173, 99},  {"ql", 173, 140},      {"qs", 173, 179},      {"load", 173, 259},
    {"save", 173, 299}, {"restart", 173, 219}, {"options", 173, 379},
};

// Sorted by height on the screen, from y 99 to 379; in the table above, load (259) and save (299)
// come before restart (219).
const int32_t PantallaInGame::kOrdenNavegacion[NUM_BOTONES] = {
    BOTON_SALIR, BOTON_CARGA_RAPIDA, BOTON_GRABA_RAPIDA, BOTON_REINICIAR, BOTON_CARGAR, BOTON_GRABAR, BOTON_OPCIONES,
};

void PantallaInGame::Free() {
    if (!inicializada) return;
    PantallaBotones::Free();
    popUp = nullptr;
}

int PantallaInGame::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                         const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) {
        Free();
        return error;
    }
    // Navigation is set up separately below, since its order is not that of the table.
    if (CreaBotones(false) != 0) return 1;
    popUp = new (std::nothrow) V_VentanaPopUp;
    if (!popUp) return 1;
    popUp->Init("CONFIRMACION", r ? *r : GERectangulo{0, 0, kAnchoDisenoMenu, kAltoDisenoMenu});
    AddHija(popUp);
    for (int32_t i : kOrdenNavegacion) AddNavegable(botones[i]);
    return 0;
}

void PantallaInGame::Abre() {
    if (tipoDueno == DUENO_MENU_JUEGO) CargaLibreria(kLibreria, kFondo);
    MuestraBotones();
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
    // The profiles are saved each time the menu opens, whichever button follows.
    if (g_Perfiles) g_Perfiles->Save();
}

void PantallaInGame::Vuelve() {
    if (dueno && tipoDueno == DUENO_MENU_JUEGO) static_cast<EstadoMenuJuego*>(dueno)->Cierra();
}

void PantallaInGame::Pulsa(int32_t boton) {
    if (!dueno || tipoDueno != DUENO_MENU_JUEGO) return;
    auto* estado = static_cast<EstadoMenuJuego*>(dueno);
    // The answer comes back from the call itself, so the action can follow in the same case;
    // anything but yes leaves the menu as it was.
    const auto pregunta = [&] {
        return PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, uint32_t(EmpaquetaIdTexto("CONF")), botones[boton],
                                NOTIF_BOTON_ACTIVADO, 0) == PeticionConfirmacion::RESPUESTA_SI;
    };
    switch (boton) {
        case BOTON_SALIR:
            if (pregunta()) estado->CierraVentanaB();
            break;
        case BOTON_CARGA_RAPIDA: estado->CargaRapidaYCierra(); break;
        case BOTON_GRABA_RAPIDA: estado->GrabaRapidaSesion(); break;
        case BOTON_REINICIAR:
            if (!pregunta()) break;
            // Done only after a yes, and before CierraYLanza, so that the restart finds the
            // parameters already reloaded.
            if (g_ParametrosGlobales) g_ParametrosGlobales->Reload();
            estado->CierraYLanza();
            break;
        case BOTON_CARGAR: MuestraPantalla(estado->pantallaCargarPartida); break;
        case BOTON_GRABAR: MuestraPantalla(estado->pantallaGrabarPartida); break;
        case BOTON_OPCIONES: MuestraPantalla(estado->pantallaOpciones); break;
        default: break;
    }
}
