// Exact keys of a drawing's inputs: plain values and arrays appended as their bytes, compared
// whole with the last drawing's key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// The bytes of a plain value or array at the end of a key.
inline void PonClaveBytes(std::vector<uint8_t>& clave, const void* p, size_t n) {
    if (n == 0) return;
    const size_t antes = clave.size();
    clave.resize(antes + n);
    std::memcpy(clave.data() + antes, p, n);
}
template <class T> void PonClave(std::vector<uint8_t>& clave, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    PonClaveBytes(clave, &v, sizeof v);
}
template <class T> void PonClaveVector(std::vector<uint8_t>& clave, const std::vector<T>& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    PonClave(clave, v.size());
    PonClaveBytes(clave, v.data(), v.size() * sizeof(T));
}
