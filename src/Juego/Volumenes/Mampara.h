// The volume of a partition: the base volume and its 29-byte partition data.
#pragma once

#include "Juego/Volumenes/Esfera.h"

class Mampara : public Esfera {
public:
    static constexpr int32_t kTamanoDatos = 29;

    ~Mampara() override { Mampara::Libera(); }
    void Reset() override;
    int32_t GetTipo() const override { return 5; }
    int32_t GetNumPuntosMuestra() const override { return 4; }
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint8_t datos[kTamanoDatos] = {};
};
