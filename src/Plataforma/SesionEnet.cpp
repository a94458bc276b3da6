// Sessions over ENet: the frames between host and players, the relay and the discovery answer.
#include "Plataforma/SesionEnet.h"

#include "Plataforma/Reloj.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Frame kinds on the game port.
enum : uint8_t {
    kTramaHola = 'H',        // player -> host: name
    kTramaBienvenida = 'B',  // host -> player: own id, description, player list
    kTramaRechazo = 'R',     // host -> player: why the greeting is refused
    kTramaCreado = 'C',      // host -> players: a player came
    kTramaDestruido = 'D',   // host -> players: a player left
    kTramaDescripcion = 'S', // host -> players: new description
    kTramaMensaje = 'M',     // sender, receiver, payload
};
// Sent in the greeting and in the discovery answer; a different value makes the receiver turn the
// other side away.
constexpr uint32_t kVersionProtocolo = 0x4B535632; // the same in every copy of the program
// An array of exactly eight characters without a closing zero, so sizeof is the length that is
// sent and compared.
constexpr char kSonda[8] = {'K', 'S', 'T', 'V', 'S', 'O', 'N', 'D'};
constexpr char kRespuesta[8] = {'K', 'S', 'T', 'V', 'S', 'E', 'S', 'N'};

// Both session classes and the address lookup call this, so it must work once and in any order.
// The clean-up at exit is registered only if ENet started.
void IniciaEnet() {
    static std::once_flag hecho;
    std::call_once(hecho, [] {
        if (enet_initialize() == 0) std::atexit(enet_deinitialize);
    });
}

void Pon8(std::vector<uint8_t>& b, uint8_t v) { b.push_back(v); }
// Low byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
// Lector::Lee32 puts it together again.
void Pon32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// One length byte, then the characters. Longer texts are cut, because LeeTexto rejects a length
// above kMaxNombreRed; that limit must stay within 255 to fit the byte.
void PonTexto(std::vector<uint8_t>& b, const std::string& t) {
    size_t n = std::min(t.size(), kMaxNombreRed);
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n));
}
// The order of the fields is the wire format, so any change here must be matched in
// LeeDescripcion.
void PonDescripcion(std::vector<uint8_t>& b, const DescripcionSesionRed& d) {
    PonTexto(b, d.Nombre);
    // Clamped before the cast, as a count above the limit would make the receiver drop the whole
    // frame.
    Pon8(b, static_cast<uint8_t>(std::clamp<int32_t>(d.NumJugadores, 0, kMaxJugadoresRed)));
    Pon8(b, d.Unible ? 1 : 0);
    for (int32_t u : d.Usuario) Pon32(b, static_cast<uint32_t>(u));
}

// Bounds-checked reading of a frame; any read past the end marks it bad.
struct Lector {
    // Points into the caller's buffer, which must outlive the reader; the texts it returns are
    // copies.
    const uint8_t* p;
    size_t n;
    size_t pos = 0;
    // Once set it stays set, and a failed read gives zero, so a caller can read a whole row of
    // fields and check once at the end.
    bool mal = false;
    uint8_t Lee8() {
        if (pos + 1 > n) {
            mal = true;
            return 0;
        }
        return p[pos++];
    }
    uint32_t Lee32() {
        if (pos + 4 > n) {
            mal = true;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[pos + i]) << (8 * i);
        pos += 4;
        return v;
    }
    std::string LeeTexto() {
        size_t len = Lee8();
        // The flag is tested as well because a missing length byte reads as 0 and would pass for
        // an empty text.
        if (mal || len > kMaxNombreRed || pos + len > n) {
            mal = true;
            return {};
        }
        std::string t(reinterpret_cast<const char*>(p + pos), len);
        pos += len;
        return t;
    }
    DescripcionSesionRed LeeDescripcion() {
        DescripcionSesionRed d;
        d.Nombre = LeeTexto();
        d.NumJugadores = Lee8();
        uint8_t unible = Lee8();
        for (int32_t& u : d.Usuario) u = static_cast<int32_t>(Lee32());
        if (d.NumJugadores > kMaxJugadoresRed || unible > 1) mal = true;
        d.Unible = unible == 1;
        return d;
    }
    // Also demands that nothing is left over. Message frames test only the flag, since their
    // payload follows the last field read.
    bool Fin() const { return !mal && pos == n; }
};

