// A read-only stream over the fuzzer's bytes, and engine readers whose files open as those bytes.
#pragma once

#include "utils/Fichero.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class FicheroMemoriaFuzz : public Fichero {
public:
    FicheroMemoriaFuzz(const uint8_t* d, size_t n) : d_(d), n_(int32_t(n > 0x7FFFFFFF ? 0x7FFFFFFF : n)) {
        abierto_ = true;
    }
    int32_t Read(void* b, int32_t bytes) override {
        if (bytes <= 0 || pos_ >= n_) return 0;
        int32_t k = bytes < n_ - pos_ ? bytes : n_ - pos_;
        std::memcpy(b, d_ + pos_, size_t(k));
        pos_ += k;
        return k;
    }
    void ReadLine(char* b, int32_t t) override {
        if (t > 0) b[0] = 0;
    }
    bool IsEOF() override { return pos_ >= n_; }
    int32_t Seek(int32_t o, int origen) override {
        int64_t base = origen == SEEK_INICIO ? 0 : origen == SEEK_FINAL ? n_ : pos_;
        int64_t p = base + o;
        if (p >= 0 && p <= n_) pos_ = int32_t(p);
        return 0;
    }
    int32_t Tell() override { return pos_; }
    int32_t GetTamano() override { return n_; }

private:
    const uint8_t* d_;
    int32_t n_;
    int32_t pos_ = 0;
};

// A reader of the engine whose files all open as the fuzzer's bytes.
template <class Base> class SobreBytesFuzz : public Base {
public:
    SobreBytesFuzz(const uint8_t* d, size_t n) : d_(d), n_(n) {}

protected:
    Fichero* AbreFichero(const char*) override { return new FicheroMemoriaFuzz(d_, n_); }

private:
    const uint8_t* d_;
    size_t n_;
};
