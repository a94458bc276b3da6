// The molotov member of the item throws: no order starts it; it shows the molotov button in the
// interface while the character holds one.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AULanzarMolotov : public AccionUsuario {
public:
    static constexpr int32_t kCodigo = 59;
    static constexpr int32_t kPalabraBits = 12;
    static constexpr uint32_t kBitMolotov = 0x2;
    // The button stays hidden in this state.
    static constexpr int32_t kEstadoLanzando = 2;

    int Init(NodoMsb* definicion) override;
    bool IsActiva() override { return estado != 0; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the counter and the point; a state other than 0 or 2, a negative
    // counter or a bad point fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = 0;
    int32_t contador = 0;
    PosMundo posObjetivo;
};