void Log(const char* que) { std::fprintf(stderr, "network: %s\n", que); }

} // namespace

uint16_t PuertoRedPlataforma() {
    const char* v = std::getenv("KSTV2_PUERTO_RED");
    if (v && *v) {
        char* fin = nullptr;
        long p = std::strtol(v, &fin, 10);
        // The whole text must be a number, so "5000x" falls back to the default. The top is 65534
        // because discovery uses the next port, and 65535 has none.
        if (*fin == 0 && p >= 1 && p <= 65534) return static_cast<uint16_t>(p);
    }
    return kPuertoRedDefecto;
}

int32_t EsperaSaludoRedPlataforma() {
    const char* v = std::getenv("KSTV2_ESPERA_SALUDO_RED");
    if (v && *v) {
        char* fin = nullptr;
        long s = std::strtol(v, &fin, 10);
        // In seconds, up to an hour; zero, negative or malformed values give the default.
        if (*fin == 0 && s >= 1 && s <= 3600) return static_cast<int32_t>(s);
    }
    return kEsperaSaludoRedDefecto;
}

// Takes a name or a numeric address and gives it in network byte order, as ENet keeps it; 0 means
// failure. Looking up a name can block.
uint32_t ResuelveDireccionRed(const char* texto) {
    if (!texto || !*texto) return 0;
    IniciaEnet();
    ENetAddress a{};
    if (enet_address_set_host(&a, texto) != 0) return 0;
    return a.host;
}

// State and work of one session, as host or as player. Sirve is the pump: it takes ENet's events,
// passes frames to RecibeEnServidor or RecibeEnJugador according to the role, and these update the
// player list and queue the events that SesionEnet::Recibe hands out. Players are connected to the
// host alone, which relays what they send to each other.
struct SesionEnet::Impl {
    // A peer as the host sees it. It gets an id when its greeting is accepted, or the refused
    // mark; a refused one stays listed until it disconnects or is cut.
    struct Conexion {
        ENetPeer* peer = nullptr;
        uint32_t id = 0;   // 0 until the player's greeting is accepted
        int64_t desde = 0; // PlataformaContador when it connected
        bool rechazada = false;
    };
    ENetHost* host = nullptr;
    // The host's discovery socket, on the port after the game's.
    ENetSocket sondas = ENET_SOCKET_NULL;
    bool servidor = false;
    bool abierta = false;
    uint32_t idLocal = 0;
    // Only counts up during a session, so the id of a player who left is not given to the next
    // one.
    uint32_t siguienteId = kPrimerIdRed + 1;
    uint16_t puerto = 0;
    DescripcionSesionRed desc;
    // On the host this includes the host itself, which has no entry in conexiones.
    std::vector<JugadorEnet> jugadores;
    std::vector<Conexion> conexiones; // host only
    ENetPeer* servidorPeer = nullptr; // player only
    std::deque<EventoRed> eventos;
    int64_t esperaSaludo = 0; // in PlataformaContador counts
    std::string rechazo;

    ~Impl() { Libera(); }

    void Libera() {
        if (host) {
            // Telling the peers before destroying the host lets the other side learn of the end at
            // once instead of waiting for a timeout.
            for (size_t i = 0; i < host->peerCount; ++i)
                if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(&host->peers[i], 0);
            enet_host_flush(host);
            enet_host_destroy(host);
        }
        host = nullptr;
        if (sondas != ENET_SOCKET_NULL) enet_socket_destroy(sondas);
        sondas = ENET_SOCKET_NULL;
        servidor = abierta = false;
        idLocal = 0;
        servidorPeer = nullptr;
        // These entries hold pointers to peers that went with the ENet host, so they must not
        // outlive it.
        conexiones.clear();
        jugadores.clear();
        eventos.clear();
        rechazo.clear();
    }

