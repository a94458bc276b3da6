// The session's message queue and player list.
#include "Red/ColaMensajesRed.h"

#include <algorithm>
#include <cstdio>

// Stands between the session and the game: arriving messages are checked, copied and held until
// taken, and outgoing ones are passed to the session. Local copies skip the checks, and
// synchronization messages set a player's mark instead of waiting in the queue. The session is
// borrowed, so it must outlive its use here. Init drops what an earlier session left and must
// clear Cerrada before it asks for the players, because a closed queue ignores that request.
int ColaMensajesRed::Init(EnlaceSesionRed* sesion) {
    Libera();
    Inicializada = true;
    LobbyAbierto = true;
    TodosSincronizados = true;
    Cerrada = false;
    JugadoresCambiados = false;
    Sesion = sesion;
    ActualizaJugadores();
    return 0;
}

// The session gets no size limit, so it must write at most kMaxJugadoresSesion entries. Without an
// open session the last list stays.
void ColaMensajesRed::ActualizaJugadores() {
    if (Cerrada || !Sesion) return;
    NumJugadores = Sesion->EnumeraJugadores(Jugadores);
}

void ColaMensajesRed::Libera() {
    Recibidos.clear();
    Inicializada = false;
}

void ColaMensajesRed::RecalculaSincronizados() {
    TodosSincronizados = true;
    for (int32_t i = 0; i < NumJugadores; ++i)
        if (!Jugadores[i].Sincronizado) TodosSincronizados = false;
}

void ColaMensajesRed::Agrega(std::unique_ptr<MensajeRed> m) {
    // Taken in at once, so such a message does not show up in SacaMensaje or the counts.
    if (m->GetTipo() == kTipoMensajeSincronizacion) {
        int32_t i = FindJugador(m->De);
        if (i >= 0) Jugadores[i].Sincronizado = true;
        RecalculaSincronizados();
        return;
    }
    Recibidos.push_back(std::move(m));
}

// The order matters: the type byte and the fields are read further down only after EsValido has
// accepted the payload. The reason in motivo has meaning only when the result is false.
bool ColaMensajesRed::EsAceptable(uint32_t de, const uint8_t* datos, size_t tam, const char** motivo) const {
    if (FindJugador(de) < 0) {
        *motivo = "unknown sender";
        return false;
    }
    if (!MensajeRed::EsValido(datos, tam, motivo)) return false;
    const JugadorSesion* servidor = FindServidor();
    if (servidor && servidor->Id == de) return true;
    const TipoMensajeInfo* info = GetTipoMensajeRed(datos[0]);
    // Between players only chat travels; the rest goes through the host.
    if (!Sesion || !Sesion->IsServidor()) {
        *motivo = datos[0] == CHAT ? nullptr : "not from the host";
        return datos[0] == CHAT;
    }
    // A negative Confirmacion means there is no such byte to read.
    if (info->SoloServidor || (info->Confirmacion >= 0 && datos[info->Confirmacion] != 0)) {
        *motivo = "host-only message from a player";
        return false;
    }
    // A player speaks only for himself.
    size_t campo = datos[0] == ORDENES_USUARIO                             ? CamposMensajeRed::kJugadorOrdenes
                   : datos[0] == SET_DATOS_JUGADOR || datos[0] == FIN_WAVE ? CamposMensajeRed::kIdJugador
                                                                           : 0;
    // Zero can stand for "no player field" because byte 0 holds the type.
    if (campo) {
        MensajeRed m;
        m.Datos.assign(datos, datos + tam);
        if (static_cast<uint32_t>(m.LeeEntero(campo)) != de) {
            *motivo = "speaks for another player";
            return false;
        }
    }
    return true;
}

void ColaMensajesRed::Encola(uint32_t de, uint32_t para, const uint8_t* datos, size_t tam) {
    const char* motivo = nullptr;
    if (!EsAceptable(de, datos, tam, &motivo)) {
        std::fprintf(stderr, "network: message from player %u dropped: %s\n", de, motivo ? motivo : "");
        ++Descartados;
        if (s_Descartado) s_Descartado(de, Descartados, motivo ? motivo : "");
        return;
    }
    auto m = std::make_unique<MensajeRed>();
    m->De = de;
    m->Para = para;
    m->Datos.assign(datos, datos + tam);
    Agrega(std::move(m));
}

