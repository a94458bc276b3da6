// The reading save stream: the data of a "SAVT" block read into memory in one piece, which the
// objects of a saved game then load themselves from.
#pragma once

#include "utils/StreamGrabacion.h"

#include <cstdint>

class Fichero;

class StreamGrabacionLectura : public StreamGrabacion {
public:
    StreamGrabacionLectura() = default;
    ~StreamGrabacionLectura() override;
    StreamGrabacionLectura(const StreamGrabacionLectura&) = delete;
    StreamGrabacionLectura& operator=(const StreamGrabacionLectura&) = delete;

    // Empties itself, then reads a SAVT block from an open file. 0 on success (a length of 0 gives
    // an empty stream); 1 for a null file, a missing tag, a bad length or a file shorter than its
    // length or one with bytes after the block, with the stream left empty and failed and
    // GetError saying why.
    int LoadBloque(Fichero* fichero);

    // Copies min(n, what remains) bytes and advances; a short read fails the stream.
    int32_t Read(void* buffer, int32_t n) override;
    void Write(const void*, int32_t) override {}
    int64_t GetRestante() const override { return int64_t(fin_) - int64_t(siguiente_); }

    int32_t GetTamano() const { return fin_; }

private:
    void Vacia();
    // True, with the block freed and the stream failed, when the file goes on after the block.
    bool HayBytesDetras(Fichero* fichero, uint8_t* bloque);

    uint8_t* inicio_ = nullptr;
    int32_t siguiente_ = 0;
    int32_t fin_ = 0;
};
