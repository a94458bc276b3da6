// A game session of up to 8 players over ENet. The host relays every message in a star, gives
// the player ids (0 all players, 1 the host's player, real ids from 2), reports players coming
// and going, refuses newcomers once closed and answers LAN probes on the port after its own.
// A connection that has not greeted in time is closed, and an address holds at most one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr uint32_t kIdRedTodos = 0;
constexpr uint32_t kIdRedServidor = 1;
constexpr uint32_t kPrimerIdRed = 2;
constexpr int32_t kMaxJugadoresRed = 8;
constexpr size_t kMaxNombreRed = 32;
// Larger packets are dropped on arrival.
constexpr size_t kMaxPaqueteRed = 64 * 1024;
constexpr uint16_t kPuertoRedDefecto = 28000;
// Connections the host holds beyond its players while they have not greeted.
constexpr size_t kMaxPendientesRed = 24;
constexpr int32_t kEsperaSaludoRedDefecto = 5;

// KSTV2_PUERTO_RED when it holds a port (1-65534), else 28000; discovery uses the next port.
uint16_t PuertoRedPlataforma();
// KSTV2_ESPERA_SALUDO_RED when it holds whole seconds (1-3600), else 5: how long the host keeps a
// connection that has not sent its greeting.
int32_t EsperaSaludoRedPlataforma();
// An IPv4 address (dotted or a host name) in network order; 0 when it does not resolve.
uint32_t ResuelveDireccionRed(const char* texto);
constexpr uint32_t kIpRedLocal = 0x0100007Fu; // 127.0.0.1 in network order
constexpr uint32_t kIpRedDifusion = 0xFFFFFFFFu;

struct DescripcionSesionRed {
    std::string Nombre; // at most 32 characters
    int32_t NumJugadores = 0;
    bool Unible = true;
    int32_t Usuario[4] = {0, 0, 0, 0};
};

struct JugadorEnet {
    uint32_t Id = 0;
    std::string Nombre;
    bool Servidor = false;
};

enum class TipoEventoRed { Datos, JugadorCreado, JugadorDestruido, SesionPerdida, DescripcionCambiada };

struct EventoRed {
    TipoEventoRed Tipo = TipoEventoRed::Datos;
    uint32_t De = 0;   // the sender, or the player created or destroyed
    uint32_t Para = 0; // the receiver of a message
    std::vector<uint8_t> Datos;
};

enum class ResultadoUnionRed { Unida, SinRespuesta, Rechazada };

class SesionEnet {
public:
    SesionEnet();
    ~SesionEnet();
    SesionEnet(const SesionEnet&) = delete;
    SesionEnet& operator=(const SesionEnet&) = delete;

    // Hosts on puerto (0: any free port) with the discovery port next to it; the host's player
    // is created at once. False when a port is taken.
    bool Crea(uint16_t puerto, const DescripcionSesionRed& desc, const std::string& jugador);
    // Joins the host at ip:puerto, waiting at most msEspera for its answer; entreVueltas, when
    // given, runs between the waits (a screen to draw, a host in the same process to serve).
    ResultadoUnionRed Une(uint32_t ip, uint16_t puerto, const std::string& jugador, int msEspera,
                          const std::function<void()>& entreVueltas = {});
    // The host's refusal text from the last Une that was refused: "closed", "full", "version" or
    // "name"; empty otherwise.
    const std::string& GetRechazo() const;
    // Moves what arrived into the event list, answers probes and closes connections whose
    // greeting is late (measured on PlataformaContador); false when no event is left.
    bool Recibe(EventoRed& evento);
    // Sends reliably to a player, to kIdRedTodos or to kIdRedServidor; false once the session
    // is lost. Nothing comes back to the sender.
    bool Envia(uint32_t para, const uint8_t* datos, size_t tam);
    // Host: replaces the description (name, joinable, user values) and tells the players.
    void SetDescripcion(const DescripcionSesionRed& desc);
    void Cierra();

    bool IsAbierta() const;
    bool IsServidor() const;
    uint32_t GetIdLocal() const;
    uint16_t GetPuerto() const;
    const DescripcionSesionRed& GetDescripcion() const;
    const std::vector<JugadorEnet>& GetJugadores() const;
    // Host: connections that have not greeted yet (refused ones until they go).
    size_t GetNumSinSaludo() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// A session that answered a probe.
struct SesionAnunciadaRed {
    DescripcionSesionRed Desc;
    uint32_t Ip = 0;
    uint16_t Puerto = 0;
};

// The probing side of LAN discovery: a probe to ip at the discovery port of puertoJuego, and the
// answers as they come.
class SondaSesionesRed {
public:
    SondaSesionesRed();
    ~SondaSesionesRed();
    SondaSesionesRed(const SondaSesionesRed&) = delete;
    SondaSesionesRed& operator=(const SondaSesionesRed&) = delete;

    bool Sondea(uint32_t ip, uint16_t puertoJuego);
    bool Recoge(SesionAnunciadaRed& sesion);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
