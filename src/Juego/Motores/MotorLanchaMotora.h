// The motor boat's motor: it keeps its owner on water, cruises along its heading toward a point
// (backing toward one far behind it), brakes and creeps toward a near point off its bow, turns to a
// heading, coasts to rest, takes direct keys with two gears and slides sideways when steered at a
// standstill, deflects from obstacles and scrapes with a crash sound when blocked.
#pragma once

#include "Juego/Motores/MotorVehiculo.h"

class MotorLanchaMotora : public MotorVehiculoAgua {
public:
    // Motion states.
    enum : int32_t {
        INACTIVO = 0,
        DESACTIVADO = 1,
        EMPUJADO = 2,
        INERCIA = 3,
        DIRIGIENDO = 4,
        FRENANDO = 5,
        CRUCERO = 6,
        GIRANDO = 7,
        DIRECTO = 8,
        LLEGADO = 9,
        PAUSADO = 10,
        FALLIDO = 11
    };
    // Countdowns of the crash sound after a slide and after a refused step.
    static constexpr int32_t kPausaSonidoDeslizado = 35;
    static constexpr int32_t kPausaSonidoBloqueado = 15;

    MotorLanchaMotora() : MotorVehiculoAgua({GIRANDO, LLEGADO, PAUSADO, FALLIDO, DIRECTO}) {}

    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void IrAPunto(const float* punto) override;
    bool SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) override;
    void GirarA(uint32_t angulo) override;
    bool SetVelocidadVehiculo(uint32_t giro, float v1, float v2, float v3, float) override;
    float GetVelocidad() override;
    float GetVelocidadMax() override;
    bool IsMovil() override;
    void RecibeEmpuje(const EmpujeMotor& e) override;
    bool ValidaPaso(PasoMotor* p) override;
    void OrdenModoA() override {
        if (controlDirecto) teclaSegunda = 1;
    }

    // The class's own operations: placing it at a point, and the step of its motion state.
    virtual void ColocaEn(const float* punto, uint32_t angulo);
    virtual void CalculaPaso();

    uint8_t byteLibre = 0;
    // A turn key at a standstill: the boat slides 0.025 a tick toward heading + 90 degrees (-1) or
    // heading - 90 degrees (+1).
    uint8_t deslizaLado = 0;
    int32_t ladoDesliza = 0;
    uint8_t marchaAtras = 0;
    float inicio[3] = {};
    float velocidades[2] = {};
    // Multiplies every displacement; whoever lowers it sees it recover by x 1.1 a tick.
    float factorVelocidad = 1.0f;
    float factorAnterior = 1.0f;

private:
    void Limpia();
    void SetEstadoMov(int32_t nuevo) override;
    void OrdenMarcha(int signo) override;
    void OrdenGiro(int signo) override;
    float& Marcha(bool segunda) { return velocidades[segunda ? 1 : 0]; }
    uint32_t RumboAlObjetivo();
    void Gobierna(uint32_t meta);
    void GobiernaAmortiguado();
    void Suaviza(float peso);
    void Coloca(const float* origen, PoligonoSuelo* desde, bool conFactor);
    void PasoCrucero();
    void PasoFrenando();
    void PasoDirecto();
    bool Llegado() const;
    void TomaPaso() override;
};
