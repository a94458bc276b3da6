// State 13: the pause.
#include "Main/EstadoPausa.h"

#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "Main/GestorAplicacion.h"
#include "Sonido/MapeadorInput.h"

// Shows a still picture of the game while it is paused: the first Draw paints the game screen and
// captures the result, and later draws show that capture. Desactiva drops it, so the next pause
// takes a new one. A key press asks the manager for the state held in vuelta, and the mapper's
// keys and buttons are cleared on entry and exit.
EstadoPausa::EstadoPausa() = default;
EstadoPausa::~EstadoPausa() = default;

int EstadoPausa::Init() {
    Libera();
    vuelta = ESTADO_JUEGO;
    inicializado = true;
    return 0;
}

void EstadoPausa::Libera() {
    imagen.reset();
    inicializado = false;
}

void EstadoPausa::Draw(GEAreaDibujo& area) {
    if (imagen) {
        area.DrawBitmap(0, 0, imagen.get(), 0, nullptr, DIBUJO_NORMAL, 32);
        return;
    }
    // The first frame draws the game once and keeps it; the next frames show that picture.
    if (g_SupraInterfaz) g_SupraInterfaz->Draw(area);
    imagen = std::make_unique<GEBitmapPlano>();
    if (imagen->Crea(1, 1, 16) != 0) {
        // Dropping the bitmap makes the next frame draw the game again and retry the capture.
        imagen.reset();
        return;
    }
    area.CapturaBitmap(imagen.get());
}

void EstadoPausa::OnInput(const EventoInput& e) {
    if (e.tipo == EVT_TECLA_ABAJO && g_GestorAplicacion) g_GestorAplicacion->PideEstado(vuelta);
}

void EstadoPausa::LimpiaMapeador() {
    if (!g_SupraInterfaz || !g_GestorAplicacion) return;
    if (MapeadorInput* m = g_GestorAplicacion->GetMapeador()) {
        m->GetTeclado().Limpia();
        m->GetBotonesRaton().Limpia();
    }
}

void EstadoPausa::Activa() { LimpiaMapeador(); }

void EstadoPausa::Desactiva() {
    LimpiaMapeador();
    // The next pause captures a new picture.
    imagen.reset();
}
