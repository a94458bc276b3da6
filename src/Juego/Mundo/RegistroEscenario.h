// A scenario record of the world: a presence byte and the record's values, 108 bytes in all,
// saved and loaded as one block in its stored layout. The values' meaning belongs to the world;
// here they are kept as the bytes the saved form holds.
#pragma once

#include <cstdint>

class StreamGrabacion;

class RegistroEscenario {
public:
    static constexpr int32_t kTamano = 108;

    virtual ~RegistroEscenario() = default;
    // Saves or loads: the presence byte alone, then, when it is set, the whole block (the
    // presence byte again as its first byte). 0.
    virtual int Serializa(int grabar, StreamGrabacion& stream);
    // Before a load: an absent record with its values cleared.
    void Limpia();

    bool IsPresente() const { return datos[0] != 0; }

    uint8_t datos[kTamano] = {};
};
