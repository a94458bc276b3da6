// A network of linked queues for the runner's tests: each machine's link, world, queue and
// runner, frames on every machine and delivery as from the host.
#pragma once

#include "Red/ColaMensajesRed.h"
#include "Red/PartidaRed.h"
#include "utils/BufferMemoria.h"
#include "utils/ParametrosGlobales.h"

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

inline constexpr uint32_t kIdBase = 100;

struct RedTurnosFalsa;

// One machine's end of the network: what others send waits in its inbox until it receives.
class EnlaceTurnos : public EnlaceSesionRed {
public:
    EnlaceTurnos(RedTurnosFalsa& red, int32_t indice) : red_(red), indice_(indice) {}
    bool IsServidor() const override { return indice_ == 0; }
    int32_t GetIdJugadorLocal() const override { return static_cast<int32_t>(kIdBase + indice_); }
    int32_t EnumeraJugadores(JugadorSesion* lista) const override;
    int Recibe() override;
    bool EnviaTodos(const MensajeRed& m) override;
    bool EnviaServidor(const MensajeRed& m) override;
    void CierraSesion() override { cerrada = true; }
    void CierraSesionANuevos() override {}

    struct Llegada {
        uint32_t de;
        std::vector<uint8_t> datos;
    };
    std::deque<Llegada> entrada;
    bool cerrada = false;

private:
    RedTurnosFalsa& red_;
    int32_t indice_;
};

// The world as the turn engine sees it: an order is one 32-bit value; each delivery is logged
// with the world's tick count and the giving player.
class EntornoTurnos : public EntornoTurnosRed {
public:
    bool HayMision() override { return true; }
    bool ConsumeTick() override { return true; }
    void UpdateMundo(bool puedeTick) override {
        if (puedeTick) ticks++;
    }
    int32_t GetTotalOrdenes() override { return static_cast<int32_t>(pendientes.size() * 4); }
    int32_t GetNumOrdenes() override { return static_cast<int32_t>(pendientes.size()); }
    int32_t VuelcaOrdenes(BufferMemoria& salida) override {
        int32_t n = 0;
        for (int32_t v : pendientes)
            if (salida.Write(&v, 4) >= 0) n++;
        pendientes.clear();
        return n;
    }
    int RecibeOrden(BufferMemoria& mensaje, int32_t jugador) override {
        const void* p = mensaje.Read(4);
        if (!p) return 1;
        int32_t v;
        std::memcpy(&v, p, 4);
        log.emplace_back(ticks, jugador, v);
        return 0;
    }
    void GetPosicionesCrc(std::vector<PosicionCrc>& registros) override {
        registros = posiciones;
        // The world moves with its ticks: machines out of step give other words.
        if (posicionSegunTicks)
            for (PosicionCrc& r : registros) r.X += ticks;
        // A machine whose world drifted by one bit from a given tick on.
        if (desviaDesde >= 0 && ticks >= desviaDesde && !registros.empty()) registros.back().Z ^= 1;
        int32_t crc1 = 0, crc2 = 0;
        CrcPosiciones(registros, crc1, crc2);
        crcs.emplace_back(crc1, crc2);
    }
    void GetCrcDatos(int32_t& crc1, int32_t& crc2) override {
        crc1 = crcDatos;
        crc2 = 7;
    }
    // The save keeps the world's ticks and the identity it was given; a load brings the last
    // save's ticks back and notes whether the runner marked the load as under way.
    void GrabaPartida(const std::string& clave, const std::string& mision) override {
        grabadas.push_back(ticks);
        claves.emplace_back(clave, mision);
    }
    void CargaPartida() override {
        cargadas++;
        cargaMarcada = partida && partida->CargandoPartida;
        if (!grabadas.empty()) ticks = grabadas.back();
    }
    void ReiniciaMision() override {
        reinicios++;
        ticks = 0;
    }
    void LanzaEvento(int32_t evento) override { eventos.push_back(evento); }
    void MarcaChichinabos() override { chichinabos++; }
    bool IsBriefingRed() override { return briefing; }
    // The briefing's ends and ready marks, logged with the turn they ran at.
    void FinBriefing() override { finesBriefing.push_back(partida ? partida->NumeroTurno : -1); }
    void MarcaVentana() override { marcasVentana.push_back(partida ? partida->NumeroTurno : -1); }

