// The cooperative network lobby.
#include "Menus/PantallaPartidaRed.h"

#include "Juego/Partida/EstadoPartida.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Menus/ListaMisiones.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Red/ColaMensajesRed.h"
#include "Red/ListaMisionesRed.h"
#include "Red/ModoJuegoRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_Deslizador.h"
#include "utils/ConfigFuentes.h"
#include "utils/OpcionesLinea.h"

#include <cstdio>
#include <new>

// Keeps one table, asignacion, that says which player id holds each character, and brings it into
// line on the machines by messages. A click on a face only sends a request; the host's OnMensaje
// changes the table and sends it whole, and SET_DATOS_PARTIDA overwrites the table, the difficulty
// and the saved-game flag where it arrives. Abre chooses the characters on show in visibles_ and
// orden_, which placing, drawing and the start check then follow. Empieza copies the table into
// g_ModoJuegoRed before the launch, so the table must have arrived before the start message.
const char* const PantallaPartidaRed::kCaras[kNumPersonajes] = {
    "Cara_Espia",       "Cara_Ravevur",  "Cara_Comando", "Cara_Francotirador", "Cara_Conductor",
    "Cara_Artificiero", "Cara_Lanchero", "Cara_Ratero",  "Cara_Tarvok",        "Cara_Tarvok"};

namespace {

constexpr uint16_t kColorChatLobby = 0xD677;

// The network mission of the session, or null.
const MisionRed* MisionLobbyRed(SesionRed* s) {
    // Null when there is no session or no list, so callers test a single pointer.
    return s && g_ListaMisionesRed ? g_ListaMisionesRed->GetMision(s->GetMisionSesion()) : nullptr;
}

} // namespace

void PantallaPartidaRed::Free() {
    if (!inicializada) return;
    // The host's buttons may be out of the tree: they are deleted here.
    MuestraBotonesServidor(true);
    // The character buttons go the other way: they leave the tree before the base Free, so that it
    // does not meet them as children, and are deleted here whether they were on show or not.
    QuitaPersonajes();
    for (V_BotonGrafico*& b : botonesPersonaje) {
        delete b;
        b = nullptr;
    }
    PantallaLobbyRed::Free();
    botonStart = botonQuickload = nullptr;
    deslizadorDificultad = nullptr;
}

int PantallaPartidaRed::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                             const GERectangulo* r) {
    int error = PantallaLobbyRed::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    for (V_BotonGrafico** b : {&botonStart, &botonQuickload}) {
        *b = CreaBotonGrafico();
        if (!*b) return 1;
    }
    if (editChat.Init(FuenteChat, 59, 403, 60, 560, " ", kColorChatLobby,
                      g_ConfigFuentes && g_ConfigFuentes->idiomaOriental) != 0)
        return 1;
    deslizadorDificultad = new (std::nothrow) V_Deslizador;
    if (!deslizadorDificultad) return 1;
    deslizadorDificultad->Init(116, 30, 6, 20, 30, 15);
    deslizadorDificultad->SetRango(0, 2, 0);
    uint32_t textos[3];
    for (unsigned d = 0; d < 3; ++d) textos[d] = uint32_t(GetIdTextoDificultad(d));
    deslizadorDificultad->SetTextos(textos, 3, Fuente12Color, 0xFFFF);
    AddHija(deslizadorDificultad);
    // The character buttons join the tree only while their character is in the mission.
    for (V_BotonGrafico*& b : botonesPersonaje) {
        b = new (std::nothrow) V_BotonGrafico;
        if (!b) return 1;
        b->Init(false, false);
    }
    return 0;
}

// Tests membership first, so repeated calls neither add a button twice nor remove one that is out.
// A hidden button stays alive, held only by its pointer, until it is shown again.
void PantallaPartidaRed::MuestraBotonesServidor(bool mostrar) {
    for (V_BotonGrafico* b : {botonStart, botonQuickload}) {
        if (!b) continue;
        const bool esHija = IsHija(b);
        if (mostrar && !esHija) AddHija(b);
        if (!mostrar && esHija) RemoveHija(b);
    }
}

// Takes the faces out of the tree without deleting them, ready for the next Abre. orden_ keeps its
// old entries, which no longer count once numVisibles_ is 0.
void PantallaPartidaRed::QuitaPersonajes() {
    for (int32_t i = 0; i < kNumPersonajes; ++i) {
        if (botonesPersonaje[i] && IsHija(botonesPersonaje[i])) RemoveHija(botonesPersonaje[i]);
        visibles_[i] = false;
    }
    numVisibles_ = 0;
}

bool PantallaPartidaRed::IsPersonajeVisible(int32_t i) const { return i >= 0 && i < kNumPersonajes && visibles_[i]; }

