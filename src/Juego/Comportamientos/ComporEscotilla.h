// The hatch inside a crewed tank: a character who uses it is put outside on the tank, beside its
// handling point, and climbs out while the lid opens and closes.
#pragma once

#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporInteriorVehiculo.h"

#include <cstdint>

class ComporEscotilla : public Compor {
public:
    enum : int32_t { LISTO = 0, SIN_ENLAZAR = 1, SIN_TANQUE = 2, SALIENDO = 3 };
    enum : int32_t { EV_SAL = 107, EV_FUERA = 108 };
    static constexpr uint32_t kTipo = 27;
    static constexpr uint32_t kBitEscotilla = 0x8000;
    static constexpr int32_t kLongToken = 256;

    ~ComporEscotilla() override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    char token[kLongToken] = {};
    Bicho* tanque = nullptr;
    Bicho* saliendo = nullptr;
    int32_t estado = SIN_TANQUE;
    int32_t cuenta = 0;
    RampaTapa rampa;

private:
    void Limpia();
    // Puts the character outside; 0 when placed, 1 when it could not be.
    int32_t Sal(Bicho* b);
    void Fin();
};
