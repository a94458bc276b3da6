// The game's network session: the connections offered, the sessions found on the network, the
// session hosted or joined, and the moving of what arrives into the message queue.
#pragma once

#include "Plataforma/SesionEnet.h"
#include "Red/ColaMensajesRed.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One way this machine can reach others; the kind is the row of the provider table.
struct ConexionRed {
    enum : int32_t { kSinRed = 0, kLocal = 1, kDireccion = 2 };
    std::string Nombre;
    std::string Direccion; // kind 2: the host address typed by the player
    bool Disponible = false;
    bool Internet = false;
    int32_t Tipo = 0;
};

// A session found by the last enumeration; also the shape of the open session's description.
struct SesionEncontrada {
    std::string Nombre;
    int32_t NumJugadores = 0;
    bool Unible = false;
    int32_t Usuario1 = 0; // the network mission's index
    int32_t Usuario2 = 0; // the host's data version
    int32_t Usuario3 = 0; // the host's program version
    int32_t Usuario4 = 0; // 1 when the host's connection is of the Internet kind
    uint32_t Ip = 0;
    uint16_t Puerto = 0;
};

class SesionRed : public EnlaceSesionRed {
public:
    SesionRed();
    ~SesionRed() override;

    int Init();
    void Free();

    int32_t GetNumConexiones() const { return static_cast<int32_t>(Conexiones.size()); }
    const char* GetNombreConexion(int32_t indice) const;
    // -1 past the table.
    int32_t GetTipoConexion(int32_t indice) const;
    bool IsConexionDisponible(int32_t indice) const;
    // An address connection (kind 2) needs an address that resolves, except for hosting (none).
    int InicializaConexion(int32_t indice, const char* direccion);
    int InicializaConexionTipo(int32_t tipo, const char* direccion);
    bool EsConexionInternet() const;
    // The open session's connection kind is the host's: a player who found it another way plays
    // with the host's turn buffer.
    bool EsSesionInternet() const;

    // Empties the list and probes the network; answers are gathered as they come.
    int EnumeraSesiones();
    int32_t GetNumSesiones();
    // False past the list.
    bool GetSesion(int32_t indice, SesionEncontrada& sesion);
    // The index of the session at that address in the list, the record added when missing (a
    // session listed before the latest probe whose answer to it has not come yet).
    int32_t RecuerdaSesion(const SesionEncontrada& sesion);

    int CreaSesion(const char* nombreSesion, const char* jugador, int32_t usuario1, int32_t usuario2, int32_t usuario3);
    int UneSesion(int32_t indice, const char* jugador);
    void SetDescripcionSesion(const DescripcionSesionRed& desc);
    void CierraSesion() override;
    void CierraSesionANuevos() override;
    int32_t EnumeraJugadores(JugadorSesion* lista) const override;
    // Moves everything that arrived into the queue; the number of events handled.
    int Recibe() override;
    bool EnviaTodos(const MensajeRed& m) override;
    bool EnviaServidor(const MensajeRed& m) override;
    int32_t GetMisionSesion() const { return SesionActual.Usuario1; }

    bool IsConectada() const { return Conectada; }
    // The local player's identifier in the session; 0 without a session.
    int32_t GetIdJugadorLocal() const override { return static_cast<int32_t>(IdJugadorLocal); }
    bool IsServidor() const override { return Servidor; }
    ColaMensajesRed* GetCola() { return Cola.get(); }
    const SesionEncontrada& GetSesionActual() const { return SesionActual; }
    uint16_t GetPuertoAbierto() const { return Plataforma.GetPuerto(); }

    // Settings: the game port (KSTV2_PUERTO_RED by default; a host may take 0 for any free
    // port), how long a join waits, and what runs while it waits.
    uint16_t Puerto;
    int MsEsperaUnion = 5000;
    std::function<void()> MientrasUne;

private:
    void RecogeSesiones();

    bool Inicializada = false;
    bool Servidor = false;
    bool Conectada = false;
    uint32_t IdJugadorLocal = 0;
    std::vector<ConexionRed> Conexiones;
    int32_t ConexionActual = -1;
    std::unique_ptr<ColaMensajesRed> Cola;
    std::vector<SesionEncontrada> Sesiones;
    SesionEncontrada SesionActual;
    SesionEnet Plataforma;
    std::unique_ptr<SondaSesionesRed> Sonda;
};

extern SesionRed* g_SesionRed;