    int32_t ticks = 0;
    std::vector<PosicionCrc> posiciones = {{1, 2, 3, 4}, {-5, 6, 70000, 90}};
    int32_t desviaDesde = -1;
    int32_t crcDatos = 1234;
    std::vector<int32_t> pendientes;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> log;
    std::vector<int32_t> grabadas;
    std::vector<std::pair<std::string, std::string>> claves;
    int32_t cargadas = 0;
    bool cargaMarcada = false;
    int32_t reinicios = 0;
    std::vector<int32_t> eventos;
    int32_t chichinabos = 0;
    bool briefing = false;
    std::vector<int32_t> finesBriefing, marcasVentana;
    bool posicionSegunTicks = false;
    // The positions checksum's words of every turn run, in order.
    std::vector<std::pair<int32_t, int32_t>> crcs;
    const PartidaRed* partida = nullptr;
};

struct Maquina {
    Maquina(RedTurnosFalsa& red, int32_t i) : enlace(red, i) {}
    EnlaceTurnos enlace;
    ColaMensajesRed cola;
    EntornoTurnos entorno;
    PartidaRed partida;
    bool parada = false; // a slow machine runs no frames
};

struct RedTurnosFalsa {
    RedTurnosFalsa(int32_t jugadores, int32_t colchon) {
        parametros.ticksColchonRedLocal = colchon;
        g_ParametrosGlobales = &parametros;
        for (int32_t i = 0; i < jugadores; ++i) maquinas.push_back(std::make_unique<Maquina>(*this, i));
        for (auto& m : maquinas) {
            m->cola.Init(&m->enlace);
            m->partida.Cola = &m->cola;
            m->partida.Entorno = &m->entorno;
            m->entorno.partida = &m->partida;
        }
        for (auto& m : maquinas) m->partida.IniciaMision();
    }
    ~RedTurnosFalsa() {
        for (auto& m : maquinas) m->partida.Cola = nullptr;
        g_ParametrosGlobales = nullptr;
    }
    PartidaRed& P(size_t i) { return maquinas[i]->partida; }
    EntornoTurnos& E(size_t i) { return maquinas[i]->entorno; }
    // One frame on every running machine, the host first or last.
    void Frame(bool servidorUltimo = false) {
        size_t n = maquinas.size();
        for (size_t k = 0; k < n; ++k) {
            Maquina& m = *maquinas[servidorUltimo ? n - 1 - k : k];
            if (!m.parada) m.partida.RunTurno();
        }
    }
    // Frames until cond holds; false after a bounded number.
    bool FramesHasta(const std::function<bool()>& cond, bool servidorUltimo = false) {
        for (int32_t f = 0; f < 500; ++f) {
            if (cond()) return true;
            Frame(servidorUltimo);
        }
        return cond();
    }
    // Delivers a message to machine i as if the host had sent it.
    void DelServidor(size_t i, const MensajeRed& m) {
        maquinas[i]->enlace.entrada.push_back({kIdBase, m.Datos});
        maquinas[i]->partida.RecibeMensajes();
    }

    ParametrosGlobales parametros;
    std::vector<std::unique_ptr<Maquina>> maquinas;
};

inline int32_t EnlaceTurnos::EnumeraJugadores(JugadorSesion* lista) const {
    int32_t n = static_cast<int32_t>(red_.maquinas.size());
    for (int32_t i = 0; i < n; ++i) {
        lista[i] = JugadorSesion{};
        lista[i].Id = kIdBase + static_cast<uint32_t>(i);
        lista[i].Nombre[0] = static_cast<char>('A' + i);
        lista[i].Flags = i == 0 ? uint32_t{JugadorSesion::kServidor} : 0u;
    }
    return n;
}

inline int EnlaceTurnos::Recibe() {
    int n = 0;
    while (!entrada.empty()) {
        Llegada l = std::move(entrada.front());
        entrada.pop_front();
        red_.maquinas[static_cast<size_t>(indice_)]->cola.Encola(l.de, 0, l.datos.data(), l.datos.size());
        n++;
    }
    return n;
}

inline bool EnlaceTurnos::EnviaTodos(const MensajeRed& m) {
    for (size_t j = 0; j < red_.maquinas.size(); ++j)
        if (static_cast<int32_t>(j) != indice_)
            red_.maquinas[j]->enlace.entrada.push_back({static_cast<uint32_t>(GetIdJugadorLocal()), m.Datos});
    return true;
}

inline bool EnlaceTurnos::EnviaServidor(const MensajeRed& m) {
    red_.maquinas[0]->enlace.entrada.push_back({static_cast<uint32_t>(GetIdJugadorLocal()), m.Datos});
    return true;
}

inline MensajeRed Ordenes(int32_t turno, uint32_t jugador) {
    MensajeRed m;
    m.Init(ORDENES_USUARIO, 0, 0);
    m.EscribeEntero(CamposMensajeRed::kTurno, turno);
    m.EscribeEntero(CamposMensajeRed::kJugadorOrdenes, static_cast<int32_t>(jugador));
    m.SetConfirmado(true);
    return m;
}