    static void Manda(ENetPeer* peer, const std::vector<uint8_t>& b) {
        // ENet copies the bytes here, so the caller's vector may go away before the packet is
        // sent.
        ENetPacket* p = enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE);
        // A successful send hands the packet to ENet; after a failed one it still belongs to this
        // function and must be destroyed here.
        if (p && enet_peer_send(peer, 0, p) != 0) enet_packet_destroy(p);
    }
    // Connections not yet greeted are skipped in any case, so a "salvo" of 0 leaves no player out.
    void MandaATodos(const std::vector<uint8_t>& b, uint32_t salvo) {
        for (const Conexion& c : conexiones)
            if (c.id != 0 && c.id != salvo) Manda(c.peer, b);
    }
    void Rechaza(Conexion& c, const char* motivo) {
        std::vector<uint8_t> b{kTramaRechazo};
        PonTexto(b, motivo);
        Manda(c.peer, b);
        // The "later" form closes once the queued packets have gone out; closing at once could
        // lose the reason just queued.
        enet_peer_disconnect_later(c.peer, 0);
        c.rechazada = true;
    }
    // Drops the connection at once, freeing its peer slot; the peer hears no more from the host.
    void Corta(ENetPeer* peer) {
        // This call raises no disconnect event, so the entry has to be erased here. Both callers
        // pass connections with id 0, so the player list needs no change.
        enet_peer_disconnect_now(peer, 0);
        conexiones.erase(
            std::remove_if(conexiones.begin(), conexiones.end(), [&](const Conexion& x) { return x.peer == peer; }),
            conexiones.end());
    }
    void NuevaConexion(ENetPeer* peer) {
        // Keeps at most one connection per address without an accepted greeting, so repeated
        // attempts from one machine do not use up the peer slots.
        for (const Conexion& c : conexiones) {
            if (c.id == 0 && c.peer->address.host == peer->address.host) {
                Log("older connection without greeting from the same address closed");
                Corta(c.peer);
                // Corta has just erased from the vector this loop walks, so the loop must not go
                // on.
                break;
            }
        }
        conexiones.push_back({peer, 0, PlataformaContador()});
    }
    void CortaSinSaludo() {
        int64_t ahora = PlataformaContador();
        // The index moves only when nothing was erased; after a cut the next entry has slid into
        // the same place.
        for (size_t i = 0; i < conexiones.size();) {
            if (conexiones[i].id == 0 && ahora - conexiones[i].desde >= esperaSaludo) {
                Log("connection without greeting closed");
                Corta(conexiones[i].peer);
            } else {
                ++i;
            }
        }
    }
    // The pointer is good only until conexiones grows or shrinks.
    Conexion* BuscaConexion(ENetPeer* peer) {
        for (Conexion& c : conexiones)
            if (c.peer == peer) return &c;
        return nullptr;
    }
    void Evento(TipoEventoRed t, uint32_t de, uint32_t para = 0, std::vector<uint8_t> datos = {}) {
        eventos.push_back({t, de, para, std::move(datos)});
    }
    void PublicaDescripcion() {
        // The count is taken from the list, so a caller changes jugadores first and then calls
        // this.
        desc.NumJugadores = static_cast<int32_t>(jugadores.size());
        std::vector<uint8_t> b{kTramaDescripcion};
        PonDescripcion(b, desc);
        MandaATodos(b, 0);
    }

    void AtiendeSondas() {
        if (sondas == ENET_SOCKET_NULL) return;
        // Answers at most 16 datagrams per pump, so a burst of probes cannot hold up the game's
        // own traffic.
        for (int vuelta = 0; vuelta < 16; ++vuelta) {
            uint8_t buf[64];
            ENetBuffer eb{buf, sizeof buf};
            ENetAddress de{};
            int n = enet_socket_receive(sondas, &de, &eb, 1);
            if (n <= 0) return;
            // Length and content must both match; anything else gets no answer.
            if (n != sizeof kSonda || std::memcmp(buf, kSonda, sizeof kSonda) != 0) continue;
            std::vector<uint8_t> r(kRespuesta, kRespuesta + sizeof kRespuesta);
            // Marker, version, game port and description: SondaSesionesRed::Recoge reads them in
            // this order.
            Pon32(r, kVersionProtocolo);
            Pon32(r, puerto);
            desc.NumJugadores = static_cast<int32_t>(jugadores.size());
            PonDescripcion(r, desc);
            ENetBuffer rb{r.data(), r.size()};
            enet_socket_send(sondas, &de, &rb, 1);
        }
    }

    // Handles one frame from a player. Until the greeting is accepted nothing else counts; after
    // it only messages do, and they are delivered here, relayed, or both, according to the
    // receiver.
    void RecibeEnServidor(ENetPeer* peer, const uint8_t* d, size_t n) {
        Conexion* c = BuscaConexion(peer);
        if (!c) return;
        Lector l{d, n};
        uint8_t tipo = l.Lee8();
        if (c->id == 0) {
            // The refusal is already on its way, so a second greeting during the close is not
            // answered again.
            if (c->rechazada) return;
            if (tipo != kTramaHola) return Log("frame before the greeting dropped");
            uint32_t version = l.Lee32();
            // Checked before the name is read, because another protocol may lay out the rest of
            // the frame differently.
            if (l.mal || version != kVersionProtocolo) {
                Log("greeting of another protocol refused");
                return Rechaza(*c, "version");
            }
            std::string nombre = l.LeeTexto();
            if (!l.Fin() || nombre.empty()) {
                Log("greeting without a sound name refused");
                return Rechaza(*c, "name");
            }
            if (!desc.Unible) return Rechaza(*c, "closed");
            if (static_cast<int32_t>(jugadores.size()) >= kMaxJugadoresRed) return Rechaza(*c, "full");
            c->id = siguienteId++;
            jugadores.push_back({c->id, nombre, false});
            // Updated before the welcome is built, so the newcomer's description already counts
            // the newcomer.
            desc.NumJugadores = static_cast<int32_t>(jugadores.size());
            std::vector<uint8_t> b{kTramaBienvenida};
            Pon32(b, c->id);
            PonDescripcion(b, desc);
            Pon8(b, static_cast<uint8_t>(jugadores.size()));
            // The list goes out whole, host and newcomer included, so the player starts from the
            // same list as the host.
            for (const JugadorEnet& j : jugadores) {
                Pon32(b, j.Id);
                Pon8(b, j.Servidor ? 1 : 0);
                PonTexto(b, j.Nombre);
            }
            Manda(peer, b);
            std::vector<uint8_t> cr{kTramaCreado};
            Pon32(cr, c->id);
            Pon8(cr, 0);
            PonTexto(cr, nombre);
            // The newcomer is left out, having just received its own entry in the welcome.
            MandaATodos(cr, c->id);
            PublicaDescripcion();
            Evento(TipoEventoRed::JugadorCreado, c->id);
            return;
        }
        if (tipo != kTramaMensaje) return Log("unknown frame from a player dropped");
        l.Lee32(); // the sender it claims: the host knows better
        uint32_t para = l.Lee32();
        if (l.mal) return Log("short message frame dropped");
        // The payload starts where the reader stopped, after the kind byte and two ids: 1 + 4 + 4
        // = 9 bytes in.
        std::vector<uint8_t> datos(d + l.pos, d + n);
        std::vector<uint8_t> b{kTramaMensaje};
        // Written from the connection, so the receivers see the real sender whatever the frame
        // claimed.
        Pon32(b, c->id);
        Pon32(b, para);
        b.insert(b.end(), datos.begin(), datos.end());
        if (para == kIdRedTodos) {
            MandaATodos(b, c->id);
            // The payload can be moved away because the relayed frame already holds its own copy.
            Evento(TipoEventoRed::Datos, c->id, para, std::move(datos));
        } else if (para == kIdRedServidor || para == idLocal) {
            Evento(TipoEventoRed::Datos, c->id, para, std::move(datos));
        } else {
            // A message for another player is passed on and raises no event on the host. An id
            // nobody has, or the sender's own, matches nothing and the message is dropped.
            for (const Conexion& o : conexiones)
                if (o.id == para && o.id != c->id) Manda(o.peer, b);
        }
    }

    void QuitaJugador(uint32_t id) {
        jugadores.erase(
            std::remove_if(jugadores.begin(), jugadores.end(), [id](const JugadorEnet& j) { return j.Id == id; }),
            jugadores.end());
    }

    // Handles one frame from the host. Fields are read in full before anything changes, so a
    // malformed frame leaves the player list and the description as they were.
    void RecibeEnJugador(const uint8_t* d, size_t n) {
        Lector l{d, n};
        uint8_t tipo = l.Lee8();
        if (tipo == kTramaMensaje) {
            uint32_t de = l.Lee32();
            uint32_t para = l.Lee32();
            if (l.mal) return Log("short message frame dropped");
            Evento(TipoEventoRed::Datos, de, para, std::vector<uint8_t>(d + l.pos, d + n));
        } else if (tipo == kTramaCreado) {
            JugadorEnet j;
            j.Id = l.Lee32();
            j.Servidor = l.Lee8() != 0;
            j.Nombre = l.LeeTexto();
            if (!l.Fin() || jugadores.size() >= static_cast<size_t>(kMaxJugadoresRed))
                return Log("bad player frame dropped");
            // Removing first makes a repeated id replace its entry instead of listing the player
            // twice.
            QuitaJugador(j.Id);
            jugadores.push_back(j);
            Evento(TipoEventoRed::JugadorCreado, j.Id);
        } else if (tipo == kTramaDestruido) {
            uint32_t id = l.Lee32();
            if (!l.Fin()) return Log("bad player frame dropped");
            QuitaJugador(id);
            Evento(TipoEventoRed::JugadorDestruido, id);
        } else if (tipo == kTramaDescripcion) {
            DescripcionSesionRed nueva = l.LeeDescripcion();
            if (!l.Fin()) return Log("bad description frame dropped");
            desc = nueva;
            Evento(TipoEventoRed::DescripcionCambiada, 0);
        } else {
            Log("unknown frame from the host dropped");
        }
    }

    void Sirve() {
        if (!host) return;
        if (servidor) AtiendeSondas();
        ENetEvent e;
        // A wait of 0 takes what has already arrived and returns, so the pump does not block the
        // caller.
        while (host && enet_host_service(host, &e, 0) > 0) {
            switch (e.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    if (servidor) NuevaConexion(e.peer);
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    if (e.packet->dataLength > kMaxPaqueteRed) {
                        Log("oversized packet dropped");
                    } else if (servidor) {
                        RecibeEnServidor(e.peer, e.packet->data, e.packet->dataLength);
                    } else if (e.peer == servidorPeer) {
                        RecibeEnJugador(e.packet->data, e.packet->dataLength);
                    }
                    // A received packet belongs to the program. The handlers copy what they keep,
                    // so it can be destroyed straight after them.
                    enet_packet_destroy(e.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    if (servidor) {
                        Conexion* c = BuscaConexion(e.peer);
                        // The id is copied out because erasing the entry makes the pointer
                        // useless.
                        uint32_t id = c ? c->id : 0;
                        conexiones.erase(std::remove_if(conexiones.begin(), conexiones.end(),
                                                        [&](const Conexion& x) { return x.peer == e.peer; }),
                                         conexiones.end());
                        // A connection that never got an id was not announced as a player, so its
                        // end is not announced either.
                        if (id != 0) {
                            QuitaJugador(id);
                            std::vector<uint8_t> b{kTramaDestruido};
                            Pon32(b, id);
                            MandaATodos(b, 0);
                            PublicaDescripcion();
                            Evento(TipoEventoRed::JugadorDestruido, id);
                        }
                    } else if (e.peer == servidorPeer) {
                        // With the pointer and the open flag cleared, Envia returns false from
                        // here on; the ENet host itself is freed by Libera.
                        servidorPeer = nullptr;
                        abierta = false;
                        Evento(TipoEventoRed::SesionPerdida, 0);
                    }
                    break;
                case ENET_EVENT_TYPE_NONE: break;
            }
        }
        // Comes after the events, so a greeting received in this same pump counts before the
        // waiting time is judged.
        if (host && servidor) CortaSinSaludo();
        if (host) enet_host_flush(host);
    }
};

