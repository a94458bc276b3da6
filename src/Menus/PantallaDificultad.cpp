// The difficulty screen.
#include "Menus/PantallaDificultad.h"

#include "Main/EstadoMenuPrincipal.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"

// Stores the chosen difficulty in the profile and launches the session's mission. The rows run in
// difficulty order because Pulsa takes the button's index as the difficulty: 0 easy, 1 normal, 2
// hard.
const PantallaDificultad::Boton PantallaDificultad::kBotones[kNumBotones] = {
    {"easy", 177, 113},
    {"normal", 177, 187},
    {"hard", 177, 265},
};

int PantallaDificultad::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                             const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    return CreaBotones(true);
}

void PantallaDificultad::Abre() {
    CargaLibreria(kLibreria, kFondo);
    MuestraBotones();
}

// The order matters: the choice is saved, then applied, and only then does the mission start, so
// it runs with the new setting.
void PantallaDificultad::Pulsa(int32_t d) {
    if (g_Perfiles && g_SesionJuego) g_Perfiles->SetDificultadPerfil(g_SesionJuego->idPerfil, unsigned(d));
    AplicaDificultadPerfil();
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL) static_cast<EstadoMenuPrincipal*>(dueno)->LanzaMisionMenu(false);
}

void PantallaDificultad::Vuelve() {
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaCampana);
}