std::unique_ptr<MensajeRed> ColaMensajesRed::SacaMensaje() {
    if (Recibidos.empty()) return nullptr;
    // Moving leaves a null entry at the front, which must be popped at once because
    // GetNumMensajesDe reads through every entry.
    std::unique_ptr<MensajeRed> m = std::move(Recibidos.front());
    Recibidos.pop_front();
    return m;
}

int32_t ColaMensajesRed::FindJugador(uint32_t id) const {
    for (int32_t i = 0; i < NumJugadores; ++i)
        if (Jugadores[i].Id == id) return i;
    return -1;
}

// Accepts the -1 of FindJugador, so the two calls can be chained.
const JugadorSesion* ColaMensajesRed::GetJugador(int32_t indice) const {
    return indice >= 0 && indice < NumJugadores ? &Jugadores[indice] : nullptr;
}

const JugadorSesion* ColaMensajesRed::FindServidor() const {
    for (int32_t i = 0; i < NumJugadores; ++i)
        if (Jugadores[i].Flags & JugadorSesion::kServidor) return &Jugadores[i];
    return nullptr;
}

int32_t ColaMensajesRed::GetNumMensajesDe(uint32_t id) const {
    return static_cast<int32_t>(
        std::count_if(Recibidos.begin(), Recibidos.end(), [id](const auto& m) { return m->De == id; }));
}

void ColaMensajesRed::Envia(const MensajeRed& m) {
    if (Cerrada || !Sesion) return;
    Sesion->EnviaTodos(m);
    if (Sesion->IsServidor()) EntregaLocal(m);
}

void ColaMensajesRed::EnviaServidor(const MensajeRed& m) {
    if (Cerrada || !Sesion) return;
    if (Sesion->IsServidor())
        EntregaLocal(m);
    else
        Sesion->EnviaServidor(m);
}

void ColaMensajesRed::EnviaOtros(const MensajeRed& m) {
    if (Cerrada || !Sesion) return;
    Sesion->EnviaTodos(m);
}

// Works on a closed queue too, and without a session the sender is 0. The caller's message keeps
// its own De, as only the copy is stamped.
void ColaMensajesRed::EntregaLocal(const MensajeRed& m) {
    if (m.Datos.empty()) return;
    auto copia = std::make_unique<MensajeRed>(m);
    copia->De = Sesion ? Sesion->GetIdJugadorLocal() : 0;
    Agrega(std::move(copia));
}

// Sending, receiving and refreshing the players stop from here until the next Init, but messages
// already queued can still be taken.
void ColaMensajesRed::Cierra() {
    if (Sesion) Sesion->CierraSesion();
    Cerrada = true;
}

// Also changes what a departure means: with LobbyAbierto false, OnJugadorDestruido closes the
// session.
void ColaMensajesRed::CierraANuevos() {
    if (Sesion) Sesion->CierraSesionANuevos();
    LobbyAbierto = false;
}

void ColaMensajesRed::LimpiaMarcas() {
    for (JugadorSesion& j : Jugadores) j.Sincronizado = false;
    // Set directly, since recalculating would give true for an empty player list.
    TodosSincronizados = false;
}

// In the lobby another player's departure removes his waiting messages and refreshes the list.
// Once the lobby is closed, or when the local player is the one gone, the whole session is closed.
void ColaMensajesRed::OnJugadorDestruido(uint32_t id) {
    if (LobbyAbierto && Sesion && id != static_cast<uint32_t>(Sesion->GetIdJugadorLocal())) {
        Recibidos.erase(std::remove_if(Recibidos.begin(), Recibidos.end(), [id](const auto& m) { return m->De == id; }),
                        Recibidos.end());
        ActualizaJugadores();
        JugadoresCambiados = true;
        return;
    }
    Cierra();
}