SesionEnet::SesionEnet() : impl(std::make_unique<Impl>()) { IniciaEnet(); }
SesionEnet::~SesionEnet() = default;

bool SesionEnet::Crea(uint16_t puerto, const DescripcionSesionRed& desc, const std::string& jugador) {
    impl->Libera();
    // Port 0 lets the system choose, and the port after the chosen one may be taken: 40000 is of
    // use only if 40001 is free. That is why it tries up to 20 times, while a fixed port gets one
    // try.
    for (int intento = 0; intento < (puerto == 0 ? 20 : 1); ++intento) {
        ENetAddress a{};
        a.host = ENET_HOST_ANY;
        a.port = puerto;
        // The slots beyond the player limit are for connections still waiting for their greeting
        // to be settled.
        ENetHost* h = enet_host_create(&a, kMaxJugadoresRed + kMaxPendientesRed, 1, 0, 0);
        if (!h) return false;
        ENetAddress real{};
        if (enet_socket_get_address(h->socket, &real) != 0 || real.port == 0xFFFF) {
            enet_host_destroy(h);
            continue;
        }
        ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress as{};
        as.host = ENET_HOST_ANY;
        as.port = static_cast<uint16_t>(real.port + 1);
        if (s == ENET_SOCKET_NULL || enet_socket_bind(s, &as) != 0) {
            if (s != ENET_SOCKET_NULL) enet_socket_destroy(s);
            enet_host_destroy(h);
            continue;
        }
        enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
        // Nothing is stored until both sockets are bound, so a failed attempt leaves the session
        // closed.
        impl->host = h;
        impl->sondas = s;
        impl->puerto = real.port;
        impl->servidor = impl->abierta = true;
        impl->idLocal = kPrimerIdRed;
        impl->siguienteId = kPrimerIdRed + 1;
        impl->desc = desc;
        // Seconds into clock counts: 10 s at 1000000000 per second is 10000000000, which needs the
        // 64-bit type the frequency has.
        impl->esperaSaludo = EsperaSaludoRedPlataforma() * PlataformaFrecuencia();
        if (impl->desc.Nombre.size() > kMaxNombreRed) impl->desc.Nombre.resize(kMaxNombreRed);
        impl->jugadores = {{kPrimerIdRed, jugador.substr(0, kMaxNombreRed), true}};
        impl->desc.NumJugadores = 1;
        return true;
    }
    return false;
}

