// The motor of the hot-air balloon: a turn on the spot toward a heading, its turning speed easing
// toward the wanted one. The balloon's behaviour moves the balloon itself and asks this motor to
// test a place against the other moving bodies.
#pragma once

#include "Juego/Motores/Motor.h"

class MotorGlobo : public Motor {
public:
    enum : int32_t { INACTIVO = 0, DESACTIVADO = 1, GIRANDO = 2, LLEGADO = 4, PAUSADO = 5, FALLIDO = 6 };
    // The floor the balloon stands on: walkable, neither blocked nor forbidden.
    static bool FiltroSuelo(const PoligonoSuelo* p);

    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void GirarA(uint32_t angulo) override;
    bool SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int tipo) override;
    bool SetDestinoB(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba) override;
    void Stop() override;
    void Parar() override;
    void Desactivar() override;
    void Pausar() override;
    void Reanudar() override;
    bool IsPausado() override { return estadoGlobo == PAUSADO; }
    bool IsMovil() override { return estadoGlobo == GIRANDO; }
    void SetVelocidadGiro(uint32_t v) override { giroDeseado = v; }
    void GetRumboObjetivo(uint32_t* salida) override;
    void GetAnguloA(uint32_t* salida) override;
    void GetAnguloB(uint32_t* salida) override;
    PasoMotor* GetPaso() override { return &paso; }
    bool TestPasoMapa(PasoMotor* p) override;
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    bool TestColisionCon(PasoMotor* p, Bicho* e) override;
    // Any other moving body that is not a walker at the step; no pushing.
    bool TestChoqueBichos(PasoMotor* p) override;
    bool GetMarcaAnimador() override;
    void AplicaGiro(PasoMotor* p) override;
    void Resincroniza() override;

    // The turn of one tick into the step.
    virtual void CalculaGiro();

    int32_t estadoGlobo = 0;
    int32_t estadoGuardado = 0;
    PasoMotor paso;
    PasoMotor pasoAnterior;
    uint32_t rumboObjetivo = 0;
    uint32_t velAngularMax = 0;
    uint32_t giroDeseado = 0;
    uint32_t giroActual = 0;
    uint32_t acelAngular = 0;

private:
    void SetEstadoGlobo(int32_t nuevo);
};
