// The driver's seat inside a crewed tank: whoever sits there drives the tank to a point, stops it
// or steers it by keys.
#pragma once

#include "Juego/Comportamientos/ComporAsientoInterior.h"

class GestorEstadosVehiculo;

class ComporAsientoConductor : public ComporAsientoInterior {
public:
    static constexpr uint32_t kTipo = 25;
    static constexpr uint32_t kBitConductor = 0x2000;
    enum : int32_t { EV_IR_A = 7, EV_PARA = 9, EV_CONTROL_DIRECTO = 16, EV_TECLAS = 17, EV_FIN_CONTROL = 18 };
    // A drive order: the point and the fast byte.
    struct Destino {
        float pos[3] = {};
        uint8_t rapido = 0;
    };

    void Libera() override;
    int Init(NodoMsb* parametros) override;

    GestorEstadosVehiculo* estados = nullptr;
    float velNormal = 0, velRapida = 0;
    uint32_t velGiro = 0;
    uint8_t controlDirecto = 0;

protected:
    const char* GetClaveToken() const override { return "VEHICULO_QUE_CONDUCE"; }
    uint32_t GetTipo() const override { return kTipo; }
    uint32_t GetBitOferta() const override { return kBitConductor; }
    const char* GetAnimSentar() const override { return "SENTAR_EN_CONDUCTOR"; }
    Bicho* Bicho::*GetRefAsiento() const override { return &Bicho::asientoConductor; }
    void Enlazado() override;
    void Sentado() override;
    void Levantado() override;
    void Ocupado() override;
    bool SerializaPropio(int grabar, StreamGrabacion* s) override;
    void LimpiaPropio() override { estados = nullptr; }
    void MensajePropio(int32_t evento, intptr_t parametro) override;

private:
    void Teclas(const uint8_t* t);
};
