// The main menu state.
#include "Main/EstadoMenuPrincipal.h"

#include "EngineGrafico/GESpriteRLCA.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/MenuConfTeclado.h"
#include "Menus/PantallaCampana.h"
#include "Menus/PantallaCargarPartida.h"
#include "Menus/PantallaConexion.h"
#include "Menus/PantallaCreditos.h"
#include "Menus/PantallaDificultad.h"
#include "Menus/PantallaEsperaServidor.h"
#include "Menus/PantallaFondo.h"
#include "Menus/PantallaJugadores.h"
#include "Menus/PantallaJugadoresRed.h"
#include "Menus/PantallaMisiones.h"
#include "Menus/PantallaMisionesRed.h"
#include "Menus/PantallaOpciones.h"
#include "Menus/PantallaOpcionesJuego.h"
#include "Menus/PantallaOpcionesSonido.h"
#include "Menus/PantallaOpcionesVideo.h"
#include "Menus/PantallaPartidaRed.h"
#include "Menus/PantallaPrincipal.h"
#include "Menus/PantallaResultados.h"
#include "Menus/PantallaSesiones.h"
#include "Menus/PantallaTutorial.h"
#include "Menus/PantallaTutoriales.h"
#include "Menus/PantallaVersus.h"
#include "Menus/PantallaVideo.h"
#include "Menus/SesionJuego.h"
#include "Sonido/Musica.h"
#include "Red/ModoJuegoRed.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"
#include "utils/Servicio.h"

#include <cstdio>
#include <new>

namespace {

using Campo = PantallaMenu* EstadoMenuPrincipal::*;

// One row per screen, walked by Init, Libera and SetVentana. Adding a screen means a field, a row
// and a matching kNumPantallas, since an entry without a row would be zeroed and its null crea
// called.
struct DefPantalla {
    Campo campo;
    PantallaMenu* (*crea)();
    const char* idTitulo; // null: no title
};

// Gives null when memory runs out, which makes Init return 1.
template <class T> PantallaMenu* Crea() { return new (std::nothrow) T; }

// The screens in building order, with their title ids.
const DefPantalla kPantallas[EstadoMenuPrincipal::kNumPantallas] = {
    {&EstadoMenuPrincipal::pantallaTutorial, Crea<PantallaTutorial>, nullptr},
    {&EstadoMenuPrincipal::pantallaTutoriales, Crea<PantallaTutoriales>, nullptr},
    {&EstadoMenuPrincipal::pantallaCreditos, Crea<PantallaCreditos>, nullptr},
    {&EstadoMenuPrincipal::pantallaPrincipal, Crea<PantallaPrincipal>, "MMAI"},
    {&EstadoMenuPrincipal::pantallaJugadores, Crea<PantallaJugadores>, "MPLA"},
    {&EstadoMenuPrincipal::pantallaDificultad, Crea<PantallaDificultad>, nullptr},
    {&EstadoMenuPrincipal::pantallaCampana, Crea<PantallaCampana>, "MMIS"},
    {&EstadoMenuPrincipal::pantallaVerPuntos, Crea<PantallaVerPuntos>, nullptr},
    {&EstadoMenuPrincipal::pantallaFondo, Crea<PantallaFondo>, nullptr},
    {&EstadoMenuPrincipal::pantallaMisiones, Crea<PantallaMisiones>, "MMIS"},
    {&EstadoMenuPrincipal::pantallaCargarPartida, Crea<PantallaCargarPartida>, "MSGA"},
    {&EstadoMenuPrincipal::pantallaOpciones, Crea<PantallaOpciones>, "MOPT"},
    {&EstadoMenuPrincipal::pantallaOpcionesVideo, Crea<PantallaOpcionesVideo>, "MOPV"},
    {&EstadoMenuPrincipal::pantallaOpcionesSonido, Crea<PantallaOpcionesSonido>, "MOPS"},
    {&EstadoMenuPrincipal::pantallaOpcionesJuego, Crea<PantallaOpcionesJuego>, "MOPJ"},
    {&EstadoMenuPrincipal::configuracionTeclas, Crea<MenuConfTeclado>, nullptr},
    {&EstadoMenuPrincipal::pantallaJugadoresRed, Crea<PantallaJugadoresRed>, "MJRE"},
    {&EstadoMenuPrincipal::pantallaConexion, Crea<PantallaConexion>, "MCON"},
    {&EstadoMenuPrincipal::pantallaSesiones, Crea<PantallaSesiones>, "MSES"},
    {&EstadoMenuPrincipal::pantallaMisionesRed, Crea<PantallaMisionesRed>, "MCSE"},
    {&EstadoMenuPrincipal::pantallaVersus, Crea<PantallaVersus>, "MFPV"},
    {&EstadoMenuPrincipal::pantallaPartidaRed, Crea<PantallaPartidaRed>, "MFPC"},
    {&EstadoMenuPrincipal::pantallaEsperaServidor, Crea<PantallaEsperaServidor>, "MSES"},
    {&EstadoMenuPrincipal::pantallaVideo, Crea<PantallaVideo>, "MFPC"},
};

} // namespace