ResultadoUnionRed SesionEnet::Une(uint32_t ip, uint16_t puerto, const std::string& jugador, int msEspera,
                                  const std::function<void()>& entreVueltas) {
    impl->Libera();
    ENetHost* h = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!h) return ResultadoUnionRed::SinRespuesta;
    ENetAddress a{};
    a.host = ip;
    a.port = puerto;
    ENetPeer* peer = enet_host_connect(h, &a, 1, 0);
    if (!peer) {
        enet_host_destroy(h);
        return ResultadoUnionRed::SinRespuesta;
    }
    // Stored before the wait, so Libera can free it however the attempt ends.
    impl->host = h;
    impl->puerto = puerto;
    // Uses the standard steady clock, which runs on even while the platform clock is manual and
    // standing still.
    auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(msEspera);
    ResultadoUnionRed r = ResultadoUnionRed::SinRespuesta;
    bool hecho = false;
    while (!hecho && std::chrono::steady_clock::now() < fin) {
        if (entreVueltas) entreVueltas();
        ENetEvent e;
        // With a callback the wait is 1 ms, so the callback gets its turn often; without one it is
        // 10 ms. A timeout or an error just goes round again until the deadline.
        if (enet_host_service(h, &e, entreVueltas ? 1 : 10) <= 0) continue;
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            std::vector<uint8_t> b{kTramaHola};
            Pon32(b, kVersionProtocolo);
            PonTexto(b, jugador);
            Impl::Manda(peer, b);
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
            // Closed before a welcome or a refusal came, so the result stays SinRespuesta.
            hecho = true;
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            Lector l{e.packet->data, e.packet->dataLength};
            uint8_t tipo = l.Lee8();
            if (tipo == kTramaRechazo) {
                std::string motivo = l.LeeTexto();
                impl->rechazo = motivo.empty() ? "closed" : motivo;
                std::fprintf(stderr, "network: the host refused: %s\n", impl->rechazo.c_str());
                r = ResultadoUnionRed::Rechazada;
                hecho = true;
            } else if (tipo == kTramaBienvenida) {
                uint32_t id = l.Lee32();
                DescripcionSesionRed d = l.LeeDescripcion();
                uint8_t num = l.Lee8();
                std::vector<JugadorEnet> lista;
                // Stops at the announced count, at the first bad read or at the player limit, so a
                // wrong count cannot make the list grow without end.
                for (uint8_t i = 0; i < num && !l.mal && i < kMaxJugadoresRed; ++i) {
                    JugadorEnet j;
                    j.Id = l.Lee32();
                    j.Servidor = l.Lee8() != 0;
                    j.Nombre = l.LeeTexto();
                    lista.push_back(j);
                }
                if (l.Fin() && num <= kMaxJugadoresRed && id >= kPrimerIdRed) {
                    impl->idLocal = id;
                    impl->desc = d;
                    impl->jugadores = std::move(lista);
                    impl->servidorPeer = peer;
                    impl->abierta = true;
                    r = ResultadoUnionRed::Unida;
                } else {
                    Log("bad welcome");
                }
                hecho = true;
            }
            enet_packet_destroy(e.packet);
        }
    }
    // Libera clears the reason, so it is carried around the call for GetRechazo to report
    // afterwards.
    std::string rechazo = std::move(impl->rechazo);
    if (r != ResultadoUnionRed::Unida) impl->Libera();
    impl->rechazo = std::move(rechazo);
    return r;
}

