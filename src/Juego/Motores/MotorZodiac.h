// The inflatable boat's motor: it keeps its owner on water, drives to a point (backing toward one
// behind it), turns to a heading, drifts to rest after arriving, takes direct keys with two gears,
// gives way to pushes along its own axis and takes automatic transfers.
#pragma once

#include "Juego/Motores/Motor.h"

// Deep or shallow water a boat may float on.
bool FiltroAguaZodiac(const PoligonoSuelo* p);

class MotorZodiac : public Motor {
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
    uint8_t marchaPuesta = 0;
    uint8_t byteLibre = 0;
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
    float velMax = 0;
    float velocidades[2] = {};
    float velocidad = 0;
    float acel = 0;
    uint8_t suavizado = 0;
    float sumaEmpuje[2] = {};
    uint32_t numEmpujes = 0;
    int32_t palabrasLibres[3] = {};
    float aproximacion[3] = {};
    uint8_t objetivoConocido = 0;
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
    void Gobierna(uint32_t meta);
    void PasoDirigido();
    void PasoDirecto();
    void Termina(PasoMotor& p);
    bool ObjetivoPasado(const PasoMotor& p) const;
    void TomaPaso();
    void ManejaBloqueo();
};
