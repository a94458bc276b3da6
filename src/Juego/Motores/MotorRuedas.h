// The motor of wheeled vehicles: driven to a point or under direct keys with three speeds, it
// steers only while it moves, skids at its third speed, gives way to pushes along its own axis,
// takes automatic transfers and scrapes when blocked.
#pragma once

#include "Juego/Motores/MotorVehiculo.h"

class MotorRuedas : public MotorVehiculoTierra {
public:
    // Motion states.
    enum : int32_t {
        INACTIVO = 0,
        DESACTIVADO = 1,
        EMPUJADO = 2,
        INERCIA = 3,
        DIRIGIENDO = 4,
        RECTO = 5,
        DIRECTO = 6,
        GIRANDO = 7,
        LLEGADO = 8,
        PAUSADO = 9,
        FALLIDO = 10
    };

    MotorRuedas() : MotorVehiculoTierra({GIRANDO, LLEGADO, PAUSADO, FALLIDO, DIRECTO}) {}

    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void IrAPunto(const float* punto) override;
    bool SetVelocidadVehiculo(uint32_t giro, float v1, float v2, float v3, float) override;
    bool IsMovil() override;
    bool ValidaPaso(PasoMotor* p) override;
    void Resincroniza() override;
    bool TestPasoMapa(PasoMotor* p) override;
    bool TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) override;
    bool IsPoligonoTransitable(PoligonoSuelo* p) override;
    void OrdenModoA() override { teclaSegunda = 1; }
    void OrdenModoB() override { teclaTercera = 1; }

    // The class's own operations: placing it at a point, and the step of its motion state.
    virtual void ColocaEn(const float* punto, uint32_t angulo);
    virtual void CalculaPaso();

    uint8_t teclaTercera = 0;
    uint8_t acercandose = 0;
    uint8_t terceraPuesta = 0;
    uint8_t byteCero = 0;
    float ultimaDist2 = 0;
    float maniobrabilidad = 0;
    float velocidades[3] = {};
    int32_t ladoDerrape = 0;
    float umbralDerrape = 0;
    int32_t cuentaDerrape = 0;
    int32_t contadorGiro = 0;

    // Skid sides.
    enum : int32_t { SIN_DERRAPE = 0, DERRAPE_1 = 1, DERRAPE_2 = 2 };

private:
    void Limpia();
    void SetEstadoMov(int32_t nuevo) override;
    void OrdenMarcha(int signo) override;
    void OrdenGiro(int signo) override;
    float VelocidadMarcha() const override;
    // Displacement steps (no placement yet).
    void PasoEmpuje(PasoMotor& p);
    void PasoMarcha(float v);
    void Suaviza(PasoMotor& p, float nuevo);
    uint32_t Dirige();
    void Derrape();
    void TomaPaso() override;
};
