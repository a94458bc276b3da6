// The options hub.
#include "Menus/PantallaOpciones.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <new>

// Runs the options hub and lends the other options screens their way back and their library
// loading. Init creates the buttons, Abre gives them images and positions, and Cierra takes the
// images away again. A button press arrives in OnNotificaHija, which picks the next screen, while
// the resolution arrows are plain hot boxes tested in OnMouse. tipoDueno decides which class dueno
// is cast to, here and in the methods below, so the two must match.
void VuelveAOpciones(PantallaMenu& p) {
    if (!p.dueno) return;
    if (p.tipoDueno == DUENO_MENU_PRINCIPAL)
        p.MuestraPantalla(static_cast<EstadoMenuPrincipal*>(p.dueno)->pantallaOpciones);
    else if (p.tipoDueno == DUENO_MENU_JUEGO)
        p.MuestraPantalla(static_cast<EstadoMenuJuego*>(p.dueno)->pantallaOpciones);
    else if (g_GestorAplicacion)
        g_GestorAplicacion->PideVolverJuego();
}

void CargaLibreriaOpciones(PantallaMenu& p, const char* fichero, const char* fondo) {
    if (p.dueno) p.CargaLibreria(fichero, fondo);
}

const char* PantallaOpciones::GetNombreResolucion(int32_t indice) {
    static const char* const kNombres[3] = {"R640", "R800", "R024"};
    return indice >= 0 && indice < 3 ? kNombres[indice] : nullptr;
}

// Only forgets the button pointers after the base has been freed; it deletes nothing itself.
void PantallaOpciones::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    botonVideo = botonControles = botonSonido = botonJuego = nullptr;
}

int PantallaOpciones::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                           const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    const bool controles = tipoDueno == DUENO_MENU_PRINCIPAL && dueno;
    for (V_BotonGrafico** b : {&botonVideo, &botonControles, &botonSonido, &botonJuego}) {
        // The list holds the addresses of the fields, so this compares which field it is, not
        // which button. Outside the main menu botonControles stays null, and the methods below
        // test for that.
        if (b == &botonControles && !controles) continue;
        *b = CreaBotonGrafico();
        if (!*b) return 1;
        // The video button is left out of the tab order, so the up and down keys do not stop on
        // it.
        if (b != &botonVideo) AddNavegable(*b);
    }
    return 0;
}

void PantallaOpciones::Abre() {
    if (dueno) {
        // The library has to be loaded before the BuscaGrafico calls that look up the button
        // images. The buttons must already exist, so Init has to have succeeded.
        CargaLibreria(kLibreria, tipoDueno == DUENO_MENU_PRINCIPAL ? kFondo : kFondoJuego);
        botonVideo->SetGrafico(BuscaGrafico("video"));
        if (botonControles) botonControles->SetGrafico(BuscaGrafico("CONTROLS"));
        botonSonido->SetGrafico(BuscaGrafico("SOUNDO"));
        botonJuego->SetGrafico(BuscaGrafico("GAMEO"));
    }
    // Read again at each opening, so the name drawn follows the stored option; without options it
    // falls back to index 0.
    modoVideo = g_Opciones ? g_Opciones->modoVideo : 0;
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    EnfocaActual();
}

// The buttons themselves stay for the next Abre; only their images and the focus are dropped.
void PantallaOpciones::Cierra() {
    for (V_BotonGrafico* b : {botonVideo, botonControles, botonSonido, botonJuego})
        if (b) b->SetGrafico(nullptr);
    SetEnfocada(nullptr);
}

void PantallaOpciones::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    // The video button is never placed: it has no size and draws nothing.
    const bool principal = botonControles != nullptr;
    if (botonControles) botonControles->SetPos(offsetX + 118, offsetY + 170);
    // Without the controls button, the sound and game buttons both sit 66 higher: 228 becomes 162
    // and 288 becomes 222.
    if (botonSonido) botonSonido->SetPos(offsetX + 118, offsetY + (principal ? 228 : 162));
    if (botonJuego) botonJuego->SetPos(offsetX + 118, offsetY + (principal ? 288 : 222));
}

