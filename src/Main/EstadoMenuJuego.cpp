// The in-game menu state.
#include "Main/EstadoMenuJuego.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaCargarPartida.h"
#include "Menus/PantallaGrabarPartida.h"
#include "Menus/PantallaInGame.h"
#include "Menus/PantallaOpciones.h"
#include "Menus/PantallaOpcionesJuego.h"
#include "Menus/PantallaOpcionesSonido.h"
#include "Menus/PantallaOpcionesVideo.h"
#include "Menus/SesionJuego.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/Musica.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/Opciones.h"
#include "utils/Servicio.h"
#include "utils/TablaCadenas.h"

#include <new>

namespace {

using CampoJuego = PantallaMenu* EstadoMenuJuego::*;

// One row per screen: the field that holds it, how to create it and the id of its title. Init,
// Libera and SetVentanaC all walk this table, so a new screen needs a field, a row and a larger
// kNumPantallas. An entry without a row would be zeroed, and Init would call a null crea.
struct DefPantallaJuego {
    CampoJuego campo;
    PantallaMenu* (*crea)();
    const char* idTitulo;
};

// A failed allocation gives null instead of throwing, which Init turns into its error result 1.
template <class T> PantallaMenu* CreaPantallaJuego() { return new (std::nothrow) T; }

// The screens in building order, with their title ids.
const DefPantallaJuego kPantallasJuego[EstadoMenuJuego::kNumPantallas] = {
    {&EstadoMenuJuego::pantallaInGame, CreaPantallaJuego<PantallaInGame>, "MING"},
    {&EstadoMenuJuego::pantallaCargarPartida, CreaPantallaJuego<PantallaCargarPartida>, "MSDA"},
    {&EstadoMenuJuego::pantallaGrabarPartida, CreaPantallaJuego<PantallaGrabarPartida>, "MSGA"},
    {&EstadoMenuJuego::pantallaOpciones, CreaPantallaJuego<PantallaOpciones>, "MOPT"},
    {&EstadoMenuJuego::pantallaOpcionesVideo, CreaPantallaJuego<PantallaOpcionesVideo>, "MOPV"},
    {&EstadoMenuJuego::pantallaOpcionesSonido, CreaPantallaJuego<PantallaOpcionesSonido>, "MOPS"},
    {&EstadoMenuJuego::pantallaOpcionesJuego, CreaPantallaJuego<PantallaOpcionesJuego>, "MOPJ"},
};

} // namespace

int EstadoMenuJuego::Init() {
    Libera();
    modoFondo = FONDO_NINGUNO;
    modoVideoCambiado = false;
    // Set before anything is built, so that after a failure halfway Libera still frees the tree
    // and the screens made so far. Fields not yet filled are null, and deleting null does nothing.
    inicializado = true;
    if (CreaArbol() != 0) return 1;
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    for (const DefPantallaJuego& d : kPantallasJuego) {
        // The in-game row does not use its own crea: the virtual pair CreaPantallaInGame and
        // GetTipoDuenoInGame lets the network state put in its screen with the matching owner
        // kind.
        const bool inGame = d.campo == &EstadoMenuJuego::pantallaInGame;
        PantallaMenu* p = inGame ? CreaPantallaInGame() : d.crea();
        if (!p) return 1;
        // Stored before the screen's own Init, so Libera owns it from here on.
        this->*d.campo = p;
        const char* titulo = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(d.idTitulo) : "";
        p->Init(this, inGame ? GetTipoDuenoInGame() : DUENO_MENU_JUEGO, titulo, &r);
    }
    return 0;
}

PantallaMenu* EstadoMenuJuego::CreaPantallaInGame() { return new (std::nothrow) PantallaInGame; }

int32_t EstadoMenuJuego::GetTipoDuenoInGame() const { return DUENO_MENU_JUEGO; }

void EstadoMenuJuego::LiberaFondo() {
    LiberaLibreriaFondo();
    modoFondo = FONDO_NINGUNO;
}

// Closes without deleting: the screens stay allocated for the next Activa, and only Libera
// destroys them. It can be called again at no cost, since actual is then null.
void EstadoMenuJuego::CierraTodo() {
    LiberaFondo();
    if (actual) CierraVentana(actual);
    actual = nullptr;
    if (gestor) gestor->SetRaiz(nullptr);
}

// The inicializado guard makes a second call do nothing, which Init and the destructor rely on.
// The current screen is closed and the root emptied before the deletes, because both point at one
// of these screens; the tree goes last.
void EstadoMenuJuego::Libera() {
    if (inicializado) {
        CierraTodo();
        for (const DefPantallaJuego& d : kPantallasJuego) {
            delete (this->*d.campo);
            this->*d.campo = nullptr;
        }
        LiberaArbol();
    }
    inicializado = false;
}

// Closes the old screen and frees its background before opening the new one, because a screen may
// load its own background while opening. A null window, or one that is not in the table, leaves no
// current screen and an empty root.
void EstadoMenuJuego::SetVentanaC(V_Ventana* ventana) {
    if (actual) CierraVentana(actual);
    LiberaFondo();
    PantallaMenu* pantalla = nullptr;
    for (const DefPantallaJuego& d : kPantallasJuego)
        if (ventana && this->*d.campo == ventana) pantalla = this->*d.campo;
    actual = pantalla;
    if (!gestor) return;
    if (!pantalla) {
        gestor->SetRaiz(nullptr);
        return;
    }
    CentraVentana(pantalla);
    // Opening may itself call SetVentanaC for another screen. The inner call has then set actual
    // and the root already, and this test keeps the outer one from putting the first screen back.
    if (actual == pantalla) gestor->SetRaiz(pantalla);
}

