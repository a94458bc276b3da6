// State 17: the help picture.
#include "Main/EstadoAyuda.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaMenu.h"

// Shows one picture over black until the player leaves it. Init must come first, as it makes the
// library; Activa then loads the picture into it and Desactiva empties it again, so the image is
// held only while the state is current.
EstadoAyuda::EstadoAyuda() = default;
EstadoAyuda::~EstadoAyuda() = default;

int EstadoAyuda::Init() {
    Libera();
    libreria = std::make_unique<GELibreriaGrafica>();
    inicializado = true;
    return 0;
}

void EstadoAyuda::Libera() {
    // The bitmap belongs to the library, so the pointer is dropped along with it.
    imagen = nullptr;
    libreria.reset();
    inicializado = false;
}

void EstadoAyuda::Activa() {
    CambiaModoVideo(kAnchoDisenoMenu, kAltoDisenoMenu);
    if (!libreria) return;
    libreria->CreaDeImagen("DATA\\MENUS\\AYUDA.JPG", "AYUDA", nullptr);
    imagen = libreria->GetBitmap("AYUDA");
}

void EstadoAyuda::Desactiva() {
    if (libreria) libreria->Libera();
    imagen = nullptr;
}

void EstadoAyuda::Draw(GEAreaDibujo& area) {
    area.FillRect({0, 0, area.ancho, area.alto}, 0, DIBUJO_NORMAL);
    if (imagen) area.DrawBitmap(0, 0, imagen);
}

void EstadoAyuda::OnInput(const EventoInput& e) {
    GestorAplicacion* a = g_GestorAplicacion;
    if (!a) return;
    if (IsAltEnter(e)) a->AlternaPantallaCompleta();
    // Only the bare key returns to the game; with any modifier it does nothing.
    if (e.tipo == EVT_TECLA_ABAJO && e.a == 27 && e.modificadores == 0) a->PideVolverJuego();
}
