// The intro video screen.
#include "Menus/PantallaVideo.h"

#include "EngineGrafico/GEVideoStream.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Sonido/EventoInput.h"

#include <cstdio>
#include <new>

namespace {

// The videos by step; the step after them shows the main menu.
const char* const kVideos[PantallaVideo::kPasoMenu] = {"Data01.pop", "Data02.pop", "Datalogo.pop"};
constexpr uint32_t kFlagsVideo = 10; // no loop, the back buffer, the whole target

// A null owner stays null through the cast, so the callers' check of the result covers that case
// too.
EstadoMenuPrincipal* EstadoMenu(PantallaVideo& p) {
    return p.tipoDueno == DUENO_MENU_PRINCIPAL ? static_cast<EstadoMenuPrincipal*>(p.dueno) : nullptr;
}

} // namespace

// May run more than once, since the pointer is cleared after the delete and deleting null does
// nothing.
void PantallaVideo::Free() {
    delete video;
    video = nullptr;
    PantallaMenu::Free();
}

int PantallaVideo::Init(EstadoAplicacion* d, int32_t tipo, const char* textoTitulo, const GERectangulo* r) {
    if (PantallaMenu::Init(d, tipo, textoTitulo, r) != 0) return 1;
    video = new (std::nothrow) GEVideoStream;
    if (!video) {
        // The base class is already initialised at this point, so the failure has to undo it.
        Free();
        return 1;
    }
    return 0;
}

void PantallaVideo::Abre() {
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    if (EstadoMenuPrincipal* e = EstadoMenu(*this)) e->modoFondo = EstadoMenuPrincipal::FONDO_SIN_RELLENO;
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(false);
    // Step 0 means that nothing has been started; the first Update opens the first video.
    indice = 0;
    saltar = false;
}

// Undoes what Abre changed, the menu's background mode and the cursor, however the screen is left.
void PantallaVideo::Cierra() {
    if (video) video->Cierra();
    if (EstadoMenuPrincipal* e = EstadoMenu(*this)) e->modoFondo = EstadoMenuPrincipal::FONDO_NINGUNO;
    if (g_GestorAplicacion) g_GestorAplicacion->ShowCursor(true);
    SetEnfocada(nullptr);
}

// indice is one ahead of the video playing: while it is 1, kVideos[0] plays. The calls open videos
// 0, 1 and 2, the fourth (paso = 3) shows the menu, and later ones do nothing.
void PantallaVideo::Siguiente() {
    if (indice >= 1 && indice <= kPasoMenu && video) video->Cierra();
    const int32_t paso = indice++;
    if (paso < kPasoMenu) {
        if (!video) return;
        char nombre[GEVideoStream::kMaxRuta];
        std::snprintf(nombre, sizeof nombre, "%s%s", "DATA\\WOFIP\\", kVideos[paso]);
        GEDispositivoVideo* dispositivo = g_VentanaPrincipal ? &g_VentanaPrincipal->GetDispositivo() : nullptr;
        // The result is not looked at here: a video that did not open is passed over by the next
        // check in Update.
        video->Abre(dispositivo, nombre, nullptr, nullptr, kFlagsVideo);
    } else if (paso == kPasoMenu) {
        if (EstadoMenuPrincipal* e = EstadoMenu(*this)) MuestraPantalla(e->GetPantallaPrincipal());
    }
}

void PantallaVideo::Update() {
    V_Ventana::Update();
    // A key pressed before the first video only starts it, since indice goes from 0 to 1.
    if (saltar) Siguiente();
    if (indice == 0) {
        Siguiente();
    } else if (indice >= 1 && indice <= kPasoMenu) {
        // Without a video object the steps still advance, so the screen reaches the menu anyway.
        if (!video || !video->IsAbierto() || video->IsTerminado()) Siguiente();
    }
    saltar = false;
}

void PantallaVideo::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    // The video is advanced here and not in Update, after the window's own drawing, so its picture
    // comes on top.
    if (indice >= 1 && indice <= kPasoMenu && video && video->IsAbierto() && !video->IsTerminado()) video->Update();
}

// Only raises the flag; the next Update closes the video, outside the input handler.
bool PantallaVideo::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO) return false;
    saltar = true;
    return true;
}

void PantallaVideo::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_MEDIO_ABAJO || e.tipo == EVT_DCHO_ABAJO) {
        saltar = true;
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
