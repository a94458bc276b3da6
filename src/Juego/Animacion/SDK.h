// The eight-wheeled armoured car's binder: hull attitude and height, two steering axle pairs, wheel
// spin and heights, turret and three hatches.
#pragma once

#include "Juego/Animacion/FiltrosVehiculos.h"

#include <cstdint>

class GEControlJuntasSDK;

class SDK : public FiltroNodos {
public:
    enum : uint32_t {
        BIT_ACTITUD = 1u << 0,
        BIT_ALTURA = 1u << 1,
        BIT_GIRO = 1u << 2,
        BIT_DIRECCION = 1u << 3,
        BIT_DIRECCION2 = 1u << 4,
        BIT_TORRETA = 1u << 6,
        BIT_ESCOTILLA = 1u << 8,
        BIT_TRASERAS = 1u << 9,
    };
    static constexpr int32_t kRuedas = 4; // a side
    enum { IZQ, DER };

    void SetArticulacion4(float cabeceo, float balanceo) override;
    void SetArticulacion5(float altura) override;
    float GetAlturaCuerpo() const override { return altura; }
    void SetArticulacion29(float angulo) override;
    void SetArticulacion30(float angulo) override;
    int32_t SetArticulacion32(float angulo) override;
    void SetArticulacion37(float angulo) override;
    void SetArticulacion40(float apertura) override;
    void SetArticulacion41(float apertura) override;
    // Wheel index below kRuedas; others are ignored.
    int32_t SetArticulacion42(float indice, float altura) override;
    int32_t SetArticulacion43(float indice, float altura) override;

    GEControlJuntasSDK* GetSDK() const;

    float cabeceo = 0.0f, balanceo = 0.0f;
    float direccion = 0.0f, direccion2 = 0.0f;
    float giro = 0.0f, altura = 0.0f, torreta = 0.0f;
    float escotilla = 0.0f, traseras = 0.0f;
    float alturas[2][kRuedas] = {}; // left, right
    uint8_t puestas[2][kRuedas] = {};
    int32_t nodoCuerpo = -1, nodoTorreta = -1;
    int32_t nodoRueda[2][kRuedas] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}}; // left, right
    int32_t nodoEscotilla = -1;
    int32_t nodoTrasera[2] = {-1, -1}; // left, right
    int32_t nodoSobrante = -1;         // looked up and saved, driven by nothing

protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    int32_t& Nodo(int32_t i) override;
    GEControlJuntas* CreaControl() const override;
    void CopiaNodos() override;
    void LimpiaValores() override;
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;

private:
    int32_t SetRueda(int lado, float indice, float h);
};
