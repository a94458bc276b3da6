// The mission's one road for orders to characters: delivered at once in a single-player game,
// packed and queued for the next orders message in a network game, and unpacked and delivered
// from the messages of a processed turn.
#pragma once

#include "Juego/Ordenes/Orden.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class BufferMemoria;

class DespachadorOrdenes {
public:
    // The largest packed order: kind 14 with three 31-character tokens.
    static constexpr int32_t kCapacidad = 144;
    // The entity event that carries an order.
    static constexpr int32_t kEventoOrden = 4;
    // The polygon pair that stands for no polygon.
    static constexpr int32_t kSinSector = -4947;
    // Whether a network game runs; installed by the network layer, none means single-player.
    static inline bool (*s_EnRed)() = nullptr;
    // Told of each order as it reaches its entity; installed by a developer run's report.
    static inline void (*s_Entregada)(const Bicho* bicho, const Orden& orden) = nullptr;

    DespachadorOrdenes() = default;
    ~DespachadorOrdenes();
    DespachadorOrdenes(const DespachadorOrdenes&) = delete;
    DespachadorOrdenes& operator=(const DespachadorOrdenes&) = delete;

    // Takes the network flag for the mission. 0; 1 when a table row is out of place (the
    // dispatcher then stays uninitialised but still dispatches).
    int Init();
    void Libera();
    // Single-player: the log line, then event 4 to the entity (0). Network: the order packed
    // and queued; its packed size.
    int DaOrden(Bicho* bicho, const Orden& orden);
    // The wire form of the order to that entity, in a new buffer the caller owns; null for a
    // type outside the table.
    BufferMemoria* EmpaquetaOrden(const Bicho* bicho, const Orden& orden) const;
    // Reads one packed order at the message's position into a zero-filled record; references
    // that cannot be found are null. 0, or 1 when the message is cut or holds a type outside
    // the table: the position is then of no use and the rest of the message must be dropped.
    int DesempaquetaOrden(BufferMemoria& mensaje, Bicho*& bicho, Orden& orden) const;
    // Appends every pending order, oldest first, at the output's position and empties the
    // queue. The number of orders written; those that do not fit are dropped.
    int32_t VuelcaOrdenes(BufferMemoria& salida);
    // Unpacks one order of a message of that player and delivers it to its addressee; an order
    // of another giver or to an unknown addressee is read and not delivered. 0, or 1 when the
    // rest of the message must be dropped.
    int RecibeOrden(BufferMemoria& mensaje, int32_t jugadorMensaje);

    int32_t GetTotalPendiente() const { return totalPendiente; }
    int32_t GetNumPendientes() const { return pendientes.GetNumElementos(); }
    bool IsRed() const { return red != 0; }
    bool IsInicializado() const { return inicializado != 0; }

    uint8_t inicializado = 0;
    uint8_t red = 0;
    int32_t capacidad = 0;
    int32_t totalPendiente = 0;
    ListaEnlazada<BufferMemoria*> pendientes;

private:
    void VaciaPendientes();
};