bool SesionEnet::Recibe(EventoRed& evento) {
    // The network is served here, and only when the queue is empty. A caller should keep calling
    // until it gets false, as an idle session answers neither greetings nor probes.
    if (impl->eventos.empty()) impl->Sirve();
    if (impl->eventos.empty()) return false;
    evento = std::move(impl->eventos.front());
    impl->eventos.pop_front();
    return true;
}

// True means the session is open, not that the message arrived: an id without a connection sends
// nothing and still gives true.
bool SesionEnet::Envia(uint32_t para, const uint8_t* datos, size_t tam) {
    if (!impl->abierta || !impl->host) return false;
    std::vector<uint8_t> b{kTramaMensaje};
    // A player's own id goes in to fill the frame; the host writes the sender again when it
    // relays.
    Pon32(b, impl->idLocal);
    Pon32(b, para);
    b.insert(b.end(), datos, datos + tam);
    if (impl->servidor) {
        if (para == kIdRedTodos) {
            impl->MandaATodos(b, 0);
        } else {
            for (const Impl::Conexion& c : impl->conexiones)
                if (c.id == para) Impl::Manda(c.peer, b);
        }
    } else if (impl->servidorPeer) {
        Impl::Manda(impl->servidorPeer, b);
    }
    enet_host_flush(impl->host);
    return true;
}