void PantallaOpciones::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    const char* id = GetNombreResolucion(modoVideo);
    // An index outside 0-2 has no name, so nothing is drawn for it.
    if (!id || !Fuente12Color) return;
    const char* texto = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(id) : id;
    if (!texto) return;
    // Centres the name in a space 217 wide and 22 high. A text of 100 by 12 gives mitadX 58 and
    // mitadY 5, so with a BFT font it is drawn at x 269, y 146 from the offsets. A text too large
    // for the space gets a margin of 0 instead of a negative one.
    int32_t mitadX = (217 - Fuente12Color->GetAnchoTexto(texto)) / 2;
    int32_t mitadY = (22 - Fuente12Color->GetAltoTexto(texto)) / 2;
    if (mitadX < 0) mitadX = 0;
    if (mitadY < 0) mitadY = 0;
    const int32_t y = dynamic_cast<const GEFuenteBFT*>(Fuente12Color) ? 151 : 145;
    area.DrawTexto(*Fuente12Color, offsetX + 211 + mitadX, offsetY + y - mitadY, 0xFFFF, texto, DIBUJO_NORMAL);
}

// Takes 0, 1 or 2, since the value indexes the two size tables unchecked; OnMouse passes no other.
// An arrow pressed at its end of the range asks for the current mode and stops at the first test.
// The option is stored even when there is no application manager to notify.
void PantallaOpciones::CambiaModo(int32_t nuevo) {
    if (nuevo == modoVideo) return;
    modoVideo = nuevo;
    if (g_Opciones) g_Opciones->SetModoVideo(nuevo);
    if (!g_GestorAplicacion) return;
    static const int32_t kAnchos[3] = {640, 800, 1024};
    static const int32_t kAltos[3] = {480, 600, 768};
    GEModoVideo modo;
    modo.ancho = kAnchos[nuevo];
    modo.alto = kAltos[nuevo];
    modo.bits = 16;
    g_GestorAplicacion->NotificaModoVideo(modo);
}

// Under an owner that is neither of the two menus there is no screen to show, so the manager is
// asked to return to the game.
void PantallaOpciones::Vuelve() {
    if (!dueno) return;
    if (tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->GetPantallaPrincipal());
    else if (tipoDueno == DUENO_MENU_JUEGO)
        MuestraPantalla(static_cast<EstadoMenuJuego*>(dueno)->pantallaInGame);
    else if (g_GestorAplicacion)
        g_GestorAplicacion->PideVolverJuego();
}

void PantallaOpciones::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija || codigo != NOTIF_BOTON_ACTIVADO || !dueno) return;
    PantallaMenu* destino = nullptr;
    if (tipoDueno == DUENO_MENU_PRINCIPAL) {
        auto* e = static_cast<EstadoMenuPrincipal*>(dueno);
        destino = hija == botonVideo       ? e->pantallaOpcionesVideo
                  : hija == botonControles ? e->configuracionTeclas
                  : hija == botonSonido    ? e->pantallaOpcionesSonido
                  : hija == botonJuego     ? e->pantallaOpcionesJuego
                                           : nullptr;
    } else if (tipoDueno == DUENO_MENU_JUEGO) {
        auto* e = static_cast<EstadoMenuJuego*>(dueno);
        destino = hija == botonVideo    ? e->pantallaOpcionesVideo
                  : hija == botonSonido ? e->pantallaOpcionesSonido
                  : hija == botonJuego  ? e->pantallaOpcionesJuego
                                        : nullptr;
    }
    // An unknown child or another type of owner leaves destino null, and the hub stays open.
    if (destino) MuestraPantalla(destino);
}

void PantallaOpciones::OnMouse(int32_t contexto, const EventoInput& e) {
    // The arrows step the resolution; the rest acts as in every menu.
    if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_IZQ_DOBLE) {
        // Taking off the offsets gives design coordinates, the ones the hot boxes use. With
        // offsetX 80, a press at 275 becomes x 195, inside the left arrow's 192-211. A double
        // click counts as a press too, so quick clicks are not lost.
        const int32_t x = e.a - offsetX, y = e.b - offsetY;
        const bool enY = y >= kYFlecha && y < kYFlecha + kAltoFlecha;
        if (enY && x >= kXFlechaIzquierda && x < kXFlechaIzquierda + kAnchoFlecha)
            CambiaModo(modoVideo == 2 ? 1 : 0);
        else if (enY && x >= kXFlechaDerecha && x < kXFlechaDerecha + kAnchoFlecha)
            CambiaModo(modoVideo == 0 ? 1 : 2);
    }
    // Reached for arrow presses as well, so the base handles each event whether or not the mode
    // changed.
    PantallaNavegable::OnMouse(contexto, e);
}
