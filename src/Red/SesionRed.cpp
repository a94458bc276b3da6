// The game's network session over the platform's session layer.
#include "Red/SesionRed.h"

#include "Red/ListaMisionesRed.h"
#include "utils/TablaCadenas.h"

#include <cstdio>

// Runs the game's session on top of Plataforma. Init lists the connections, InicializaConexion
// chooses one, EnumeraSesiones probes for hosts, and CreaSesion or UneSesion opens the session
// with a new message queue. After that Recibe has to be called regularly, as it passes incoming
// data to the queue and turns platform events into changes of state. SesionActual mirrors the
// platform's description of the session, and a send that the platform refuses closes the queue.
SesionRed* g_SesionRed = nullptr;

namespace {

struct FilaProveedor {
    const char* texto;
    bool internet;
};
// The provider table: the row is the connection's kind. Kind 0 has no network layer here.
constexpr FilaProveedor kProveedores[] = {{"CIPX", false}, {"CTCL", false}, {"CTCI", true}};

const char* kSinNombre = "SIN NOMBRE";

} // namespace

SesionRed::SesionRed() : Puerto(PuertoRedPlataforma()) {}
SesionRed::~SesionRed() { Free(); }

int SesionRed::Init() {
    // Free empties the connection list, so a second Init does not append the three kinds again. It
    // also ends any open session.
    Free();
    for (int32_t tipo = 0; tipo < 3; ++tipo) {
        ConexionRed c;
        const char* texto = kProveedores[tipo].texto;
        c.Nombre = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(texto) : texto;
        c.Internet = kProveedores[tipo].internet;
        c.Disponible = tipo != ConexionRed::kSinRed;
        c.Tipo = tipo;
        Conexiones.push_back(c);
    }
    Inicializada = true;
    return 0;
}

// Afterwards the connection list is empty, so every connection index is refused until Init runs
// again. The queue is destroyed here, and pointers obtained from GetCola end with it.
void SesionRed::Free() {
    if (Cola) Cola->Libera();
    Cola.reset();
    Plataforma.Cierra();
    Sonda.reset();
    Conexiones.clear();
    Sesiones.clear();
    SesionActual = {};
    ConexionActual = -1;
    Servidor = Conectada = false;
    IdJugadorLocal = 0;
    Inicializada = false;
}

const char* SesionRed::GetNombreConexion(int32_t indice) const {
    return indice >= 0 && indice < GetNumConexiones() ? Conexiones[indice].Nombre.c_str() : "";
}

int32_t SesionRed::GetTipoConexion(int32_t indice) const {
    return indice >= 0 && indice < GetNumConexiones() ? Conexiones[indice].Tipo : -1;
}

bool SesionRed::IsConexionDisponible(int32_t indice) const {
    return indice >= 0 && indice < GetNumConexiones() && Conexiones[indice].Disponible;
}

int SesionRed::InicializaConexion(int32_t indice, const char* direccion) {
    if (!IsConexionDisponible(indice)) return 1;
    ConexionRed& c = Conexiones[indice];
    // An address connection without an address is a host's: it listens and looks for no session.
    if (c.Tipo == ConexionRed::kDireccion) {
        // The address is resolved here only to reject a bad one early. The text is what gets
        // stored, and EnumeraSesiones resolves it again for each probe.
        if (direccion && ResuelveDireccionRed(direccion) == 0) return 1;
        c.Direccion = direccion ? direccion : "";
    }
    ConexionActual = indice;
    return 0;
}

int SesionRed::InicializaConexionTipo(int32_t tipo, const char* direccion) {
    // The search goes by kind because callers such as the command-line start know the kind, not
    // the index. A match that cannot be initialised does not stop the search.
    for (int32_t i = 0; i < GetNumConexiones(); ++i)
        if (Conexiones[i].Tipo == tipo && InicializaConexion(i, direccion) == 0) return 0;
    return 1;
}

bool SesionRed::EsConexionInternet() const { return ConexionActual >= 0 && Conexiones[ConexionActual].Internet; }

bool SesionRed::EsSesionInternet() const {
    // A joined player takes the answer from the host's fourth user value, which CreaSesion fills
    // from the host's own connection, so both ends agree even if they connected in different ways.
    // A host, or a machine not in a session, goes by its own connection.
    if (Conectada && !Servidor) return SesionActual.Usuario4 != 0;
    return EsConexionInternet();
}

