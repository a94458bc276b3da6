// The tutorial desktop.
#include "Menus/PantallaTutorial.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEDispositivoVideo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaTutoriales.h"
#include "Menus/SesionJuego.h"
#include "utils/GestorFicheros.h"
#include "utils/MensajePantalla.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

// The cast is valid only because tipoDueno says which class the owner is. With another owner, or
// none, the result is null, and the callers then do without the menu's pictures and screens.
EstadoMenuPrincipal* MenuDelEscritorio(const PantallaMenu& p) {
    return p.dueno && p.tipoDueno == DUENO_MENU_PRINCIPAL ? static_cast<EstadoMenuPrincipal*>(p.dueno) : nullptr;
}

} // namespace

// One flag shared by the whole class: VuelveLista raises it, and Cierra reads it and lowers it
// again, so a request lasts for a single close.
bool PantallaTutorial::saltaZoom = false;

// At s = 1 the position is (0, 0). For an 800 x 600 picture at s = 1.5, x = -(1200 - 800) / 2 =
// -200 and y = 9 - (900 - 600) / 2 = -141: the growth is split evenly on both sides, and the
// picture is then pushed down by 18 pixels per unit of extra scale.
void PantallaTutorial::PosZoom(int32_t ancho, int32_t alto, float s, int32_t& x, int32_t& y) {
    x = -(int32_t(float(ancho) * s) - ancho) / 2;
    y = int32_t((s - 1.0f) * 18.0f) - (int32_t(float(alto) * s) - alto) / 2;
}

void PantallaTutorial::DibujaZoom(GEAreaDibujo& area, GEBitmap* imagen, float s) {
    if (!imagen) return;
    int32_t x, y;
    PosZoom(imagen->ancho, imagen->alto, s, x, y);
    area.DrawBitmapZoom(float(x), float(y), s, imagen);
}

// Runs the whole animation inside the call, so no Update or input handler of this screen runs
// until it ends. The entry constants draw 50 frames from 1.5 down to about 1.01; the exit ones
// draw 60 frames from 1.0 up to about 1.59.
void PantallaTutorial::ReproduceZoom(GEBitmap* imagen, float desde, float paso, int32_t frames) {
    if (!imagen || !g_VentanaPrincipal || !g_VentanaPrincipal->HayModoActual()) return;
    GEDispositivoVideo& video = g_VentanaPrincipal->GetDispositivo();
    GEAreaDibujo area;
    // The early returns all come before the cursor is hidden, so none of them can leave it hidden.
    if (area.Init(video.GetTrasera()) != 0) return;
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(false);
    float s = desde;
    for (int32_t i = 0; i < frames; i++, s += paso) {
        GEDatosSuperficie* bloqueo = nullptr;
        // A failed lock ends the loop with break, not return, because the cursor still has to be
        // shown again below.
        if (video.LockBackBuffer(bloqueo) != 0) break;
        DibujaZoom(area, imagen, s);
        video.UnlockBackBuffer(bloqueo);
        video.Flip(0);
    }
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
}

int PantallaTutorial::ComponeInicioZoom(GEBitmap* fondo, const AnimacionMenu* mano, GEBitmapPlano& destino) {
    // Emptied first, so that a failure on the checks below cannot leave an earlier picture in
    // destino.
    destino.Libera();
    if (!fondo || fondo->ancho < 1 || fondo->alto < 1 || destino.Crea(fondo->ancho, fondo->alto, 16) != 0) return 1;
    // The row pitch is measured between two rows, since it may differ from the width in bytes. A
    // picture of one row has no second row to measure, so 2 bytes per pixel are assumed.
    const int32_t pitch = destino.alto > 1 ? int32_t(destino.GetFila(1) - destino.GetFila(0)) : 2 * destino.ancho;
    GESuperficieMemoria superficie;
    GEAreaDibujo area;
    // The surface draws straight into destino's memory, with 5 bits of red, 6 of green and 5 of
    // blue.
    if (superficie.SetMemoria(destino.datos, pitch, destino.ancho, destino.alto, 16, 0xF800, 0x07E0, 0x001F) != 0 ||
        area.Init(&superficie) != 0) {
        destino.Libera();
        return 1;
    }
    // The background is drawn into destino before the hand, so the hand covers it and the menu's
    // own picture stays unchanged.
    area.DrawBitmap(0, 0, fondo);
    if (mano) mano->Draw(area, kManoX, kManoY);
    return 0;
}

// An error of the base class is passed on as it is; 1 is also returned when there is no memory for
// the hand.
int PantallaTutorial::Init(EstadoAplicacion* d, int32_t tipo, const char* t, const GERectangulo* r) {
    const int resultado = PantallaMenu::Init(d, tipo, t, r);
    if (resultado != 0) return resultado;
    mano.reset(new (std::nothrow) AnimacionMenu);
    return mano ? 0 : 1;
}

