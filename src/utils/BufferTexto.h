// A growing zero-terminated text: expanded macro bodies and nodes written back as text.
#pragma once

#include <cstdint>

class BufferTexto {
public:
    BufferTexto() = default;
    ~BufferTexto() { Free(); }
    BufferTexto(const BufferTexto&) = delete;
    BufferTexto& operator=(const BufferTexto&) = delete;
    BufferTexto(BufferTexto&& otro) noexcept;
    BufferTexto& operator=(BufferTexto&& otro) noexcept;

    // Frees an owned block and starts over with 4096 bytes. 1 when the allocation fails.
    int Init();
    void Free();
    // Makes room for "bytes" more plus the terminator. 1 when the block cannot grow.
    int Crece(int32_t bytes);
    // Each append keeps the text terminated; 1 (and nothing appended) when it cannot grow.
    int AddCaracter(char c);
    int AddBytes(const char* bytes, int32_t n);
    int AddTexto(const char* texto);
    // Length 0, the text empty; the block stays.
    void Vacia();

    const char* GetTexto() const { return datos_ ? datos_ : ""; }
    int32_t GetLongitud() const { return longitud_; }
    int32_t GetCapacidad() const { return capacidad_; }

private:
    char* datos_ = nullptr;
    int32_t capacidad_ = 0;
    int32_t longitud_ = 0;
    bool propio_ = false;
};