// The result tells whether a probe left, not whether a host exists. Answers come in later and are
// gathered by RecogeSesiones, which Recibe and GetNumSesiones also call, so an empty list straight
// after this is normal.
int SesionRed::EnumeraSesiones() {
    Sesiones.clear();
    if (ConexionActual < 0) return 1;
    if (!Sonda) Sonda = std::make_unique<SondaSesionesRed>();
    const ConexionRed& c = Conexiones[ConexionActual];
    bool enviada = false;
    if (c.Tipo == ConexionRed::kDireccion) {
        uint32_t ip = ResuelveDireccionRed(c.Direccion.c_str());
        enviada = ip != 0 && Sonda->Sondea(ip, Puerto);
    } else {
        enviada = Sonda->Sondea(kIpRedDifusion, Puerto);
        // The call stands before the || so that the local address is probed even when the
        // broadcast went out. One of the two succeeding is enough.
        enviada = Sonda->Sondea(kIpRedLocal, Puerto) || enviada;
    }
    RecogeSesiones();
    return enviada ? 0 : 1;
}

void SesionRed::RecogeSesiones() {
    if (!Sonda) return;
    SesionAnunciadaRed a;
    while (Sonda->Recoge(a)) {
        SesionEncontrada s;
        s.Nombre = a.Desc.Nombre.empty() ? kSinNombre : a.Desc.Nombre;
        s.NumJugadores = a.Desc.NumJugadores;
        s.Unible = a.Desc.Unible;
        s.Usuario1 = a.Desc.Usuario[0];
        s.Usuario2 = a.Desc.Usuario[1];
        s.Usuario3 = a.Desc.Usuario[2];
        s.Usuario4 = a.Desc.Usuario[3];
        // A session playing a mission this machine does not list cannot be joined.
        if (g_ListaMisionesRed && !g_ListaMisionesRed->EsIndiceValido(s.Usuario1)) s.Unible = false;
        s.Ip = a.Ip;
        s.Puerto = a.Puerto;
        bool nueva = true;
        // IP and port identify a session. A repeated answer replaces its entry in place, so the
        // player count stays current and the indices already handed out keep pointing at the same
        // sessions until EnumeraSesiones clears the list.
        for (SesionEncontrada& e : Sesiones)
            if (e.Ip == s.Ip && e.Puerto == s.Puerto) {
                e = s;
                nueva = false;
            }
        if (nueva) Sesiones.push_back(s);
    }
}

// Finds a session chosen earlier by its address, whatever its index is now, and puts it back if it
// has not answered since the list was cleared. The index returned is therefore one that UneSesion
// can use.
int32_t SesionRed::RecuerdaSesion(const SesionEncontrada& sesion) {
    RecogeSesiones();
    for (size_t i = 0; i < Sesiones.size(); ++i)
        if (Sesiones[i].Ip == sesion.Ip && Sesiones[i].Puerto == sesion.Puerto) return static_cast<int32_t>(i);
    Sesiones.push_back(sesion);
    return static_cast<int32_t>(Sesiones.size()) - 1;
}

int32_t SesionRed::GetNumSesiones() {
    RecogeSesiones();
    return static_cast<int32_t>(Sesiones.size());
}

bool SesionRed::GetSesion(int32_t indice, SesionEncontrada& sesion) {
    if (indice < 0 || indice >= static_cast<int32_t>(Sesiones.size())) return false;
    sesion = Sesiones[indice];
    return true;
}

int SesionRed::CreaSesion(const char* nombreSesion, const char* jugador, int32_t usuario1, int32_t usuario2,
                          int32_t usuario3) {
    // The old queue goes before the attempt, so a failed creation leaves no queue at all.
    Cola.reset();
    DescripcionSesionRed d;
    d.Nombre = nombreSesion ? nombreSesion : "";
    d.Unible = true;
    d.Usuario[0] = usuario1;
    d.Usuario[1] = usuario2;
    d.Usuario[2] = usuario3;
    d.Usuario[3] = EsConexionInternet() ? 1 : 0;
    if (!Plataforma.Crea(Puerto, d, jugador ? jugador : "")) return 1;
    Servidor = Conectada = true;
    IdJugadorLocal = Plataforma.GetIdLocal();
    // The flags and the local id are set before the queue receives this session, so its Init never
    // meets a half-open one.
    Cola = std::make_unique<ColaMensajesRed>();
    Cola->Init(this);
    SetDescripcionSesion(Plataforma.GetDescripcion());
    return 0;
}

