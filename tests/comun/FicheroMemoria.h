// A file stream over bytes in memory, for feeding readers in tests and fuzz targets; writes can be
// made to fail after a budget of bytes, as a full disk would.
#pragma once

#include "utils/Fichero.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class FicheroMemoria : public Fichero {
public:
    explicit FicheroMemoria(std::vector<uint8_t> datos = {}, int64_t presupuesto = -1)
        : datos_(std::move(datos)), presupuesto_(presupuesto) {
        abierto_ = true;
    }
    int32_t Read(void* buffer, int32_t bytes) override {
        if (bytes <= 0 || pos_ >= datos_.size()) return 0;
        size_t n = std::min(size_t(bytes), datos_.size() - pos_);
        std::memcpy(buffer, datos_.data() + pos_, n);
        pos_ += n;
        return int32_t(n);
    }
    // Writes at most what the budget allows and reports the short count.
    int32_t Write(const void* buffer, int32_t bytes) override {
        if (bytes <= 0) return 0;
        int64_t n = bytes;
        if (presupuesto_ >= 0) {
            n = std::min<int64_t>(n, presupuesto_);
            presupuesto_ -= n;
        }
        const auto* p = static_cast<const uint8_t*>(buffer);
        datos_.insert(datos_.end(), p, p + n);
        pos_ = datos_.size();
        return int32_t(n);
    }
    void ReadLine(char* buffer, int32_t tamano) override {
        if (tamano > 0) buffer[0] = 0;
    }
    bool IsEOF() override { return pos_ >= datos_.size(); }
    int32_t Seek(int32_t d, int origen) override {
        int64_t base = origen == SEEK_INICIO ? 0 : (origen == SEEK_FINAL ? int64_t(datos_.size()) : int64_t(pos_));
        pos_ = size_t(std::clamp<int64_t>(base + d, 0, int64_t(datos_.size())));
        return 0;
    }
    int32_t Tell() override { return int32_t(pos_); }
    int32_t GetTamano() override { return int32_t(datos_.size()); }
    const std::vector<uint8_t>& Datos() const { return datos_; }

private:
    std::vector<uint8_t> datos_;
    size_t pos_ = 0;
    int64_t presupuesto_;
};