void SesionEnet::SetDescripcion(const DescripcionSesionRed& desc) {
    // Libera clears this flag together with the ENet host, so past this line there is a host to
    // flush.
    if (!impl->servidor) return;
    impl->desc = desc;
    if (impl->desc.Nombre.size() > kMaxNombreRed) impl->desc.Nombre.resize(kMaxNombreRed);
    // Replaces the given player count with the real one before sending.
    impl->PublicaDescripcion();
    enet_host_flush(impl->host);
}

void SesionEnet::Cierra() { impl->Libera(); }
// Includes refused connections that have not yet closed, since they keep id 0 as well.
size_t SesionEnet::GetNumSinSaludo() const {
    return static_cast<size_t>(std::count_if(impl->conexiones.begin(), impl->conexiones.end(),
                                             [](const Impl::Conexion& c) { return c.id == 0; }));
}
const std::string& SesionEnet::GetRechazo() const { return impl->rechazo; }
bool SesionEnet::IsAbierta() const { return impl->abierta; }
bool SesionEnet::IsServidor() const { return impl->servidor; }
uint32_t SesionEnet::GetIdLocal() const { return impl->idLocal; }
uint16_t SesionEnet::GetPuerto() const { return impl->puerto; }
const DescripcionSesionRed& SesionEnet::GetDescripcion() const { return impl->desc; }
const std::vector<JugadorEnet>& SesionEnet::GetJugadores() const { return impl->jugadores; }

