// Test helpers of recording and playback: a temporary install folder with its OUTPUT folder and
// the rolling library, and the body lines of a recording file.
#pragma once

#include "ConstructorDatos/EscritorGrabacion.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/FicherosTemporales.h"
#include "utils/ParserMsb.h"

#include <string>
#include <vector>

class EntornoGrabacion {
public:
    EntornoGrabacion() {
        std::vector<uint8_t> grl = GrlRollingDemo();
        ok_ = EscribeFicheroDatos(Dir() / "DATA/BRIEFING/Rolling.grl", grl.data(), grl.size()) &&
              EscribeFicheroDatos(Dir() / "OUTPUT/.keep", std::string());
        anteriorParser_ = g_ParserMsb;
        g_ParserMsb = &parser_;
    }
    ~EntornoGrabacion() { g_ParserMsb = anteriorParser_; }
    bool Ok() const { return ok_; }
    const DirTemporal& Dir() const { return ficheros_.Dir(); }
    // A file below OUTPUT.
    std::string Salida(const std::string& nombre) const { return Dir() / ("OUTPUT/" + nombre); }
    bool EscribeSalida(const std::string& nombre, const std::string& texto) const {
        return EscribeFicheroDatos(Salida(nombre), texto);
    }

private:
    FicherosTemporales ficheros_;
    ParserMsb parser_;
    ParserMsb* anteriorParser_ = nullptr;
    bool ok_ = false;
};

// The lines of a text split at CR LF (the last empty piece dropped).
inline std::vector<std::string> LineasCrLf(const std::string& texto) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i < texto.size()) {
        size_t j = texto.find("\r\n", i);
        if (j == std::string::npos) {
            v.push_back(texto.substr(i));
            break;
        }
        v.push_back(texto.substr(i, j - i));
        i = j + 2;
    }
    return v;
}

// The body of a recording: its lines after the five header lines.
inline std::vector<std::string> Cuerpo(const std::string& texto) {
    std::vector<std::string> v = LineasCrLf(texto);
    if (v.size() <= 5) return {};
    return std::vector<std::string>(v.begin() + 5, v.end());
}
