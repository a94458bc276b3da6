// A save stream over a byte vector, for tests that look at or damage the bytes themselves.
#pragma once

#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Writes append; reads consume from the front and mark an error when short.
class StreamBytes : public StreamGrabacion {
public:
    int32_t Read(void* buffer, int32_t n) override {
        const int32_t quedan = int32_t(datos.size()) - pos;
        const int32_t k = n < quedan ? n : quedan;
        if (k > 0) std::memcpy(buffer, datos.data() + pos, size_t(k));
        pos += k;
        if (k < n) MarcaError("short");
        return k;
    }
    void Write(const void* buffer, int32_t n) override {
        const auto* b = static_cast<const uint8_t*>(buffer);
        datos.insert(datos.end(), b, b + n);
    }
    int64_t GetRestante() const override { return int64_t(datos.size()) - pos; }
    std::vector<uint8_t> datos;
    int32_t pos = 0;
};
