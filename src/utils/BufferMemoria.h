// A memory block used as a byte stream: the payload of network messages and packed orders.
#pragma once

#include <cstdint>

class BufferMemoria {
public:
    enum Modo { COPIA = 0, TOMA = 1, ESCRITURA = 2, PRESTADO = 3 };

    BufferMemoria() = default;
    ~BufferMemoria() { Free(); }
    BufferMemoria(const BufferMemoria&) = delete;
    BufferMemoria& operator=(const BufferMemoria&) = delete;

    // 0 copies n bytes of the source, 1 takes the source block (from AllocMemoria) as its own,
    // 2 allocates n bytes to write, 3 borrows the source. Size n, position 0. Non-zero when the
    // buffer holds no data afterwards.
    int Set(int32_t n, void* fuente, int modo);
    void Free();
    // The n bytes at the position, which advances by n; null when they run past the size.
    // n = 0 reads a zero-terminated text; null when no terminator lies before the size.
    const void* Read(int32_t n);
    // Copies n bytes at the position (n = 0: a text with its terminator). The new position, or
    // -1 when the bytes do not fit (nothing is written then).
    int32_t Write(const void* fuente, int32_t n);

    uint8_t* GetDatos() const { return datos_; }
    int32_t GetTamano() const { return tamano_; }
    int32_t GetPosicion() const { return posicion_; }
    int32_t GetUsado() const { return usado_; }
    bool IsPropio() const { return propio_; }

private:
    uint8_t* datos_ = nullptr;
    int32_t tamano_ = 0;
    int32_t posicion_ = 0;
    int32_t usado_ = 0;
    bool propio_ = false;
};
