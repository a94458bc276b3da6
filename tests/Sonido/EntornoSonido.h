// Test helpers of the sound subsystem: a temporary install folder behind the file manager, WAV
// files written into it, and a sound device that renders into memory.
#pragma once

#include "ConstructorDatos/EscritorSonidos.h"
#include "ConstructorDatos/Ordenes.h"
#include "Plataforma/MezcladorAudio.h"
#include "Sonido/DispositivoSonido.h"
#include "comun/FicherosTemporales.h"

#include <cstdint>
#include <string>
#include <vector>

class EntornoSonido {
public:
    // Writes a file below the install folder ("DATA/SONIDOS/X.WAV").
    bool Escribe(const std::string& nombre, const std::vector<uint8_t>& datos) const {
        return EscribeFicheroDatos(Dir() / nombre, datos.data(), datos.size());
    }
    bool EscribeTexto(const std::string& nombre, const std::string& texto) const {
        return EscribeFicheroDatos(Dir() / nombre, texto);
    }
    bool EscribeWAVSonidos(const std::string& nombre, const DatosWAV& wav) const {
        return Escribe("DATA/SONIDOS/" + nombre, EscribeWAV(wav));
    }
    const DirTemporal& Dir() const { return ficheros_.Dir(); }

private:
    FicherosTemporales ficheros_;
};

// Bytes that tell their position apart (never the 8-bit silence).
inline std::vector<uint8_t> Patron(size_t n, uint32_t semilla = 1) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) {
        uint8_t b = uint8_t((i * 7 + semilla * 13) % 251);
        v[i] = b == 0x80 ? 0x81 : b;
    }
    return v;
}

inline DatosWAV Wav8Mono(int32_t frecuencia, std::vector<uint8_t> muestras, int64_t loopInicio = -1,
                         int64_t loopFin = -1) {
    DatosWAV w;
    w.frecuencia = frecuencia;
    w.bits = 8;
    w.canales = 1;
    w.muestras = std::move(muestras);
    w.loopInicio = loopInicio;
    w.loopFin = loopFin;
    return w;
}

// Renders frames and returns the left channel.
inline std::vector<int16_t> RenderIzq(MezcladorAudio& m, int32_t frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
    m.Mezcla(s.data(), frames);
    std::vector<int16_t> izq(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; i++) izq[size_t(i)] = s[size_t(i) * 2];
    return izq;
}

// The mixer output of an 8-bit sample at full volume.
inline int16_t Salida8(uint8_t b) { return int16_t((int32_t(b) - 128) * 256); }