struct SondaSesionesRed::Impl {
    ENetSocket s = ENET_SOCKET_NULL;
    ~Impl() {
        if (s != ENET_SOCKET_NULL) enet_socket_destroy(s);
    }
};

SondaSesionesRed::SondaSesionesRed() : impl(std::make_unique<Impl>()) { IniciaEnet(); }
SondaSesionesRed::~SondaSesionesRed() = default;

bool SondaSesionesRed::Sondea(uint32_t ip, uint16_t puertoJuego) {
    // The socket is made by the first probe and then kept, so the answers to several probes gather
    // in one place for Recoge.
    if (impl->s == ENET_SOCKET_NULL) {
        impl->s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        if (impl->s == ENET_SOCKET_NULL) return false;
        enet_socket_set_option(impl->s, ENET_SOCKOPT_NONBLOCK, 1);
        // Without this option the system refuses to send to a broadcast address.
        enet_socket_set_option(impl->s, ENET_SOCKOPT_BROADCAST, 1);
    }
    if (puertoJuego == 0xFFFF) return false;
    ENetAddress a{};
    a.host = ip;
    a.port = static_cast<uint16_t>(puertoJuego + 1);
    // ENetBuffer wants a non-const pointer, though sending only reads from it.
    ENetBuffer b{const_cast<char*>(kSonda), sizeof kSonda};
    return enet_socket_send(impl->s, &a, &b, 1) == static_cast<int>(sizeof kSonda);
}

bool SondaSesionesRed::Recoge(SesionAnunciadaRed& sesion) {
    if (impl->s == ENET_SOCKET_NULL) return false;
    // Foreign or damaged datagrams are skipped, at most 64 in a call, so a busy port cannot hold
    // the caller here.
    for (int vuelta = 0; vuelta < 64; ++vuelta) {
        uint8_t buf[256];
        ENetBuffer eb{buf, sizeof buf};
        ENetAddress de{};
        int n = enet_socket_receive(impl->s, &de, &eb, 1);
        if (n <= 0) return false;
        if (static_cast<size_t>(n) < sizeof kRespuesta || std::memcmp(buf, kRespuesta, sizeof kRespuesta) != 0)
            continue;
        // Reading starts at position 8, just after the marker compared above.
        Lector l{buf, static_cast<size_t>(n), sizeof kRespuesta};
        uint32_t version = l.Lee32();
        uint32_t puerto = l.Lee32();
        DescripcionSesionRed d = l.LeeDescripcion();
        if (!l.Fin() || version != kVersionProtocolo || puerto == 0 || puerto > 0xFFFF) {
            Log("bad session answer dropped");
            continue;
        }
        sesion.Desc = d;
        // The address comes from the datagram and the port from its content, because the answer is
        // sent from the discovery port and not from the game's.
        sesion.Ip = de.host;
        sesion.Puerto = static_cast<uint16_t>(puerto);
        return true;
    }
    return false;
}