int EstadoMenuPrincipal::Init() {
    Libera();
    vueltaTutorial = vueltaTutoriales = vueltaOpciones = vueltaPartidas = false;
    // The first Activa after Init opens on pantallaVideo unless something there or in
    // MuestraPantallaRedPedida clears this.
    vueltaIntro = true;
    musicaPermitida = true;
    modoFondo = FONDO_NINGUNO;
    // Set before the building starts, so a failure halfway can still be cleaned up by Libera.
    inicializado = true;
    if (CreaArbol() != 0) return 1;
    if (g_Opciones && g_Opciones->iniciarEnFullScreen && g_GestorAplicacion)
        g_GestorAplicacion->SetPantallaCompleta(true);
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    for (const DefPantalla& d : kPantallas) {
        PantallaMenu* p = d.crea();
        if (!p) return 1;
        this->*d.campo = p;
        // A screen without a title id, or a missing string table, gets an empty title rather than
        // null.
        const char* titulo = d.idTitulo && g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(d.idTitulo) : "";
        p->Init(this, DUENO_MENU_PRINCIPAL, titulo, &r);
    }
    return 0;
}

// Leaves actual pointing at the closed screen, so each caller sets it anew or to null straight
// afterwards; otherwise the next call would close the same screen again.
void EstadoMenuPrincipal::CierraActual() {
    if (actual) CierraVentana(actual);
}

void EstadoMenuPrincipal::LiberaFondo() { LiberaLibreriaFondo(); }

void EstadoMenuPrincipal::LiberaFondoAnimado() {
    delete fondoAnimado;
    fondoAnimado = nullptr;
}

// Everything that refers to a screen goes first: it is closed, its background freed and the root
// emptied. Only then are the screens deleted, and the tree after them. The inicializado guard
// makes a repeated call do nothing.
void EstadoMenuPrincipal::Libera() {
    if (inicializado) {
        SetMusicaMenu(false);
        CierraActual();
        LiberaFondo();
        LiberaFondoAnimado();
        if (gestor) gestor->SetRaiz(nullptr);
        actual = nullptr;
        for (const DefPantalla& d : kPantallas) {
            delete (this->*d.campo);
            this->*d.campo = nullptr;
        }
        LiberaArbol();
    }
    inicializado = false;
}

// Opens one of the table's screens in place of the current one. Null or a window of another owner
// leaves the menu with no screen and an empty root.
void EstadoMenuPrincipal::SetVentana(V_Ventana* ventana) {
    CierraActual();
    LiberaFondo();
    // Goes back to the animated background. This has to come before the screen opens, because
    // opening may load an image of its own, which must not be wiped out afterwards.
    modoFondo = FONDO_NINGUNO;
    // Only this state's own screens are shown.
    PantallaMenu* pantalla = nullptr;
    for (const DefPantalla& d : kPantallas)
        if (ventana && this->*d.campo == ventana) pantalla = this->*d.campo;
    actual = pantalla;
    if (!gestor) return;
    if (!pantalla) {
        gestor->SetRaiz(nullptr);
        return;
    }
    CentraVentana(pantalla);
    // Opening may have gone on to another screen at once.
    if (actual == pantalla) gestor->SetRaiz(pantalla);
}

