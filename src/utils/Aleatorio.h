// The deterministic random generator that every object owns: seeded from the object's name and
// saved with it, so recordings replay and network peers agree.
#pragma once

#include <cstdint>

class StreamGrabacion;

class Aleatorio {
public:
    static constexpr int32_t kMaximo = 32767;

    Aleatorio() = default;

    // Seed 0x12345678 folded with each character of the name (as a signed byte); null is "".
    int SetSemillaNombre(const char* nombre);
    // The next value, 0 to 32767.
    int32_t Next();
    int32_t GetMax() const { return kMaximo; }
    // A value from minimo to maximo, both included; minimo when the range is empty. Takes one
    // value of the sequence in every case.
    int32_t GetRango(int32_t minimo, int32_t maximo);

    void Free() { inicializado_ = 0; }
    void Clear() { inicializado_ = 0; }
    // Called before the fields are loaded from a save stream.
    void PreparaCarga() {}
    // Saved form: the initialised byte; when set, the seed and the extra word (little-endian).
    // 0 on success, 1 when the stream failed.
    int Serializa(int grabar, StreamGrabacion* s);

    bool IsInicializado() const { return inicializado_ != 0; }
    uint32_t GetSemilla() const { return semilla_; }
    void SetSemilla(uint32_t semilla) {
        semilla_ = semilla;
        inicializado_ = 1;
    }
    uint32_t GetExtra() const { return extra_; }
    void SetExtra(uint32_t extra) { extra_ = extra; }

private:
    uint8_t inicializado_ = 0;
    uint32_t semilla_ = 0;
    // Saved and restored with the seed; the generator itself does not use it.
    uint32_t extra_ = 0;
};