// Returns 0 when joined, 2 when the mission is not listed here or the host refused, and 1 for a
// bad index or any other failure. As in CreaSesion, the old queue is gone even when joining fails.
int SesionRed::UneSesion(int32_t indice, const char* jugador) {
    Cola.reset();
    SesionEncontrada s;
    if (!GetSesion(indice, s)) return 1;
    if (g_ListaMisionesRed && !g_ListaMisionesRed->EsIndiceValido(s.Usuario1)) return 2;
    ResultadoUnionRed r = Plataforma.Une(s.Ip, s.Puerto, jugador ? jugador : "", MsEsperaUnion, MientrasUne);
    if (r != ResultadoUnionRed::Unida) return r == ResultadoUnionRed::Rechazada ? 2 : 1;
    Servidor = false;
    Conectada = true;
    IdJugadorLocal = Plataforma.GetIdLocal();
    Cola = std::make_unique<ColaMensajesRed>();
    Cola->Init(this);
    SetDescripcionSesion(Plataforma.GetDescripcion());
    return 0;
}

void SesionRed::SetDescripcionSesion(const DescripcionSesionRed& desc) {
    SesionActual.Nombre = desc.Nombre.empty() ? kSinNombre : desc.Nombre;
    SesionActual.NumJugadores = desc.NumJugadores;
    SesionActual.Unible = desc.Unible;
    SesionActual.Usuario1 = desc.Usuario[0];
    SesionActual.Usuario2 = desc.Usuario[1];
    SesionActual.Usuario3 = desc.Usuario[2];
    SesionActual.Usuario4 = desc.Usuario[3];
}

// Unlike Free, this keeps the queue, the connections and the found sessions; only the platform
// session ends.
void SesionRed::CierraSesion() {
    Plataforma.Cierra();
    Conectada = Servidor = false;
}

void SesionRed::CierraSesionANuevos() {
    if (!Plataforma.IsServidor()) return;
    // The change is made on a copy of the full description, so the name and user values survive,
    // and is then mirrored into SesionActual.
    DescripcionSesionRed d = Plataforma.GetDescripcion();
    d.Unible = false;
    Plataforma.SetDescripcion(d);
    SetDescripcionSesion(d);
}

int32_t SesionRed::EnumeraJugadores(JugadorSesion* lista) const {
    int32_t n = 0;
    for (const JugadorEnet& j : Plataforma.GetJugadores()) {
        // The caller's array must have room for kMaxJugadoresSesion entries; further players are
        // left out.
        if (n >= kMaxJugadoresSesion) break;
        JugadorSesion& e = lista[n++];
        e = {};
        e.Id = j.Id;
        // The copy adds no terminator. The entry was zeroed above and the last byte is left out of
        // the copy, so a long name is cut but still ends in a zero.
        j.Nombre.copy(e.Nombre, sizeof e.Nombre - 1);
        e.Flags = j.Servidor ? uint32_t{JugadorSesion::kServidor} : 0u;
    }
    return n;
}

// Drains all waiting platform events and returns how many there were. Events for the queue are
// dropped when there is none.
int SesionRed::Recibe() {
    int n = 0;
    EventoRed e;
    while (Plataforma.Recibe(e)) {
        ++n;
        switch (e.Tipo) {
            case TipoEventoRed::Datos:
                if (Cola) Cola->Encola(e.De, e.Para, e.Datos.data(), e.Datos.size());
                break;
            case TipoEventoRed::JugadorCreado:
                if (Cola) {
                    // The queue's list is renewed before the flag is raised, so whoever sees the
                    // flag reads the new players. PartidaRed::ActualizaJugadores lowers it again.
                    Cola->ActualizaJugadores();
                    Cola->JugadoresCambiados = true;
                }
                break;
            case TipoEventoRed::JugadorDestruido:
                if (Cola) Cola->OnJugadorDestruido(e.De);
                break;
            case TipoEventoRed::SesionPerdida:
                // The queue is closed but not destroyed, so pointers to it stay valid and its
                // holders can see that it is closed. A new probe then refreshes the list of
                // sessions.
                if (Cola) Cola->Cierra();
                Conectada = Servidor = false;
                EnumeraSesiones();
                break;
            case TipoEventoRed::DescripcionCambiada: SetDescripcionSesion(Plataforma.GetDescripcion()); break;
        }
    }
    RecogeSesiones();
    return n;
}

bool SesionRed::EnviaTodos(const MensajeRed& m) {
    // With no session or an empty message this just returns false. Only a send refused by the
    // platform closes the queue, and EnviaServidor follows the same rule.
    if (!Conectada || m.Datos.empty()) return false;
    if (Plataforma.Envia(kIdRedTodos, m.Datos.data(), m.Datos.size())) return true;
    if (Cola) Cola->Cierra();
    return false;
}

bool SesionRed::EnviaServidor(const MensajeRed& m) {
    if (!Conectada || m.Datos.empty()) return false;
    if (Plataforma.Envia(kIdRedServidor, m.Datos.data(), m.Datos.size())) return true;
    if (Cola) Cola->Cierra();
    return false;
}
