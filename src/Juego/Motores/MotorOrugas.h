// The motor of tracked vehicles: it turns on the spot with a turn rate that accelerates, backs
// toward targets behind it, drives by the projection of its speed on the way to the target, and
// when amphibious swims and sinks into water as it drives in.
#pragma once

#include "Juego/Motores/MotorVehiculo.h"

class MotorOrugas : public MotorVehiculoTierra {
public:
    // Motion states.
    enum : int32_t {
        INACTIVO = 0,
        DESACTIVADO = 1,
        EMPUJADO = 2,
        INERCIA = 3,
        GIRA_LEJOS = 4,
        GIRA_SITIO = 5,
        RECTO = 6,
        DIRECTO = 7,
        GIRANDO = 8,
        LLEGADO = 9,
        PAUSADO = 10,
        FALLIDO = 11
    };
    // How deep an amphibious vehicle sinks into water, and how fast for each unit driven.
    static constexpr float kHundimientoMax = 43.5f;
    static constexpr float kHundimientoPorUnidad = 0.87f;

    MotorOrugas() : MotorVehiculoTierra({GIRANDO, LLEGADO, PAUSADO, FALLIDO, DIRECTO}) {}

    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void IrAPunto(const float* punto) override;
    bool SetVelocidadVehiculo(uint32_t giro, float v1, float v2, float, float) override;
    bool IsMovil() override;
    bool ValidaPaso(PasoMotor* p) override;
    void Resincroniza() override;
    bool TestPasoMapa(PasoMotor* p) override;
    bool TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) override;
    bool IsPoligonoTransitable(PoligonoSuelo* p) override;
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    void OrdenModoA() override { teclaSegunda = 1; }

    // The class's own operations: placing it at a point, and the step of its motion state.
    virtual void ColocaEn(const float* punto, uint32_t angulo);
    virtual void CalculaPaso();

    uint8_t anfibio = 0;
    float orillaA[3] = {1e8f, 1e8f, 1e8f};
    float orillaB[3] = {1e8f, -1e8f, 1e8f};
    float hundimiento = 0;
    uint8_t enAgua = 0;
    uint8_t byteCero = 0;
    uint8_t retrocediendo = 0;
    float velocidades[2] = {};

private:
    void Limpia();
    void SetEstadoMov(int32_t nuevo) override;
    void OrdenMarcha(int signo) override;
    void OrdenGiro(int signo) override;
    float VelocidadMarcha() const override { return velocidades[segundaPuesta ? 1 : 0]; }
    void PasoEmpuje(PasoMotor& p);
    void Suaviza(PasoMotor& p);
    void Gira();
    void PasoMarcha();
    void PasoDirecto();
    void TomaPaso() override;
    void Agua(const float* posInicial, bool aguaInicial);
};
