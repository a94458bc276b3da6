// Stand-in for the weapon data of a model row until the model and weapon tables are built: every
// name answers the empty record.
#pragma once

#include <cstdint>

class StreamGrabacion;

struct DatosArma {
    int32_t arma = 0;
    int32_t bando = 2;
    int32_t uniforme = 0;
    uint8_t hielo = 0;
    uint8_t japones = 0;
    uint8_t ss = 0;
    uint8_t sinVozDeImpacto = 0;
    int32_t rango = 0;
    uint32_t codigoTexto = 0;

    // arma 0, bando 2; the rest stays.
    void Clear() {
        arma = 0;
        bando = 2;
    }
    bool IsIgual(const DatosArma& o) const {
        return arma == o.arma && bando == o.bando && uniforme == o.uniforme && hielo == o.hielo &&
               japones == o.japones && ss == o.ss && sinVozDeImpacto == o.sinVozDeImpacto;
    }
    // The cleared record, and false: no table rows exist yet.
    static bool FindPorNombre(DatosArma& salida, const char* nombre);
    static const char* GetNombre(const DatosArma&) { return nullptr; }
    // 24 bytes as they lie: arma, bando, uniforme, the four flag bytes, rango, codigoTexto.
    int Serializa(int grabar, StreamGrabacion* s);
};
