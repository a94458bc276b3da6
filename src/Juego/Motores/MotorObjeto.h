// The motor of an object that turns in place toward a heading, with an angular acceleration.
#pragma once

#include "Juego/Motores/Motor.h"

// Holds the state, the step records and the turning speeds of a motor that rotates its owner
// without travelling: it reports a top speed of zero, ignores pushes and refuses a step offered to
// ValidaPaso. The getters read the fields directly, and those that take a pointer write nothing
// when it is null.
class MotorObjeto : public Motor {
public:
    enum : int32_t { INACTIVO = 0, DESACTIVADO = 1, GIRANDO = 2, HECHO = 4, PAUSADO = 5, FALLIDO = 6 };

    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void GirarA(uint32_t angulo) override;
    bool SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int tipo) override;
    bool SetDestinoB(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba) override {
        return SetDestino(pol, punto, angulo, comprueba, 0);
    }
    void Stop() override;
    void Parar() override;
    void Desactivar() override;
    void Pausar() override;
    void Reanudar() override;
    bool IsPausado() override { return estadoObjeto == PAUSADO; }
    // Paused, finished and failed turns count as not moving. The test goes by number and takes 3
    // as well as GIRANDO, so renumbering the enum would change its answer.
    bool IsMovil() override { return estadoObjeto == 2 || estadoObjeto == 3; }
    void SetVelocidadGiro(uint32_t v) override { velGiro = v; }
    void GetRumboObjetivo(uint32_t* s) override {
        if (s) *s = rumboObjetivo;
    }
    // Gives a turning speed, not a heading: the current one here, the one set by SetVelocidadGiro
    // in GetAnguloB.
    void GetAnguloA(uint32_t* s) override {
        if (s) *s = velGiroActual;
    }
    void GetAnguloB(uint32_t* s) override {
        if (s) *s = velGiro;
    }
    float GetVelocidadMax() override { return 0; }
    PasoMotor* GetPaso() override { return &paso; }
    void AplicaGiro(PasoMotor* p) override;
    bool TestPasoMapa(PasoMotor* p) override;
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    bool TestColisionCon(PasoMotor* p, Bicho* e) override;
    bool TestChoqueBichos(PasoMotor* p) override { return TestColisionBichos(p); }
    void RecibeEmpuje(const EmpujeMotor&) override {}
    void ResetVelocidad() override {}
    bool ValidaPaso(PasoMotor*) override { return false; }
    void Resincroniza() override;

    int32_t estadoObjeto = 0;
    int32_t estadoGuardado = 0;
    PasoMotor paso;
    PasoMotor pasoAnterior;
    uint32_t rumboObjetivo = 0;
    uint32_t velAngularMax = 0;
    // Set from outside through SetVelocidadGiro. velGiroActual is kept apart, so changing this
    // setting leaves the current speed as it is.
    uint32_t velGiro = 0;
    uint32_t velGiroActual = 0;
    uint32_t acelAngular = 0;

private:
    void SetEstadoObjeto(int32_t nuevo, int32_t orden);
    void PasoGiro();
    void LimpiaPropios();
};
