// The open session's player list and the messages received, in arrival order, until taken.
#pragma once

#include "Red/MensajeRed.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

constexpr int32_t kMaxJugadoresSesion = 8;

struct JugadorSesion {
    enum : uint32_t { kServidor = 1, kEspectador = 2 };
    uint32_t Id = 0;
    char Nombre[33] = {};
    bool Sincronizado = false;
    uint32_t Flags = 0;
};

// What the queue needs of the session under it: the network session, or a link between queues.
class EnlaceSesionRed {
public:
    virtual ~EnlaceSesionRed() = default;
    virtual bool IsServidor() const = 0;
    virtual int32_t GetIdJugadorLocal() const = 0;
    virtual int32_t EnumeraJugadores(JugadorSesion* lista) const = 0;
    // Moves everything that arrived into the queue; the number of events handled.
    virtual int Recibe() = 0;
    virtual bool EnviaTodos(const MensajeRed& m) = 0;
    virtual bool EnviaServidor(const MensajeRed& m) = 0;
    virtual void CierraSesion() = 0;
    virtual void CierraSesionANuevos() = 0;
};

class ColaMensajesRed {
public:
    ~ColaMensajesRed() { Libera(); }

    int Init(EnlaceSesionRed* sesion);
    void ActualizaJugadores();
    void Libera();
    // Queues a copy of a received message. Dropped and logged: a sender outside the player list,
    // a payload unsound for its type, a host-only type or a confirmed copy from a player, a
    // player speaking for another, and on a player machine anything but chat from a player.
    void Encola(uint32_t de, uint32_t para, const uint8_t* datos, size_t tam);
    // The oldest message, or null; the caller owns it.
    std::unique_ptr<MensajeRed> SacaMensaje();
    int32_t FindJugador(uint32_t id) const;
    // Null out of range.
    const JugadorSesion* GetJugador(int32_t indice) const;
    const JugadorSesion* FindServidor() const;
    int32_t GetNumMensajes() const { return static_cast<int32_t>(Recibidos.size()); }
    int32_t GetNumMensajesDe(uint32_t id) const;
    bool IsServidor() const { return Sesion && Sesion->IsServidor(); }
    uint32_t GetIdLocal() const { return Sesion ? static_cast<uint32_t>(Sesion->GetIdJugadorLocal()) : 0; }
    // Has the session move what arrived into the queue.
    int Recibe() { return Sesion && !Cerrada ? Sesion->Recibe() : 0; }

    void Envia(const MensajeRed& m);
    void EnviaServidor(const MensajeRed& m);
    void EnviaOtros(const MensajeRed& m);
    void EntregaLocal(const MensajeRed& m);
    void Cierra();
    void CierraANuevos();
    void LimpiaMarcas();
    void OnJugadorDestruido(uint32_t id);

    bool Inicializada = false;
    bool Cerrada = false;
    JugadorSesion Jugadores[kMaxJugadoresSesion];
    int32_t NumJugadores = 0;
    bool TodosSincronizados = false;
    bool LobbyAbierto = false;
    bool JugadoresCambiados = false;
    // Messages dropped as unsound (unknown sender or type, wrong size, not allowed from him).
    int32_t Descartados = 0;
    // Told of each dropped message (its sender, the queue's count so far, the reason); installed
    // by a developer run's report.
    static inline void (*s_Descartado)(uint32_t de, int32_t cuenta, const char* motivo) = nullptr;

private:
    bool EsAceptable(uint32_t de, const uint8_t* datos, size_t tam, const char** motivo) const;
    void Agrega(std::unique_ptr<MensajeRed> m);
    void RecalculaSincronizados();

    std::deque<std::unique_ptr<MensajeRed>> Recibidos;
    EnlaceSesionRed* Sesion = nullptr;
};