void PantallaPartidaRed::Abre() {
    PantallaLobbyRed::Abre();
    const bool servidor = IsServidor();
    deslizadorDificultad->SetValor(Perfiles::GetDificultadActual());
    // Only the host can move the slider; the other machines see it change through
    // SET_DATOS_PARTIDA.
    deslizadorDificultad->activo = servidor;
    MuestraBotonesServidor(servidor);
    // The screen object outlives a session, so the choices of an earlier one are dropped here.
    for (int32_t& a : asignacion) a = -1;
    partidaGuardadaComun = false;
    CargaLibreria(kLibreria, kFondo);
    botonStart->SetGrafico(BuscaGrafico("start"));
    botonQuickload->SetGrafico(BuscaGrafico("quickload"));
    deslizadorDificultad->imagenPulgar = BuscaGrafico("BotonBarra");
    for (int32_t i = 0; i < kNumPersonajes; ++i) botonesPersonaje[i]->SetGrafico(BuscaGrafico(kCaras[i]));
    // Only the mission's characters are shown, in its list's order.
    QuitaPersonajes();
    const MisionRed* m = MisionLobbyRed(GetSesion());
    ListaMisiones* campana = GetListaCampana();
    // The campaign list supplies the allies and is searched by campaign and directory. With no
    // mission or no list the index is -1 and no character is shown.
    const int32_t indice = m && campana ? campana->FindMision(m->Campana.c_str(), m->Dir.c_str()) : -1;
    if (const EntradaMision* e = indice >= 0 ? campana->GetMision(indice) : nullptr) {
        for (const std::string& nombre : e->aliados) {
            const int32_t i = GetIndicePersonajeRed(nombre.c_str());
            // Unknown names and repeats are skipped, so orden_ cannot run past its ten places.
            // Allies with indices 3, 0, 3 leave orden_ starting 3, 0 and numVisibles_ at 2.
            if (i < 0 || visibles_[i]) continue;
            visibles_[i] = true;
            orden_[numVisibles_++] = i;
            AddHija(botonesPersonaje[i]);
        }
    }
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    // This must follow the choice of characters, since SetRect ends in ColocaPersonajes, which
    // places only those counted in numVisibles_.
    SetRect(r);
    PartidaRed* p = GetPartida();
    if (cola) {
        // The id is sent even without a profile or with unset keys; the missing fields then go as
        // empty text.
        const Perfil* perfil = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
        cola->EnviaServidor(MensajeRed::IdGuardado(perfil && perfil->claveRed ? *perfil->claveRed : "",
                                                   perfil && perfil->misionRed ? *perfil->misionRed : ""));
    }
    if (p) p->ActualizaJugadores();
}

void PantallaPartidaRed::Cierra() {
    PantallaLobbyRed::Cierra();
    // Abre looks the pictures up again, so no button or slider keeps a pointer to one while the
    // screen is closed.
    if (botonStart) botonStart->SetGrafico(nullptr);
    if (botonQuickload) botonQuickload->SetGrafico(nullptr);
    if (deslizadorDificultad) deslizadorDificultad->imagenPulgar = nullptr;
    for (V_BotonGrafico* b : botonesPersonaje)
        if (b) b->SetGrafico(nullptr);
    QuitaPersonajes();
}

void PantallaPartidaRed::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonStart) botonStart->SetPos(offsetX + 224, offsetY + 412);
    if (botonQuickload) botonQuickload->SetPos(offsetX + 471, offsetY + 414);
    if (deslizadorDificultad) deslizadorDificultad->SetPos(offsetX + 491, offsetY + 227);
    // The chat edit is not placed through SetPos like the children: its position is written
    // directly, and Draw paints it explicitly.
    editChat.x = offsetX + 59;
    editChat.y = offsetY + 403;
    ColocaPersonajes();
}

void PantallaPartidaRed::ColocaPersonajes() {
    // Eight in a row, each later one on a row of its own below.
    int32_t y = 137;
    for (int32_t n = 0; n < numVisibles_; ++n) {
        // The eighth face (n = 7) lands at x 588, y 137; the ninth at x 49, y 232; the tenth at x
        // 49, y 327, because y keeps growing.
        int32_t x = 49 + 77 * n;
        if (n >= 8) {
            y += 95;
            x = 49;
        }
        botonesPersonaje[orden_[n]]->SetPos(offsetX + x, offsetY + y);
    }
}