// Whether indice and indiceMostrado differ decides everything here. The list sets them equal, so
// the desktop just appears and waits for the player; after a replay they differ, and the hand and
// the zoom are used. The hand must be initialised before the zoom, whose first picture includes
// it.
void PantallaTutorial::Abre() {
    // Cierra raises indice without a limit, so the row is checked before the table is read.
    if (indice >= 0 && indice < kNumTutoriales) {
        const std::string libreria = std::string(kDirTutorial) + kTablaTutoriales[indice].libreria;
        CargaLibreria(libreria.c_str(), kFondo);
    }
    // The hand takes the screen left behind onto its sheet, except before the first tutorial.
    if (indice != indiceMostrado && mano) mano->Init(kFicheroMano, indice != 0);
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    EnfocaActual();
    EstadoMenuPrincipal* estado = MenuDelEscritorio(*this);
    if (indice != indiceMostrado && estado) {
        // The zoom starts from the desktop with the hand's first frame over it.
        GEBitmapPlano inicio;
        // The plain background is used if the composed picture cannot be made. imagen may point to
        // inicio, which therefore has to live until the zoom has ended.
        GEBitmap* imagen = estado->imagenFondo;
        if (ComponeInicioZoom(imagen, mano.get(), inicio) == 0) imagen = &inicio;
        ReproduceZoom(imagen, kEscalaZoomEntrada, kPasoZoomEntrada, kFramesZoomEntrada);
    }
}

// Moves on to the next row on each close. Opened from the list on row 4, both indices are 4; after
// the close indice is 5 and indiceMostrado still 4, so the next Abre presents row 5. Going back to
// the list also adds one, but choosing an entry there sets both indices again.
void PantallaTutorial::Cierra() {
    EstadoMenuPrincipal* estado = MenuDelEscritorio(*this);
    if (!saltaZoom && estado) ReproduceZoom(estado->imagenFondo, kEscalaZoomSalida, kPasoZoomSalida, kFramesZoomSalida);
    saltaZoom = false;
    SetEnfocada(nullptr);
    if (mano) mano->Libera();
    indice++;
}

void PantallaTutorial::Update() {
    V_Ventana::Update();
    if (indice == indiceMostrado) return;
    // The next tutorial's replay starts when the hand has finished (at once without a hand).
    if (mano) mano->Actualiza(false, 1.0f);
    // IniciaReplay makes the two indices equal once it accepts the row, so later updates return
    // above and the replay is not launched again.
    if (!mano || mano->IsFin()) IniciaReplay();
}

void PantallaTutorial::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    if (indice != indiceMostrado && mano) mano->Draw(area, kManoX, kManoY);
}

// Called by Update when the hand ends and by PulsaIzquierdo when the player asks. Without a main
// menu as owner, or with a row outside the table, it changes nothing.
void PantallaTutorial::IniciaReplay() {
    EstadoMenuPrincipal* estado = MenuDelEscritorio(*this);
    if (!estado || indice < 0 || indice >= kNumTutoriales) return;
    // The desktop shows this row from now on: a replay that cannot start leaves it to the player.
    indiceMostrado = indice;
    const std::string replay = std::string(kDirTutorial) + kTablaTutoriales[indice].replay;
    // A negative size means that the file cannot be found.
    if (!g_GestorFicheros || g_GestorFicheros->GetTamano(replay.c_str()) < 0) {
        std::fprintf(stderr, "kstv2: the tutorial replay %s is missing\n", replay.c_str());
        MuestraAviso(FormatoAviso("NTUT", "Falta la repetici\xF3n del tutorial %s"), replay.c_str());
        return;
    }
    // Rows 0 to 14 mark a return to this desktop; row 15, the last, asks for the list instead.
    if (indice < kNumTutoriales - 1)
        estado->MarcaVueltaTutorial();
    else
        estado->vueltaTutoriales = true;
    if (g_SesionJuego) g_SesionJuego->LanzaRolling(replay.c_str(), kDirCapturas, 0, 1, 0, 1, 0);
}

void PantallaTutorial::PulsaIzquierdo() {
    // On a presented desktop a click hurries the hand on; the replay starts when it has finished.
    if (indice == indiceMostrado || !mano)
        IniciaReplay();
    else
        mano->Salta();
}

// The flag is raised before the screen changes, so that the Cierra of this desktop already finds
// it.
void PantallaTutorial::VuelveLista() {
    saltaZoom = true;
    if (EstadoMenuPrincipal* estado = MenuDelEscritorio(*this)) MuestraPantalla(estado->pantallaTutoriales);
}

// Takes key presses without modifiers only: 13 is Enter, 27 Escape, 38 and 40 the up and down
// arrows. Other keys return false, as not handled.
bool PantallaTutorial::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13:
            ActivaFoco();
            PulsaIzquierdo();
            return true;
        case 27: VuelveLista(); return true;
        case 38:
        case 40: Navega(e.a); return true;
        default: return false;
    }
}

void PantallaTutorial::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        VuelveLista();
        return;
    }
    // A left press counts anywhere on the desktop, and still goes on to the base class afterwards;
    // a right press does not.
    if (e.tipo == EVT_IZQ_ABAJO) PulsaIzquierdo();
    V_Ventana::OnMouse(contexto, e);
}

void PantallaTutorial::Notifica(int32_t contexto, const EventoInput& e) {
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    switch (e.a) {
        case 1: ActivaFoco(); break;
        // Codes 4 and 5 reuse the up and down arrow codes, so they move the focus just as the
        // keyboard does.
        case 4: Navega(38); break;
        case 5: Navega(40); break;
        default: break;
    }
}