void EstadoMenuPrincipal::LoadGrl(const char* fichero, const char* nombre) { CargaLibreriaFondo(fichero, nombre); }

void EstadoMenuPrincipal::LoadGrlNombre(const char* fichero, const char* nombre, const char* paleta) {
    CargaLibreriaFondoDeImagen(fichero, nombre, paleta);
}

void EstadoMenuPrincipal::FreeGrl() {
    // In this mode Draw shows neither the animation nor the grey fill, so the screen lies on the
    // plain first fill.
    modoFondo = FONDO_SIN_RELLENO;
    LiberaFondo();
}

GEBitmap* EstadoMenuPrincipal::GetGrafico(const char* nombre) { return GraficoLibreriaFondo(nombre); }

// Hands out the requested network screen once. With PerfilRed pending, the first call returns
// pantallaJugadoresRed and clears the request, and the next call returns null.
PantallaMenu* EstadoMenuPrincipal::TomaPantallaRedPedida() {
    if (!g_GestorAplicacion) return nullptr;
    PartidaRed& red = g_GestorAplicacion->partidaRed;
    PantallaMenu* p = nullptr;
    if (red.PantallaPedida == PantallaRedPedida::PerfilRed)
        p = pantallaJugadoresRed;
    else if (red.PantallaPedida == PantallaRedPedida::MisionesRed)
        p = pantallaMisionesRed;
    else if (red.PantallaPedida == PantallaRedPedida::EsperaServidor)
        p = pantallaEsperaServidor;
    red.PantallaPedida = PantallaRedPedida::Ninguna;
    return p;
}

// Without a request it changes nothing and returns false, so the screen in view stays.
bool EstadoMenuPrincipal::MuestraPantallaRedPedida() {
    PantallaMenu* p = TomaPantallaRedPedida();
    if (!p) return false;
    // The network start comes after the menu opened on the intro: the intro is left unseen.
    vueltaIntro = false;
    SetVentana(p);
    return true;
}

// Picks the screen to open on each entry to the menu, shows it, and then loads the animated
// background again, because Desactiva freed it.
void EstadoMenuPrincipal::Activa() {
    // The menus' resolution is the options' display mode; the design area is centred in it.
    CambiaModoVideo(g_Opciones ? g_Opciones->GetAnchoMenu() : kAnchoDisenoMenu,
                    g_Opciones ? g_Opciones->GetAltoMenu() : kAltoDisenoMenu);
    PantallaMenu* siguiente = pantallaPrincipal;
    // The intro belongs to the program's start, the first start's calibration included: not when
    // the menu first comes after a mission entered from the command line.
    const bool trasCalibracion = g_GestorAplicacion && g_GestorAplicacion->TomaMenuTrasCalibracion();
    // Having a previous state means the program did not start in this menu. After a mission, for
    // example, the intro is dropped and the flags below decide; straight after the calibration it
    // is kept.
    if (vueltaIntro && !trasCalibracion && g_GestorAplicacion &&
        g_GestorAplicacion->GetNumEstadoAnterior() != ESTADO_NINGUNO)
        vueltaIntro = false;
    // The first raised flag wins. With vueltaOpciones and vueltaPartidas both set,
    // pantallaOpcionesJuego opens and the campaign screen does not. With none set,
    // pantallaPrincipal stays.
    if (vueltaIntro)
        siguiente = pantallaVideo;
    else if (vueltaTutorial)
        siguiente = pantallaTutorial;
    else if (vueltaOpciones)
        siguiente = pantallaOpcionesJuego;
    else if (vueltaTutoriales)
        siguiente = pantallaTutoriales;
    else if (vueltaPartidas)
        siguiente = pantallaCampana;
    // A network game started from the command line opens its own screen once.
    if (PantallaMenu* red = TomaPantallaRedPedida()) siguiente = red;
    SetVentana(siguiente);
    // Comes after the screen has opened, so a musicaPermitida changed during the opening is
    // respected.
    UpdateMusicaMenu();
    // The flags that lost are cleared too, so each one serves a single entry and the next plain
    // entry opens pantallaPrincipal.
    vueltaTutorial = vueltaTutoriales = vueltaOpciones = vueltaPartidas = vueltaIntro = false;
    // Frees the sprite of an earlier entry before the pointer is overwritten, or it would leak if
    // Activa came twice in a row.
    LiberaFondoAnimado();
    char nombre[260];
    std::snprintf(nombre, sizeof nombre, "%s%s", "DATA\\WOFIP\\", "tst.arlc");
    fondoAnimado = new (std::nothrow) GESpriteRLCA;
    // A non-zero result from Carga means failure. The sprite is then dropped, and Draw falls back
    // to the grey fill.
    if (fondoAnimado && fondoAnimado->Carga(nombre) != 0) LiberaFondoAnimado();
}

