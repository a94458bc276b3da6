// A bounds-checked cursor over an open stream: every read and seek is checked against the
// stream's size before it is made, and values are decoded little-endian through LectorBytes.
#pragma once

#include "utils/Fichero.h"
#include "utils/LectorBytes.h"

#include <cstdint>

class LectorStream {
public:
    explicit LectorStream(Fichero* f) : f_(f) {
        if (!f_) return;
        int32_t t = f_->GetTamano(), p = f_->Tell();
        tamano_ = t > 0 ? uint32_t(t) : 0;
        pos_ = p > 0 && uint32_t(p) <= tamano_ ? uint32_t(p) : 0;
    }

    bool Valido() const { return f_ != nullptr; }
    uint32_t Tamano() const { return tamano_; }
    uint32_t Posicion() const { return pos_; }
    uint32_t Restante() const { return tamano_ - pos_; }
    // False past the end (the stream is not moved then).
    bool VeA(uint32_t pos) {
        if (!f_ || pos > tamano_) return false;
        f_->Seek(int32_t(pos), Fichero::SEEK_INICIO);
        pos_ = pos;
        return true;
    }
    // After a reader that moved the stream itself.
    void Sincroniza() {
        int32_t p = f_ ? f_->Tell() : 0;
        pos_ = p > 0 && uint32_t(p) <= tamano_ ? uint32_t(p) : tamano_;
    }
    bool Lee(void* destino, uint32_t n) {
        if (!f_ || n > Restante()) return false;
        if (n == 0) return true;
        if (f_->Read(destino, int32_t(n)) != int32_t(n)) {
            Sincroniza();
            return false;
        }
        pos_ += n;
        return true;
    }
    bool LeeUint32(uint32_t& v) {
        uint8_t b[4];
        if (!Lee(b, 4)) return false;
        LectorBytes r(b, 4);
        return r.LeeUint32(v);
    }
    bool LeeInt32(int32_t& v) {
        uint32_t u = 0;
        if (!LeeUint32(u)) return false;
        v = int32_t(u);
        return true;
    }
    bool LeeFloat(float& v) {
        uint8_t b[4];
        if (!Lee(b, 4)) return false;
        LectorBytes r(b, 4);
        return r.LeeFloat(v);
    }

private:
    Fichero* f_ = nullptr;
    uint32_t tamano_ = 0;
    uint32_t pos_ = 0;
};