void PantallaPartidaRed::Draw(GEAreaDibujo& area) {
    PartidaRed* p = GetPartida();
    GEFuente* chat = FuenteChat;
    if (p && chat) {
        const int32_t h = chat->altoLinea;
        const bool doble = chat->dobleByte;
        for (int32_t i = 0; i < p->NumLineasChat && i < kMaxLineasChat; ++i) {
            // The block moves up by one line height for each line beyond three. With a height of
            // 20 and single-byte text, three lines stand at 355, 375 and 395; a fourth shifts the
            // first to 335 and leaves the last at 395.
            const int32_t y = h + 335 - (p->NumLineasChat - 3) * h + (doble ? 30 + 13 * i : 20 * i);
            if (i < p->NumChat)
                area.DrawTexto(*chat, offsetX + 59, offsetY + y, kColorChatLobby, p->LineasChat[i].Texto.c_str(),
                               DIBUJO_NORMAL);
        }
    }
    editChat.Draw(area);
    if (p && chat) {
        const int32_t h = chat->altoLinea;
        for (int32_t i = 0; i < p->GetNumJugadores(); ++i) {
            const JugadorRed& j = *p->GetJugador(i);
            // Two columns of four: player index 5 goes to x 280 in the second row, at y 251 before
            // the line height is added.
            const int32_t x = offsetX + (i < 4 ? 80 : 280), y = offsetY + 231 + 20 * (i % 4);
            area.DrawTexto(*chat, x, y + h, 0xFFFF, j.Nombre.c_str(), DIBUJO_NORMAL);
            // A negative colour means none has been given yet, so the name stands without its
            // square.
            if (j.Color >= 0)
                area.FillRect({x - 21, offsetY + 232 + 20 * (i % 4), 16, 16}, GetColorJugador(j.Color), DIBUJO_NORMAL);
        }
    }
    for (int32_t i = 0; p && i < kNumPersonajes; ++i) {
        // A free character's -1 turns into 4294967295 in the cast, so no player may have that id.
        // The lookup then finds nobody and no frame is drawn.
        const JugadorRed* j = visibles_[i] ? p->FindJugador(static_cast<uint32_t>(asignacion[i])) : nullptr;
        if (!j || j->Color < 0) continue;
        const GERectangulo& b = botonesPersonaje[i]->rect;
        area.DrawRect({b.x - 3, b.y - 3, b.ancho + 6, b.alto + 6}, GetColorJugador(j->Color), DIBUJO_NORMAL);
    }
    // The children are painted after the chat, names and frames, and the short status goes over
    // them all.
    PantallaLobbyRed::Draw(area);
    if (p) p->DrawEstadoCorto(area);
}

void PantallaPartidaRed::EnviaDatosPartida() {
    if (PartidaRed* p = GetPartida()) p->EnviaDatosPartida(false, deslizadorDificultad->valor, asignacion);
}

void PantallaPartidaRed::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    PartidaRed* p = GetPartida();
    if (hija == botonStart && codigo == NOTIF_BOTON_ACTIVADO) {
        // When CierraAviso reports true, the press is spent on the notice and starts nothing.
        if (CierraAviso()) return;
        if (CompruebaReparto() && p) p->EmpiezaPartida(false);
    } else if (hija == botonQuickload && codigo == NOTIF_BOTON_ACTIVADO) {
        if (CierraAviso()) return;
        // The common save is tested before the share-out, so its notice wins when both conditions
        // fail.
        if (!partidaGuardadaComun)
            MuestraAviso("NQLO", botonQuickload);
        else if (CompruebaReparto() && p)
            p->EmpiezaPartida(true);
    } else if (hija == deslizadorDificultad && codigo == NOTIF_SLIDER_H_MUEVE) {
        EnviaDatosPartida();
    } else if (codigo == NOTIF_BOTON_ACTIVADO || codigo == NOTIF_BOTON_DCHO) {
        // Either button on a face only sends the request. asignacion is left alone here and
        // changes when the host's answer arrives, so the machines do not drift apart.
        for (int32_t i = 0; i < kNumPersonajes; ++i)
            if (hija == botonesPersonaje[i] && p) p->EnviaAliadoEscogido(i);
    }
}

// Works on the counts and the table left by the last SET_DATOS_PARTIDA. Players are checked before
// characters, and hidden characters are passed over, since nobody can pick them.
bool PantallaPartidaRed::CompruebaReparto() {
    PartidaRed* p = GetPartida();
    for (int32_t i = 0; p && i < p->GetNumJugadores(); ++i)
        if (p->GetJugador(i)->PersonajesAsignados == 0) {
            MuestraAviso("AJSC", botonStart);
            return false;
        }
    for (int32_t i = 0; i < kNumPersonajes; ++i)
        if (visibles_[i] && asignacion[i] == -1) {
            MuestraAviso("NTAE", botonStart);
            return false;
        }
    return true;
}

