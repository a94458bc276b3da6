// The one bounds-checked cursor through which files, saves and network messages are read, and its
// writing counterpart. Every value is little-endian with a fixed width.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Reads and writes binary data over byte buffers. LectorBytes walks a buffer it doesn't own, so
// the bytes must stay alive and unmoved while it is in use. Its reads check the remaining length
// first, and a failed read returns false with both the cursor and the caller's variable unchanged.
// EscritorBytes appends to a vector of its own with the same byte order and field layout, so
// values read back in the order they were written.
class LectorBytes {
public:
    LectorBytes(const void* datos, size_t tamano) : datos_(static_cast<const uint8_t*>(datos)), tamano_(tamano) {}
    explicit LectorBytes(const std::vector<uint8_t>& v) : LectorBytes(v.data(), v.size()) {}

    // Can't wrap below zero, because every move of the cursor keeps pos_ <= tamano_.
    size_t Restante() const { return tamano_ - pos_; }
    size_t Posicion() const { return pos_; }
    size_t Tamano() const { return tamano_; }
    bool Fin() const { return pos_ == tamano_; }
    const uint8_t* Actual() const { return datos_ + pos_; }

    bool Salta(size_t n) {
        // Compared with what is left rather than as pos_ + n > tamano_, a sum that a huge n could
        // wrap round.
        if (n > Restante()) return false;
        pos_ += n;
        return true;
    }
    // Absolute move, backwards or forwards. pos == tamano_ is accepted and leaves the cursor at
    // the end.
    bool VeA(size_t pos) {
        if (pos > tamano_) return false;
        pos_ = pos;
        return true;
    }
    bool LeeBytes(void* destino, size_t n) {
        if (n > Restante()) return false;
        if (n) std::memcpy(destino, datos_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool LeeUint8(uint8_t& v) { return LeeEntero(v); }
    bool LeeInt8(int8_t& v) { return LeeEntero(v); }
    bool LeeUint16(uint16_t& v) { return LeeEntero(v); }
    bool LeeInt16(int16_t& v) { return LeeEntero(v); }
    bool LeeUint32(uint32_t& v) { return LeeEntero(v); }
    bool LeeInt32(int32_t& v) { return LeeEntero(v); }
    bool LeeUint64(uint64_t& v) { return LeeEntero(v); }
    bool LeeInt64(int64_t& v) { return LeeEntero(v); }
    bool LeeFloat(float& v) {
        uint32_t u = 0;
        if (!LeeUint32(u)) return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool LeeDouble(double& v) {
        uint64_t u = 0;
        if (!LeeUint64(u)) return false;
        std::memcpy(&v, &u, 8);
        return true;
    }
    // A text in a fixed field of n bytes; false when the field holds no terminator.
    bool LeeCadenaFija(std::string& s, size_t n) {
        if (n > Restante()) return false;
        const void* fin = std::memchr(datos_ + pos_, 0, n);
        if (!fin) return false;
        // The text stops at the first zero but the cursor passes the whole field: with n = 8 and
        // the bytes 'A', 'B', 0, s becomes "AB" and pos_ grows by 8.
        s.assign(reinterpret_cast<const char*>(datos_ + pos_), static_cast<const uint8_t*>(fin) - (datos_ + pos_));
        pos_ += n;
        return true;
    }

private:
    // Builds the value byte by byte, lowest first, so the result doesn't depend on the machine's
    // byte order: 0x34 0x12 gives 0x1234. The work is done in the unsigned type and converted
    // last, so 0xFE 0xFF read as int16_t gives -2.
    template <class T> bool LeeEntero(T& v) {
        if (sizeof(T) > Restante()) return false;
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (size_t i = 0; i < sizeof(T); i++) u = U(u | (U(datos_[pos_ + i]) << (8 * i)));
        v = T(u);
        pos_ += sizeof(T);
        return true;
    }

    const uint8_t* datos_;
    size_t tamano_;
    size_t pos_ = 0;
};

class EscritorBytes {
public:
    std::vector<uint8_t>& Datos() { return datos_; }
    const std::vector<uint8_t>& Datos() const { return datos_; }
    size_t Tamano() const { return datos_.size(); }

    // origen must not point into datos_ itself, since the insertion may move the vector's storage.
    void EscribeBytes(const void* origen, size_t n) {
        const auto* p = static_cast<const uint8_t*>(origen);
        datos_.insert(datos_.end(), p, p + n);
    }
    void EscribeCeros(size_t n) { datos_.insert(datos_.end(), n, 0); }
    void EscribeUint8(uint8_t v) { EscribeEntero(v); }
    void EscribeInt8(int8_t v) { EscribeEntero(v); }
    void EscribeUint16(uint16_t v) { EscribeEntero(v); }
    void EscribeInt16(int16_t v) { EscribeEntero(v); }
    void EscribeUint32(uint32_t v) { EscribeEntero(v); }
    void EscribeInt32(int32_t v) { EscribeEntero(v); }
    void EscribeUint64(uint64_t v) { EscribeEntero(v); }
    void EscribeInt64(int64_t v) { EscribeEntero(v); }
    void EscribeFloat(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        EscribeUint32(u);
    }
    void EscribeDouble(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        EscribeUint64(u);
    }
    // A text in a fixed field of n bytes, cut to n - 1 characters, zero-padded.
    void EscribeCadenaFija(const std::string& s, size_t n) {
        if (n == 0) return;
        // One byte is kept for the terminator that LeeCadenaFija needs: "HOLA" with n = 4 is
        // written as "HOL" and a zero.
        size_t l = s.size() < n - 1 ? s.size() : n - 1;
        EscribeBytes(s.data(), l);
        EscribeCeros(n - l);
    }
    // Overwrites a 32-bit value already written (offsets and sizes known only later).
    void ParcheaUint32(size_t pos, uint32_t v) {
        // Never grows the buffer: bytes that would fall past the end are dropped, so the four
        // placeholder bytes must be written first.
        for (size_t i = 0; i < 4 && pos + i < datos_.size(); i++) datos_[pos + i] = uint8_t(v >> (8 * i));
    }

private:
    template <class T> void EscribeEntero(T v) {
        using U = std::make_unsigned_t<T>;
        U u = U(v);
        for (size_t i = 0; i < sizeof(T); i++) datos_.push_back(uint8_t(u >> (8 * i)));
    }

    std::vector<uint8_t> datos_;
};
