// The versus network lobby.
#include "Menus/PantallaVersus.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Menus/PantallaJugadores.h"
#include "Menus/SesionJuego.h"
#include "Red/ColaMensajesRed.h"
#include "Red/ListaMisionesRed.h"
#include "Red/ModoJuegoRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Ventanas/V_BotonTexto.h"
#include "utils/ConfigFuentes.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <new>

namespace {

// Returns an empty string when the table or the text is missing, so the result can go straight to
// the buttons and the drawing calls.
const char* TextoVersus(const char* id) {
    const char* t = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(id) : nullptr;
    return t ? t : "";
}

} // namespace

// The button pointers are cleared after the base class has run, so that none is left pointing at a
// released button. The guard makes a second call do nothing.
void PantallaVersus::Free() {
    if (!inicializada) return;
    PantallaLobbyRed::Free();
    botonEmpezar = botonBando0 = botonBando1 = nullptr;
    botonOpcion = nullptr;
}

int PantallaVersus::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                         const GERectangulo* r) {
    int error = PantallaLobbyRed::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    GEFuente* fuente = GetFuenteListaMenu();
    // Each row pairs the address of a member pointer with its text id, so the loop below both
    // creates the button and stores it in the right member.
    const struct {
        V_BotonTexto** boton;
        const char* texto;
    } botones[] = {{&botonEmpezar, "EMPE"}, {&botonBando0, "RALI"}, {&botonBando1, "RALE"}};
    for (const auto& b : botones) {
        *b.boton = new (std::nothrow) V_BotonTexto;
        // Stops at the first failed allocation. The buttons already made have been added as
        // children, and the members not reached stay null.
        if (!*b.boton) return 1;
        (*b.boton)->Init(fuente, kColorMenuNormal, kColorMenuResaltado, TextoVersus(b.texto), -1, nullptr);
        AddHija(*b.boton);
    }
    botonOpcion = new (std::nothrow) V_BotonTextoColor;
    if (!botonOpcion) return 1;
    botonOpcion->Init(fuente, kColorMenuNormal, kColorMenuResaltado, TextoVersus("ALOM"), false, -1, nullptr);
    AddHija(botonOpcion);
    // The chat field is not added as a child, so this class has to place and draw it itself. Its
    // result becomes the result of Init.
    return editChat.Init(fuente, 10, 450, 60, 300, " ", 0xFFFF, g_ConfigFuentes && g_ConfigFuentes->idiomaOriental);
}

// Relies on a successful Init, as the buttons are used without a check. Only the host gets the
// start and option buttons active; the side buttons are left as they are for everyone.
void PantallaVersus::Abre() {
    PantallaLobbyRed::Abre();
    const bool servidor = IsServidor();
    botonEmpezar->activo = servidor;
    botonOpcion->activo = servidor;
    // opcionVersus holds the agreed value, and the button's mark is set from it again on each
    // opening.
    botonOpcion->marcado = opcionVersus;
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    if (PartidaRed* p = GetPartida()) p->ActualizaJugadores();
    CargaLibreria(kLibreria, kFondo);
}

// The button of side 1 sits above that of side 0. editChat gets its x and y directly, and Draw
// puts its frame at the same point, so the two places must be changed together.
void PantallaVersus::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonEmpezar) botonEmpezar->SetPosCentro(offsetX + 307, offsetY + 406);
    if (botonBando1) botonBando1->SetPosCentro(offsetX + 567, offsetY + 143);
    if (botonBando0) botonBando0->SetPosCentro(offsetX + 567, offsetY + 171);
    if (botonOpcion) botonOpcion->SetPosCentro(offsetX + 307, offsetY + 450);
    editChat.x = offsetX + 10;
    editChat.y = offsetY + 450;
}

// Without a font the lobby's own texts are left out, but the base class and the short status are
// still drawn. Either may come without a session, a host or a game, so each pointer is checked.
void PantallaVersus::Draw(GEAreaDibujo& area) {
    PartidaRed* p = GetPartida();
    GEFuente* fuente = GetFuenteListaMenu();
    if (fuente) {
        // Texts are placed one line height below the y of the row or frame they belong to, while
        // rectangles use that y itself.
        const int32_t h = fuente->altoLinea;
        const SesionRed* s = GetSesion();
        const JugadorSesion* servidor = cola ? cola->FindServidor() : nullptr;
        char texto[200];
        std::snprintf(texto, sizeof texto, "\t999SESION: %s  SERVER: %s", s ? s->GetSesionActual().Nombre.c_str() : "",
                      servidor ? servidor->Nombre : "");
        area.DrawTexto(*fuente, offsetX, offsetY + h, 0xFFFF, texto, DIBUJO_NORMAL);
        // Stops at the smallest of the three limits, so no entry beyond the stored lines is read.
        // Lines are 20 pixels apart: the fourth, i = 3, goes at 380 + 60 + h.
        for (int32_t i = 0; p && i < p->NumLineasChat && i < p->NumChat && i < kMaxLineasChat; ++i)
            area.DrawTexto(*fuente, offsetX + 100, offsetY + 380 + 20 * i + h, p->LineasChat[i].Color,
                           p->LineasChat[i].Texto.c_str(), DIBUJO_NORMAL);
        editChat.Draw(area);
        area.DrawRect({offsetX + 10, offsetY + 450, 300, h}, 0xFFFF, DIBUJO_NORMAL);
        for (int32_t i = 0; p && i < p->GetNumJugadores(); ++i) {
            const JugadorRed& j = *p->GetJugador(i);
            // Rows are 20 pixels apart as well: the third player, i = 2, is at 151 + 40 = 191
            // below offsetY.
            const int32_t y = offsetY + 151 + 20 * i;
            area.DrawTexto(*fuente, offsetX + 74, y + h, 0, j.Nombre.c_str(), DIBUJO_NORMAL);
            // A negative colour means that there is none to show, so the square is left out.
            if (j.Color >= 0) area.FillRect({offsetX + 53, y, 16, 16}, GetColorJugador(j.Color), DIBUJO_NORMAL);
            const bool bando1 = j.Bando != 0;
            // Side 1 is written in red and side 0 in green, both as 16-bit 5-6-5 colours.
            area.DrawTexto(*fuente, offsetX + 253, y + h, bando1 ? 0xF800 : 0x07E0,
                           TextoVersus(bando1 ? "BALE" : "BALI"), DIBUJO_NORMAL);
        }
    }
    PantallaLobbyRed::Draw(area);
    if (p) p->DrawEstadoCorto(area);
}

