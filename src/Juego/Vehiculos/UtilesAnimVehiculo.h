// What the vehicle animation managers share: binary angles for the binders, the tilt ramps, a sound
// key from its four letters and the cursor over a fixed little-endian saved block.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Degrees and radians to 32-bit binary angles (kept in floats for the binder).
constexpr double kGradABinAV = 4294967296.0 / 360.0;
constexpr double kRadABinAV = 2147483648.0 / 3.14159265358979323846;

inline int32_t ClaveAnimVehiculo(const char* c) {
    return int32_t((uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
                   uint32_t(uint8_t(c[3])));
}

// A binary angle held in a float, as the binders take it: the signed reading of the 32 bits.
inline float BinarioGrados(float grados) {
    return float(double(int32_t(uint32_t(int64_t(std::llround(grados * kGradABinAV))))));
}

inline float BinarioRadianes(float radianes) {
    return float(double(int32_t(uint32_t(int64_t(std::llround(double(radianes) * kRadABinAV))))));
}

inline float LimitaAV(float v, float maximo) { return v > maximo ? maximo : (v < -maximo ? -maximo : v); }

// One ramp toward a target: a step when farther than the largest change, else the target at once.
inline void RampaAV(float objetivoNuevo, float maximo, float& valor, uint8_t& activa, float& paso, float& objetivo) {
    if (std::fabs(objetivoNuevo) > maximo) {
        activa = 1, paso = objetivoNuevo > 0 ? maximo : -maximo, objetivo = objetivoNuevo;
        valor += paso;
        if ((paso > 0 && valor >= objetivo) || (paso < 0 && valor <= objetivo)) valor = objetivo, activa = 0;
    } else {
        valor = objetivoNuevo, activa = 0;
    }
}

// Fields of a fixed little-endian block, written into or read from it in order.
class CamposBloque {
public:
    CamposBloque(int g, uint8_t* d, int32_t n) : grabar(g), datos(d), tamano(n) {}
    void U(uint32_t& v) {
        if (!Cabe(4)) return;
        if (grabar) {
            for (int i = 0; i < 4; i++) datos[pos + i] = uint8_t(v >> (8 * i));
        } else {
            v = 0;
            for (int i = 0; i < 4; i++) v |= uint32_t(datos[pos + i]) << (8 * i);
        }
        pos += 4;
    }
    void I(int32_t& v) {
        uint32_t u = uint32_t(v);
        U(u);
        v = int32_t(u);
    }
    void F(float& v) {
        uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        U(u);
        std::memcpy(&v, &u, 4);
    }
    void F(float* v, int n) {
        for (int i = 0; i < n; i++) F(v[i]);
    }
    void B(uint8_t& v) {
        if (!Cabe(1)) return;
        if (grabar)
            datos[pos] = v;
        else
            v = datos[pos];
        pos++;
    }
    void Bytes(uint8_t* v, int32_t n) {
        if (!Cabe(n)) return;
        if (grabar)
            std::memcpy(datos + pos, v, size_t(n));
        else
            std::memcpy(v, datos + pos, size_t(n));
        pos += n;
    }
    // A name in a fixed field of n bytes; an unterminated one is cut to n - 1 characters.
    void Nombre(char* t, int32_t n) {
        Bytes(reinterpret_cast<uint8_t*>(t), n);
        t[n - 1] = 0;
    }
    // Zero bytes when saving, skipped when loading.
    void Cero(int32_t n) {
        if (!Cabe(n)) return;
        if (grabar) std::memset(datos + pos, 0, size_t(n));
        pos += n;
    }
    bool Completo() const { return pos == tamano; }

private:
    bool Cabe(int32_t n) const { return pos + n <= tamano; }
    int grabar;
    uint8_t* datos;
    int32_t tamano;
    int32_t pos = 0;
};
