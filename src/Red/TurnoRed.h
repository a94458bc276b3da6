// The lockstep turns of a network game: one turn record per slot of the turn buffer, and what the
// turn engine needs of the running mission.
#pragma once

#include "Red/MensajeRed.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BufferMemoria;

// One turn: every player's orders, by his index in the queue's player list, and the other
// confirmed messages scheduled for it, in arrival order.
struct TurnoRed {
    std::vector<std::unique_ptr<MensajeRed>> Ordenes;
    int32_t Esperadas = 0;
    int32_t Recibidas = 0;
    std::vector<std::unique_ptr<MensajeRed>> Mensajes;
    int32_t Crc1 = 0;
    int32_t Crc2 = 0;
    uint8_t CrcRecibido = 0;

    // Every player's slot holds its orders.
    bool IsCompleto() const;
    void Vacia();
};

// One record of the positions checksum: a position as stored and an angle.
struct PosicionCrc {
    int32_t X = 0, Y = 0, Z = 0, Angulo = 0;
};
static_assert(sizeof(PosicionCrc) == 16);

// The two words of the positions checksum of a table of records; 0, 0 for none.
void CrcPosiciones(const std::vector<PosicionCrc>& registros, int32_t& crc1, int32_t& crc2);

// What the turn engine asks of the running mission and of the application around it.
class EntornoTurnosRed {
public:
    virtual ~EntornoTurnosRed() = default;
    virtual bool HayMision() = 0;
    // Whether the frame limiter lets the world tick now.
    virtual bool ConsumeTick() = 0;
    // The network briefing state is the current one.
    virtual bool IsBriefingRed() { return false; }
    virtual bool IsVentanaLista() { return true; }
    virtual void UpdateBriefing() {}
    // The game screen's frame; the world ticks only when puedeTick is set.
    virtual void UpdateMundo(bool puedeTick) = 0;

    // The orders given since the last turn: their packed bytes and their count.
    virtual int32_t GetTotalOrdenes() = 0;
    virtual int32_t GetNumOrdenes() = 0;
    // Appends them at the output's position and forgets them; the number written.
    virtual int32_t VuelcaOrdenes(BufferMemoria& salida) = 0;
    // Unpacks and delivers one order of that player's message; 1 when the rest must be dropped.
    virtual int RecibeOrden(BufferMemoria& mensaje, int32_t jugador) = 0;

    // The positions checksum's records: every patrol, then every character not left out.
    virtual void GetPosicionesCrc(std::vector<PosicionCrc>& /*registros*/) {}
    // The checksum words of the data read while loading the mission.
    virtual void GetCrcDatos(int32_t& crc1, int32_t& crc2) { crc1 = crc2 = 0; }

    virtual void SetCheats(bool /*invisible*/, bool /*controlTodos*/) {}
    virtual void CambiaCheat(int32_t /*tipo*/) {}
    virtual void LanzaEvento(int32_t /*evento*/) {}
    virtual void MarcaChichinabos() {}
    // Leaves the developer switches of a single-player game behind.
    virtual void LimpiaDesarrollo() {}
    virtual void GrabaPartida(const std::string& /*clave*/, const std::string& /*mision*/) {}
    virtual void CargaPartida() {}
    virtual void ReiniciaMision() {}
    virtual void FinBriefing() {}
    virtual void MarcaVentana() {}
};
