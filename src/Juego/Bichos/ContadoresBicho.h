// The attention counters of an entity: other creatures count themselves in while they deal with it
// (a soldier that takes it as its target raises one and lowers it when it lets go), plus one flag.
#pragma once

#include <cstdint>

class Bicho;
class StreamGrabacion;

class ContadoresBicho {
public:
    ContadoresBicho() = default;

    // Flags, owner and counters zeroed; valid. 0.
    int Init();
    void SetDueno(Bicho* b) { dueno = b; }
    // Flags, owner and counters zeroed; validity unchanged.
    void Clear();
    void Release() { valido = 0; }

    // The argument, the creature that counts itself, is not kept. The counters are plain integers.
    void IncA(void* = nullptr) { contadorA++; }
    void IncB(void* = nullptr) { contadorB++; }
    void IncC(void* = nullptr) { contadorC++; }
    void DecA(void* = nullptr) { contadorA--; }
    void DecB(void* = nullptr) { contadorB--; }
    void DecC(void* = nullptr) { contadorC--; }
    bool HasA() const { return contadorA != 0; }
    bool HasB() const { return contadorB != 0; }
    bool HasC() const { return contadorC != 0; }
    void SetFlag() { flags |= 1; }
    void ClearFlag() { flags &= ~1u; }

    // The valid byte and, when valid, "ENCU", flags, the owner as an entity reference, the three
    // counters and "ENCU" again. A failed owner skips the counters and clears the valid byte; a
    // tag that is not "ENCU" fails the load. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t valido = 0;
    uint32_t flags = 0;
    Bicho* dueno = nullptr;
    int32_t contadorA = 0;
    int32_t contadorB = 0;
    int32_t contadorC = 0;
};

// The entity's record with its presence word before it: loading a non-zero word creates a cleared
// record (replacing any held one), a zero word frees it. 0 on success.
int SerializaContadoresBicho(int grabar, ContadoresBicho*& contadores, StreamGrabacion* s);
