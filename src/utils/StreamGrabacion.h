// The save stream: every object saves and loads itself through one two-way operation that walks
// its fields in a fixed order, writing each (flag non-zero) or reading it back (flag zero).
// Values go in fixed widths, little-endian, one field at a time.
#pragma once

#include <cstdint>
#include <string>

class StreamGrabacion {
public:
    virtual ~StreamGrabacion() = default;

    // Copies the next n bytes into the buffer and returns how many were copied; a short read
    // leaves the rest of the buffer as it was and marks the stream failed.
    virtual int32_t Read(void* buffer, int32_t n) = 0;
    // Appends n bytes.
    virtual void Write(const void* buffer, int32_t n) = 0;
    // Bytes left to read; a writing stream has no end.
    virtual int64_t GetRestante() const { return INT64_MAX; }

    // Write when saving, else Read. A failed stream reads nothing more, so a damaged save cannot
    // drive the rest of a load.
    void Serializa(int grabar, void* buffer, int32_t n);
    void SerializaUint8(int grabar, uint8_t& v);
    void SerializaInt8(int grabar, int8_t& v);
    void SerializaUint16(int grabar, uint16_t& v);
    void SerializaInt16(int grabar, int16_t& v);
    void SerializaUint32(int grabar, uint32_t& v);
    void SerializaInt32(int grabar, int32_t& v);
    void SerializaFloat(int grabar, float& v);

    // The first failure of a save or load, with its message; later ones do not replace it.
    bool HayError() const { return error_; }
    const char* GetError() const { return mensaje_.c_str(); }
    void MarcaError(const char* mensaje);

protected:
    void LimpiaError() {
        error_ = false;
        mensaje_.clear();
    }

private:
    bool error_ = false;
    std::string mensaje_;
};
