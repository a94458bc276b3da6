// Fixed-width little-endian fields over the save stream.
#include "utils/StreamGrabacion.h"

#include <cstring>
#include <type_traits>

// Turns integers and floats into little-endian bytes and back, with one flag choosing between
// writing and reading. The typed methods go through SerializaEntero, floats as the bits of a
// uint32_t, and end in Serializa, which calls Write or Read. The first error marked stays in
// error_ and mensaje_; from then on Serializa reads nothing, so later fields keep the values they
// had.
void StreamGrabacion::MarcaError(const char* mensaje) {
    if (error_) return;
    error_ = true;
    mensaje_ = mensaje ? mensaje : "save stream failed";
}

void StreamGrabacion::Serializa(int grabar, void* buffer, int32_t n) {
    if (n <= 0) return;
    if (grabar) {
        Write(buffer, n);
    } else if (!error_) {
        Read(buffer, n);
    }
}

namespace {

template <class T> void SerializaEntero(StreamGrabacion& s, int grabar, T& v) {
    using U = std::make_unsigned_t<T>;
    uint8_t b[sizeof(T)];
    if (grabar) {
        U u = U(v);
        // The lowest byte goes first whatever the byte order of the machine: 0x1234 in 16 bits
        // gives 0x34, then 0x12.
        for (size_t i = 0; i < sizeof(T); i++) b[i] = uint8_t(u >> (8 * i));
        s.Serializa(1, b, int32_t(sizeof(T)));
        return;
    }
    if (s.HayError()) return;
    s.Serializa(0, b, int32_t(sizeof(T)));
    // A short read leaves the field as it was.
    if (s.HayError()) return;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); i++) u = U(u | (U(b[i]) << (8 * i)));
    v = T(u);
}

} // namespace

void StreamGrabacion::SerializaUint8(int grabar, uint8_t& v) { SerializaEntero(*this, grabar, v); }
void StreamGrabacion::SerializaInt8(int grabar, int8_t& v) { SerializaEntero(*this, grabar, v); }
void StreamGrabacion::SerializaUint16(int grabar, uint16_t& v) { SerializaEntero(*this, grabar, v); }
void StreamGrabacion::SerializaInt16(int grabar, int16_t& v) { SerializaEntero(*this, grabar, v); }
void StreamGrabacion::SerializaUint32(int grabar, uint32_t& v) { SerializaEntero(*this, grabar, v); }
void StreamGrabacion::SerializaInt32(int grabar, int32_t& v) { SerializaEntero(*this, grabar, v); }

void StreamGrabacion::SerializaFloat(int grabar, float& v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    SerializaUint32(grabar, u);
    // Copying the bits avoids any numeric conversion, and v changes only after a clean read.
    if (!grabar && !HayError()) std::memcpy(&v, &u, 4);
}
