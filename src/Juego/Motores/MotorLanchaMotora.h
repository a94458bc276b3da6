// The motor boat's motor: it keeps its owner on water, cruises along its heading toward a point
// (backing toward one far behind it), brakes and creeps toward a near point off its bow, turns to a
// heading, coasts to rest, takes direct keys with two gears and slides sideways when steered at a
// standstill, deflects from obstacles and scrapes with a crash sound when blocked.
#pragma once

#include "Juego/Motores/Motor.h"

class MotorLanchaMotora : public Motor {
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

    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void SetModoVelocidad(float v) override;
    void SetDestinoVehiculo(const float* punto, float v, int) override;
    void IrAPunto(const float* punto) override;
    void Stop() override;
    void Parar() override;
    void Desactivar() override;
    bool SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) override;
    bool SetDestinoB(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int) override {
        return SetDestino(pol, punto, angulo, 0, 0);
    }
    void GirarA(uint32_t angulo) override;
    void Pausar() override;
    void Reanudar() override;
    bool IsPausado() override { return estadoMov == PAUSADO; }
    bool SetVelocidadVehiculo(uint32_t giro, float v1, float v2, float v3, float) override;
    bool TestAndClearFlag10() override;
    void SetVelocidadGiro(uint32_t v) override { velGiroDeseada = v; }
    float GetVelocidad() override;
    const float* GetVectorVelocidad() override { return ultimoDesp; }
    float GetVelocidadMax() override;
    void GetVectorAvance(float* salida) override;
    float GetVelocidadTope() override { return velMax; }
    float GetAceleracion() override { return acel; }
    void GetRumboObjetivo(uint32_t* s) override {
        if (s) *s = rumboObjetivo;
    }
    void GetAnguloA(uint32_t* s) override {
        if (s) *s = velGiroActual;
    }
    void GetAnguloB(uint32_t* s) override {
        if (s) *s = velGiroDeseada;
    }
    bool IsMovil() override;
    void RecibeEmpujeDe(Bicho* b, float fuerza) override;
    void RecibeEmpuje(const EmpujeMotor& e) override;
    bool ValidaPaso(PasoMotor* p) override;
    void ResetVelocidad() override;
    PasoMotor* GetPaso() override { return &paso; }
    void AplicaGiro(PasoMotor* p) override;
    void AplicaPaso(PasoMotor* p) override;
    void Resincroniza() override;
    void SetValorVehiculo(PoligonoSuelo* p) override { transferPendiente = p; }
    bool TestPasoMapa(PasoMotor* p) override;
    bool TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) override;
    bool IsPoligonoTransitable(PoligonoSuelo* p) override;
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    bool TestColisionCon(PasoMotor* p, Bicho* e) override;
    void OrdenAvanzar() override { OrdenMarcha(1); }
    void OrdenRetroceder() override { OrdenMarcha(-1); }
    void OrdenGiroPositivo() override { OrdenGiro(1); }
    void OrdenGiroNegativo() override { OrdenGiro(-1); }
    void OrdenModoA() override {
        if (controlDirecto) teclaSegunda = 1;
    }

    // The class's own operations: placing it at a point, and the step of its motion state.
    virtual void ColocaEn(const float* punto, uint32_t angulo);
    virtual void CalculaPaso();

    int32_t estadoMov = 0;
    int32_t estadoGuardado = 0;
    uint8_t controlDirecto = 0;
    uint8_t teclaMarcha = 0;
    uint8_t teclaGiro = 0;
    uint8_t conducido = 0;
    uint8_t segundaPuesta = 0;
    uint8_t byteLibre = 0;
    // A turn key at a standstill: the boat slides 0.025 a tick toward heading + 90 degrees (-1) or
    // heading - 90 degrees (+1).
    uint8_t deslizaLado = 0;
    int32_t ladoDesliza = 0;
    uint8_t teclaSegunda = 0;
    uint8_t marchaAtras = 0;
    PasoMotor paso;
    PasoMotor pasoAnterior;
    uint32_t rumboObjetivo = 0;
    uint32_t velAngularMax = 0;
    uint32_t velGiroDeseada = 0;
    uint32_t velGiroActual = 0;
    uint32_t acelAngular = 0;
    float objetivo[3] = {};
    float ultimoDesp[2] = {};
    float inicio[3] = {};
    float velMax = 0;
    float velocidades[2] = {};
    float velocidad = 0;
    float acel = 0;
    uint8_t suavizado = 0;
    float sumaEmpuje[2] = {};
    uint32_t numEmpujes = 0;
    int32_t palabrasLibres[3] = {};
    // Multiplies every displacement; whoever lowers it sees it recover by x 1.1 a tick.
    float factorVelocidad = 1.0f;
    float factorAnterior = 1.0f;
    uint8_t movido = 0;
    uint8_t movido2 = 0;
    PoligonoSuelo* transferPendiente = nullptr;
    uint8_t transferLibre = 1;

private:
    void Limpia();
    void SetEstadoMov(int32_t nuevo);
    bool Desactivado() const { return estadoMov == DESACTIVADO; }
    void OrdenMarcha(int signo);
    void OrdenGiro(int signo);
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
    void TomaPaso();
    void ManejaBloqueo();
};