// The buttons only send messages and change no player or option here. The new side or option takes
// effect when the message for it reaches OnMensaje.
void PantallaVersus::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    PartidaRed* p = GetPartida();
    if (!hija || !p || codigo != NOTIF_BOTON_ACTIVADO) return;
    if (hija == botonEmpezar) p->EmpiezaPartida(false);
    if (hija == botonBando0) p->EnviaDatosJugador(0);
    if (hija == botonBando1) p->EnviaDatosJugador(1);
    if (hija == botonOpcion) p->EnviaDatosPartida(botonOpcion->marcado, 0, nullptr);
}

// Sends the whole lobby state again: cheats, the option, then each player's side and colour. The
// sides go out in confirmed form, so OnMensaje applies them at once without asking the host.
void PantallaVersus::ReenviaDatos() {
    PartidaRed* p = GetPartida();
    if (!p) return;
    p->EnviaDatosCheats(0);
    p->EnviaDatosPartida(opcionVersus, 0, nullptr);
    for (const JugadorRed& j : p->Jugadores) {
        p->EnviaDatosJugadorConfirmado(j.Id, j.Bando);
        p->EnviaColorJugador(j.Id, j.Color);
    }
}

// Sides change in two steps. A player asking for side 1 sends an unconfirmed message; the host
// alone answers it with a confirmed one carrying the same id and side; on receiving that, a
// machine stores the side. Other machines ignore the unconfirmed request, so the host decides the
// order of changes.
void PantallaVersus::OnMensaje(const MensajeRed& m) {
    PartidaRed* p = GetPartida();
    if (!p) return;
    switch (m.GetTipo()) {
        case CHAT: p->OnChat(m); break;
        case SET_DATOS_JUGADOR: {
            // The value comes from the network and is later used as the side of the game, so it is
            // checked before it is stored or confirmed.
            const int32_t bando = m.LeeEntero(CamposMensajeRed::kValorJugador);
            // Only the two sides exist.
            if (bando != 0 && bando != 1) break;
            const uint32_t id = static_cast<uint32_t>(m.LeeEntero(CamposMensajeRed::kIdJugador));
            if (m.IsConfirmado()) {
                // An id that matches no player is ignored.
                if (JugadorRed* j = p->FindJugador(id)) j->Bando = bando;
            } else if (IsServidor()) {
                p->EnviaDatosJugadorConfirmado(id, bando);
            }
            break;
        }
        case SET_COLOR_JUGADOR: p->OnColorJugador(m); break;
        case SET_DATOS_PARTIDA:
            // The option and the button's mark are updated together, so a guest's inactive button
            // shows the host's choice too.
            opcionVersus = m.LeeByte(CamposMensajeRed::kVersus) != 0;
            if (botonOpcion) botonOpcion->marcado = opcionVersus;
            break;
        case EMPEZAR_PARTIDA: Empieza(); break;
        case SET_DATOS_CHEATS: p->OnDatosCheats(m); break;
        default: break;
    }
}

std::string PantallaVersus::GetLineaChat() { return editChat.GetTexto(); }

// Runs on receiving EMPEZAR_PARTIDA, not on the button press. The mission and the network mode are
// set before the launch, which comes last.
void PantallaVersus::Empieza() {
    PartidaRed* p = GetPartida();
    const SesionRed* s = GetSesion();
    // m stays null without a session, a mission list or a matching mission, and then the mission
    // already set is kept.
    const MisionRed* m = s && g_ListaMisionesRed ? g_ListaMisionesRed->GetMision(s->GetMisionSesion()) : nullptr;
    if (m && g_SesionJuego) g_SesionJuego->SetMision(m->Dir.c_str(), m->Mis.c_str());
    const JugadorRed* yo = p && cola ? p->FindJugador(cola->GetIdLocal()) : nullptr;
    // Side 0 is taken when the local player cannot be found.
    const int32_t bando = yo ? yo->Bando : 0;
    if (g_ModoJuegoRed) {
        g_ModoJuegoRed->ControlPorPersonaje = true;
        g_ModoJuegoRed->BandoLocal = bando;
        // True only for side 1 with the option off: side 1 with the option on gives false, and
        // side 0 gives false either way.
        g_ModoJuegoRed->ResaltaAliados = bando == 1 && !opcionVersus;
        g_ModoJuegoRed->Versus = true;
    }
    abierta = false;
    if (EstadoMenuPrincipal* menu = GetMenu()) menu->LanzaMisionRed(false);
}