void EstadoMenuPrincipal::SetMusicaMenu(bool activa) {
    if (!activa) {
        if (canalMusica >= 0) StopMusica(canalMusica);
        canalMusica = -1;
        return;
    }
    // Does nothing if a channel is already playing, so changing screens or options does not
    // restart the tune.
    if (canalMusica >= 0 || !g_Opciones || !g_Opciones->musicaJuego) return;
    canalMusica = PlayMusica(kMusicaMenu, g_Opciones->volMusicaJuego, 0);
}

void EstadoMenuPrincipal::UpdateMusicaMenu() {
    // Two conditions must hold: the menu allows music at the moment and the player has it switched
    // on. If either fails, the music is stopped.
    SetMusicaMenu(musicaPermitida && g_Opciones && g_Opciones->musicaJuego);
}

void EstadoMenuPrincipal::SetVolumenMusicaB(float volumen) {
    if (canalMusica >= 0) SetVolumenMusica(canalMusica, volumen);
}

// Takes the whole menu down before the launch, so no screen or background is still in use when the
// mission takes over.
void EstadoMenuPrincipal::LanzaMisionMenu(bool previa) {
    SetMusicaMenu(false);
    LiberaFondoAnimado();
    CierraActual();
    LiberaFondo();
    actual = nullptr;
    if (gestor) gestor->SetRaiz(nullptr);
    // Wipes what an earlier network game left in the mode, so the mission starts as a
    // single-player one.
    if (g_ModoJuegoRed) g_ModoJuegoRed->Clear();
    if (g_SesionJuego) g_SesionJuego->LanzaMision(previa);
}

void EstadoMenuPrincipal::LanzaMisionRed(bool cargar) {
    SetMusicaMenu(false);
    LiberaFondoAnimado();
    CierraActual();
    LiberaFondo();
    actual = nullptr;
    if (gestor) gestor->SetRaiz(nullptr);
    // The counterpart of the Clear in LanzaMisionMenu: the mode is marked as network before the
    // load or the mission request goes out.
    if (g_ModoJuegoRed) g_ModoJuegoRed->RedActiva = true;
    if (!g_GestorAplicacion) return;
    // A saved game is loaded by the network runner; a new mission is requested from the
    // application by the folder and name the session holds.
    if (cargar)
        g_GestorAplicacion->partidaRed.CargaPartidaRed();
    else if (g_SesionJuego)
        g_GestorAplicacion->PideMisionRed(g_SesionJuego->GetDirMision(), g_SesionJuego->GetNombreMision());
}

bool EstadoMenuPrincipal::CargaSlot(int32_t hueco) {
    SetMusicaMenu(false);
    // The screen that stays keeps its library: its buttons draw from it.
    if (!g_SesionJuego || !g_SesionJuego->CargaPartidaSlot(hueco)) {
        UpdateMusicaMenu();
        return false;
    }
    // Reached only after a successful load, so a failed one leaves the screen, its background and
    // the animation as they were, with the music started again.
    LiberaFondoAnimado();
    LiberaFondo();
    CierraActual();
    actual = nullptr;
    if (gestor) gestor->SetRaiz(nullptr);
    return true;
}

