// Stand-in for the network message until its type table and accessors are built: the payload,
// whose first byte is the type, with its sender and receiver.
#pragma once

#include <cstdint>
#include <vector>

// The type whose arrival only marks its sender as synchronised.
constexpr uint8_t kTipoMensajeSincronizacion = 1;

class MensajeRed {
public:
    int32_t GetTipo() const { return Datos.empty() ? -1 : Datos[0]; }

    std::vector<uint8_t> Datos;
    uint32_t De = 0;
    uint32_t Para = 0;
};