void EstadoMenuJuego::LoadGrlFondoB(const char* fichero, const char* nombre) { CargaLibreriaFondo(fichero, nombre); }

GEBitmap* EstadoMenuJuego::GetGraficoFondoB(const char* nombre) { return GraficoLibreriaFondo(nombre); }

void EstadoMenuJuego::SetMusicaMenu(bool activa) {
    if (!activa) {
        // A canalMusica of -1 means that nothing plays, so stopping twice is harmless.
        if (canalMusica >= 0) StopMusica(canalMusica);
        canalMusica = -1;
        return;
    }
    // Music already playing is left alone, so repeated calls neither restart it nor open a second
    // channel.
    if (canalMusica >= 0 || !g_Opciones || !g_Opciones->musicaJuego) return;
    canalMusica = PlayMusica(EstadoMenuPrincipal::kMusicaMenu, g_Opciones->volMusicaJuego, 0);
}

void EstadoMenuJuego::UpdateMusicaMenuC() { SetMusicaMenu(g_Opciones && g_Opciones->musicaJuego); }

void EstadoMenuJuego::SetVolumenMusicaC(float volumen) {
    if (canalMusica >= 0) SetVolumenMusica(canalMusica, volumen);
}

void EstadoMenuJuego::Activa() {
    CambiaModoVideo(g_Opciones ? g_Opciones->GetAnchoMenu() : kAnchoDisenoMenu,
                    g_Opciones ? g_Opciones->GetAltoMenu() : kAltoDisenoMenu);
    LiberaFondo();
    SetVentanaC(pantallaInGame);
    // Forgets earlier changes: only a mode changed while this menu is open counts when leaving.
    modoVideoCambiado = false;
    UpdateMusicaMenuC();
}

void EstadoMenuJuego::Desactiva() {
    CierraTodo();
    SetMusicaMenu(false);
    // The game's resolution is set only if the video options marked a change, which spares a mode
    // switch on an ordinary exit.
    if (modoVideoCambiado && g_Opciones) {
        modoVideoCambiado = false;
        CambiaModoVideo(g_Opciones->GetAnchoPantalla(), g_Opciones->GetAltoPantalla());
    }
}

// Does not stop the music itself; Desactiva does that when the state is left.
void EstadoMenuJuego::Cierra() {
    CierraTodo();
    Servicio(g_GestorAplicacion).PideVolverJuego();
}

void EstadoMenuJuego::CierraVentanaB() {
    CierraTodo();
    SetMusicaMenu(false);
    Servicio(g_GestorAplicacion).LiberaMision();
}

// The load is tried while the screen is still open, and the menu is closed only once it has
// succeeded. On failure the player stays on the same screen and the music starts again if the
// option allows it.
bool EstadoMenuJuego::CierraVentanas(int32_t hueco) {
    SetMusicaMenu(false);
    if (!g_SesionJuego || !g_SesionJuego->CargaPartidaSlot(hueco)) {
        UpdateMusicaMenuC();
        return false;
    }
    CierraTodo();
    return true;
}

bool EstadoMenuJuego::CargaRapidaYCierra() {
    SetMusicaMenu(false);
    if (!g_SesionJuego || !g_SesionJuego->CargaRapida()) {
        // Without a quick save the menu stays as it was, music included.
        UpdateMusicaMenuC();
        return false;
    }
    CierraTodo();
    return true;
}

void EstadoMenuJuego::GrabaRapidaSesion() {
    if (g_SesionJuego) g_SesionJuego->GrabaRapida();
}

// The menu is taken down before the launch, so no screen is left open when the mission starts
// again.
void EstadoMenuJuego::CierraYLanza() {
    SetMusicaMenu(false);
    CierraTodo();
    if (g_SesionJuego) g_SesionJuego->LanzaMision(false);
}

void EstadoMenuJuego::Update() {
    if (gestor) gestor->Update();
}

void EstadoMenuJuego::Draw(GEAreaDibujo& area) {
    // The mission stays in sight behind the menu.
    if (g_SupraInterfaz) g_SupraInterfaz->Draw(area);
    int32_t ancho = 0, alto = 0, x = 0, y = 0;
    GetModoMenu(ancho, alto);
    if (ancho != kAnchoDisenoMenu || alto != kAltoDisenoMenu) {
        // Centres the design area in the menu mode. If the design size were 640 by 480, a mode of
        // 1024 by 768 would give x = 512 - 320 = 192 and y = 384 - 240 = 144. A smaller mode gives
        // negative offsets.
        x = int32_t(uint32_t(ancho) / 2) - kAnchoDisenoMenu / 2;
        y = int32_t(uint32_t(alto) / 2) - kAltoDisenoMenu / 2;
    }
    // Both branches draw with DIBUJO_MEDIO so that the mission shows through. The grey also stands
    // in when an image is asked for but none was loaded.
    if (modoFondo == FONDO_IMAGEN && imagenFondo)
        area.DrawBitmap(x, y, imagenFondo, 0, nullptr, DIBUJO_MEDIO, 32);
    else
        area.FillRect({0, 0, area.ancho, area.alto}, area.GetColor(64, 64, 64), DIBUJO_MEDIO);
    if (gestor) gestor->Draw(area);
}

void EstadoMenuJuego::OnInput(const EventoInput& e) {
    // Alt+Enter is used up here and does not reach the screens.
    if (IsAltEnter(e)) {
        Servicio(g_GestorAplicacion).AlternaPantallaCompleta();
        return;
    }
    PasaAlArbol(e);
}
