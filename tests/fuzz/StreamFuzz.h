// Shared by the save-block fuzz targets: a reading stream straight over the fuzzer's bytes.
#pragma once

#include "utils/StreamGrabacion.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Hands out the caller's bytes in order without copying or owning them, so the buffer must outlive
// the stream.
class StreamLecturaFuzz : public StreamGrabacion {
public:
    StreamLecturaFuzz(const uint8_t* d, size_t n) : datos_(d), tamano_(n) {}
    int32_t Read(void* buffer, int32_t n) override {
        // pos_ never passes tamano_, so the subtraction cannot wrap; a refused read moves nothing
        // and leaves buffer unwritten.
        if (n < 0 || size_t(n) > tamano_ - pos_) {
            MarcaError("cut short");
            return 0;
        }
        std::memcpy(buffer, datos_ + pos_, size_t(n));
        pos_ += size_t(n);
        return n;
    }
    void Write(const void*, int32_t) override {}
    int64_t GetRestante() const override { return int64_t(tamano_ - pos_); }

private:
    const uint8_t* datos_;
    size_t tamano_;
    size_t pos_ = 0;
};
