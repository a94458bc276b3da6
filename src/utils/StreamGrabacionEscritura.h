// The writing save stream: a growing memory block that a saved game is written into before it
// goes to its file in one piece, behind the "SAVT" header.
#pragma once

#include "utils/StreamGrabacion.h"

#include <cstdint>

class Fichero;

class StreamGrabacionEscritura : public StreamGrabacion {
public:
    // The saved game's sizes: 1 MiB at first, 512 KiB more each time it is full.
    static constexpr int32_t kTamanoPartida = 1048576;
    static constexpr int32_t kPasoPartida = 524288;

    StreamGrabacionEscritura(int32_t tamanoInicial, int32_t paso);
    ~StreamGrabacionEscritura() override;
    StreamGrabacionEscritura(const StreamGrabacionEscritura&) = delete;
    StreamGrabacionEscritura& operator=(const StreamGrabacionEscritura&) = delete;

    int32_t Read(void*, int32_t) override { return 0; }
    // Appends n bytes, growing the block when needed; a block that cannot grow fails the stream.
    void Write(const void* buffer, int32_t n) override;

    // Writes the block to an open file: "SAVT", the int32 length and the data. 0 when every byte
    // was written; 1 for a null file, a failed stream or a short write.
    int SaveBloque(Fichero* fichero);

    const uint8_t* GetDatos() const { return inicio_; }
    int32_t GetTamano() const { return usado_; }
    int32_t GetCapacidad() const { return capacidad_; }

private:
    uint8_t* inicio_ = nullptr;
    int32_t usado_ = 0;
    int32_t capacidad_ = 0;
    int32_t paso_ = 0;
};