// Follows the same order as CargaSlot: try the load first, take the menu down only when it
// succeeds.
bool EstadoMenuPrincipal::CargaRapidaMenu() {
    SetMusicaMenu(false);
    if (!g_SesionJuego || !g_SesionJuego->CargaRapida()) {
        UpdateMusicaMenu();
        return false;
    }
    LiberaFondoAnimado();
    LiberaFondo();
    CierraActual();
    actual = nullptr;
    if (gestor) gestor->SetRaiz(nullptr);
    return true;
}

// Also runs safely after a launch or a load has taken the menu down: the channel is -1, actual is
// null and the animated sprite is null, so those steps find nothing to do.
void EstadoMenuPrincipal::Desactiva() {
    SetMusicaMenu(false);
    CierraActual();
    LiberaFondo();
    actual = nullptr;
    if (gestor) gestor->SetRaiz(nullptr);
    LiberaFondoAnimado();
}

void EstadoMenuPrincipal::Update() {
    if (gestor) gestor->Update();
    // The animation moves on only while it is the background in use, so behind an image it stands
    // still and resumes from the same frame.
    if (modoFondo != FONDO_NINGUNO || !fondoAnimado) return;
    // Each layer at its own pace, back and forth.
    for (int32_t i = 0; i < fondoAnimado->GetNumEntradas(); i++) {
        GESpriteRLCS* e = fondoAnimado->GetEntrada(i);
        float posicion = 0.0f;
        int32_t modo = 0;
        e->GetFrame(posicion, modo);
        // Even layers advance 0.6 of a frame per Update and odd ones 0.5. From position 10, layer
        // 0 goes to 10.6 and layer 1 to 10.5, so the layers drift apart. The mode read above is
        // replaced by BUCLE_IDA_VUELTA each time.
        e->SetFrame(posicion + (i % 2 == 0 ? 0.6f : 0.5f), GESpriteRLCS::BUCLE_IDA_VUELTA);
    }
}

void EstadoMenuPrincipal::Draw(GEAreaDibujo& area) {
    // Covers the whole area first, because the backgrounds below fill just the centred design
    // rectangle and a larger mode leaves borders around it.
    area.FillRect({0, 0, area.ancho, area.alto}, 0, DIBUJO_NORMAL);
    int32_t ancho = 0, alto = 0, x = 0, y = 0;
    GetModoMenu(ancho, alto);
    // Half the mode minus half the design size, so a mode equal to the design size gives 0 for
    // both offsets.
    x = int32_t(uint32_t(ancho) / 2) - kAnchoDisenoMenu / 2;
    y = int32_t(uint32_t(alto) / 2) - kAltoDisenoMenu / 2;
    bool dibujado = false;
    if (modoFondo == FONDO_NINGUNO && fondoAnimado) {
        GEAreaDibujo menu;
        // The sprite is drawn at 0, 0 of a sub-area laid over the centred design rectangle, so its
        // layers need no offset of their own.
        menu.InitSubArea(area, {x, y, kAnchoDisenoMenu, kAltoDisenoMenu});
        fondoAnimado->Draw(menu, 0.0f, 0.0f);
        dibujado = true;
    }
    if (modoFondo == FONDO_IMAGEN && imagenFondo) {
        area.DrawBitmap(x, y, imagenFondo, 0, nullptr, DIBUJO_NORMAL, 32);
        dibujado = true;
    }
    // The grey stands in when the chosen background is missing: no animated sprite in
    // FONDO_NINGUNO, or no image in FONDO_IMAGEN. FONDO_SIN_RELLENO is left out on purpose of the
    // test and keeps the first fill.
    if (!dibujado && modoFondo != FONDO_SIN_RELLENO)
        area.FillRect({0, 0, area.ancho, area.alto}, area.GetColor(64, 64, 64), DIBUJO_NORMAL);
    if (gestor) gestor->Draw(area);
}

void EstadoMenuPrincipal::OnInput(const EventoInput& e) {
    // The key combination is used up here, so the open screen does not also take the Enter as a
    // choice.
    if (IsAltEnter(e)) {
        Servicio(g_GestorAplicacion).AlternaPantallaCompleta();
        return;
    }
    PasaAlArbol(e);
}