// Sends the whole lobby state rather than the changes, so a machine that has just reported in
// needs nothing from earlier messages.
void PantallaPartidaRed::ReenviaDatos() {
    PartidaRed* p = GetPartida();
    if (!p) return;
    p->EnviaDatosCheats(0);
    EnviaDatosPartida();
    for (const JugadorRed& j : p->Jugadores) p->EnviaColorJugador(j.Id, j.Color);
}

void PantallaPartidaRed::OnMensaje(const MensajeRed& m) {
    PartidaRed* p = GetPartida();
    if (!p) return;
    switch (m.GetTipo()) {
        case CHAT: p->OnChat(m); break;
        case SET_ALIADO_ESCOGIDO: {
            // The queue lets only sound indices through; checked again before use.
            const int32_t i = m.LeeEntero(CamposMensajeRed::kIndicePersonaje);
            // Only the host edits the table; the others wait for the SET_DATOS_PARTIDA that
            // follows.
            if (!IsServidor() || i < 0 || i >= kNumPersonajes) break;
            // A pick works as a toggle, and the latest player wins. If player 7 picks a free
            // character the entry becomes 7; a second pick by 7 returns it to -1, while a pick by
            // player 9 hands it over to 9.
            asignacion[i] = asignacion[i] == static_cast<int32_t>(m.De) ? -1 : static_cast<int32_t>(m.De);
            EnviaDatosPartida();
            break;
        }
        case SET_COLOR_JUGADOR: p->OnColorJugador(m); break;
        case SET_DATOS_PARTIDA:
            // The counts are rebuilt from the table that follows; without the reset they would
            // grow with every message and CompruebaReparto would pass players who hold nobody.
            for (JugadorRed& j : p->Jugadores) j.PersonajesAsignados = 0;
            for (int32_t i = 0; i < kNumPersonajes; ++i) {
                // The entries are four bytes apart, so character 3 is read 12 bytes after
                // kAsignacion.
                asignacion[i] = m.LeeEntero(CamposMensajeRed::kAsignacion + 4 * static_cast<size_t>(i));
                if (JugadorRed* j = p->FindJugador(static_cast<uint32_t>(asignacion[i]))) j->PersonajesAsignados++;
            }
            partidaGuardadaComun = m.LeeByte(CamposMensajeRed::kCoincideGuardada) != 0;
            p->PartidaGuardadaComun = partidaGuardadaComun;
            deslizadorDificultad->SetValor(m.LeeEntero(CamposMensajeRed::kDificultad));
            break;
        case EMPEZAR_PARTIDA: Empieza(m.LeeByte(CamposMensajeRed::kCargar) != 0); break;
        case SET_DATOS_CHEATS: p->OnDatosCheats(m); break;
        case SEND_ID_QUICKSAVE:
            if (!IsServidor()) break;
            // The player's id is recorded first, so that the refresh and the data sent afterwards
            // already take it into account.
            p->OnIdPartidaJugador(m);
            p->ActualizaJugadores();
            ReenviaDatos();
            break;
        default: break;
    }
}

std::string PantallaPartidaRed::GetLineaChat() {
    // When the local player is not found the line still goes out, with nothing before the colon.
    const JugadorSesion* yo = cola ? cola->GetJugador(cola->FindJugador(cola->GetIdLocal())) : nullptr;
    return std::string(yo ? yo->Nombre : "") + ": " + editChat.GetTexto();
}

void PantallaPartidaRed::Sale() {
    const PartidaRed* p = GetPartida();
    // A game begun from the command line has no session list to return to, so leaving the lobby
    // asks to quit the application.
    if (p && p->DesdeLineaOrdenes) {
        ::PideSalir();
        return;
    }
    VuelveSesiones();
}

void PantallaPartidaRed::Empieza(bool cargar) {
    // Mission, control table and difficulty are all set before LanzaMisionRed, the last step.
    if (const MisionRed* m = MisionLobbyRed(GetSesion()); m && g_SesionJuego)
        g_SesionJuego->SetMision(m->Dir.c_str(), m->Mis.c_str());
    if (g_ModoJuegoRed) {
        g_ModoJuegoRed->ControlPorPersonaje = true;
        g_ModoJuegoRed->BandoLocal = 0;
        g_ModoJuegoRed->ResaltaAliados = false;
        g_ModoJuegoRed->Versus = false;
        // Characters without a player keep their -1 here.
        for (int32_t i = 0; i < kNumPersonajes; ++i) g_ModoJuegoRed->Controladores[i] = asignacion[i];
    }
    // On machines other than the host this is the value last received in SET_DATOS_PARTIDA.
    SetDificultad(deslizadorDificultad->valor);
    abierta = false;
    if (EstadoMenuPrincipal* menu = GetMenu()) menu->LanzaMisionRed(cargar);
}
