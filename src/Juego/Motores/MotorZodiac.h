// The inflatable boat's motor: it keeps its owner on water, drives to a point (backing toward one
// behind it), turns to a heading, drifts to rest after arriving, takes direct keys with two gears,
// gives way to pushes along its own axis and takes automatic transfers.
#pragma once

#include "Juego/Motores/MotorVehiculo.h"

class MotorZodiac : public MotorVehiculoAgua {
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

    MotorZodiac() : MotorVehiculoAgua({GIRANDO, LLEGADO, PAUSADO, FALLIDO, DIRECTO}) {}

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

    uint8_t marchaPuesta = 0;
    uint8_t byteLibre = 0;
    uint8_t marchaAtras = 0;
    float velocidades[2] = {};
    float aproximacion[3] = {};
    uint8_t objetivoConocido = 0;

private:
    void Limpia();
    void SetEstadoMov(int32_t nuevo) override;
    void OrdenMarcha(int signo) override;
    void OrdenGiro(int signo) override;
    float& Marcha(bool segunda) { return velocidades[segunda ? 1 : 0]; }
    void Gobierna(uint32_t meta);
    void PasoDirigido();
    void PasoDirecto();
    void Termina(PasoMotor& p);
    bool ObjetivoPasado(const PasoMotor& p) const;
    void TomaPaso() override;
};
