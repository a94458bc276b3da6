// State 18: a special picture.
#include "Main/EstadoImagen.h"

#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaMenu.h"

// Shows one picture, whose file name has to be set before the state is entered. Activa makes it
// into the base state's library and keeps a pointer to it; without a library or a name the image
// stays null. Leaving goes back to the inventory or to the game, depending on the previous state.
void EstadoImagen::Libera() {
    nombre.clear();
    EstadoAyuda::Libera();
}

void EstadoImagen::SetNombre(const char* fichero) { nombre = fichero ? fichero : ""; }

void EstadoImagen::Activa() {
    CambiaModoVideo(kAnchoDisenoMenu, kAltoDisenoMenu);
    imagen = nullptr;
    if (!libreria || nombre.empty()) return;
    libreria->CreaDeImagen(nombre.c_str(), "JPG", nullptr);
    imagen = libreria->GetBitmap("JPG");
}

void EstadoImagen::OnInput(const EventoInput& e) {
    GestorAplicacion* a = g_GestorAplicacion;
    if (!a) return;
    if (IsAltEnter(e)) a->AlternaPantallaCompleta();
    // Escape counts only without modifiers; the right button leaves whatever they are.
    if (e.tipo != EVT_DCHO_ABAJO && !(e.tipo == EVT_TECLA_ABAJO && e.a == 27 && e.modificadores == 0)) return;
    int32_t previo = a->GetNumEstadoAnterior();
    if (previo == ESTADO_INVENTARIO || previo == ESTADO_INVENTARIO_RED)
        a->PideInventario();
    else
        a->PideVolverJuego();
}
