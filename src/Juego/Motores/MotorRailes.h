// The rail motor: the vehicle runs along the curved edges of its scenario's manoeuvre graph as if
// on rails, its place and heading those of an edge's curve at a parameter between 0 and 1. It is
// placed on an edge, switches onto the next edge at a junction, runs to a parameter of its edge,
// and once disabled leaves the rails and slides to a stop.
#pragma once

#include "Juego/Motores/Motor.h"

class NodoManiobras;
class TramoRed;

class MotorRailes : public Motor {
public:
    // Motion states.
    enum : int32_t {
        INACTIVO = 0,
        DESACTIVADO = 1,
        CAMBIANDO = 2,
        HACIA_POSICION = 3,
        LLEGADO = 4,
        PAUSADO = 5,
        FALLIDO = 6,
        DESLIZANDO = 7
    };
    // The motor kind the drivers look for.
    static constexpr int32_t kTipoRailes = 5;
    // An order to a point of the edge this close to the vehicle arrives at once.
    static constexpr float kRadioLlegada = 13.0f;
    // Speed lost per tick while sliding, and the speed at which the slide ends.
    static constexpr float kFrenoDeslizamiento = -0.4f;
    static constexpr float kVelocidadParada = 0.1f;
    // The share of the gap to the wanted speed the current speed closes each tick.
    static constexpr float kAproximacion = 0.5f;

    // A place on the rails: the edge, the parameter along it and the sense of travel (1: toward
    // the edge's second node).
    struct Colocacion {
        TramoRed* tramo = nullptr;
        float t = 0;
        uint8_t direccion = 0;
    };

    // VELANGULARMAX (degrees, 1) and ATROPELLA_SIEMPRE (1 runs over always); 1 without a node or
    // an owner.
    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void ResuelveReferencias() override;

    // Words: SetRutaRail (edge, parameter as float bits, direction); SetRutaRailDesdePunto (point,
    // floor polygon, heading); IrAPosicionRuta (parameter, speed); CambiaRail (identifier of the
    // next edge, junction node, speed). Each answers 0.
    intptr_t SetRutaRail(const ArgsMotor& a) override;
    intptr_t SetRutaRailDesdePunto(const ArgsMotor& a) override;
    intptr_t IrAPosicionRuta(const ArgsMotor& a) override;
    intptr_t CambiaRail(const ArgsMotor& a) override;
    // The same orders with plain arguments.
    void ColocaEnTramo(TramoRed* tramo, float t, uint8_t direccion);
    void ColocaDesdePunto(const float* punto, PoligonoSuelo* poligono, uint32_t rumbo);
    void IrAParametro(float t, float velocidad);
    void CambiaATramo(NodoManiobras* cruce, int32_t idSiguiente, float velocidad);

    void Stop() override;
    void Pausar() override;
    void Reanudar() override;
    bool IsPausado() override { return estadoMov == PAUSADO; }
    void Desactivar() override;
    float GetVelocidad() override { return paso.velocidad; }
    const float* GetVectorVelocidad() override;
    float GetVelocidadMax() override { return velDeseada; }
    void GetAnguloA(uint32_t* s) override {
        if (s) *s = paso.velocidadGiro;
    }
    bool IsMovil() override { return velDeseada > 0; }
    // A rail vehicle cannot be pushed off its rails.
    bool TestPasoMapa(PasoMotor*) override { return true; }
    bool ValidaPaso(PasoMotor*) override { return false; }
    PasoMotor* GetPaso() override { return &paso; }
    void AplicaGiro(PasoMotor* p) override;
    void AplicaPaso(PasoMotor* p) override;
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    bool TestColisionCon(PasoMotor* p, Bicho* e) override;

    bool Desactivado() const { return (flags & kDesactivado) != 0; }

    int32_t estadoMov = INACTIVO;
    int32_t estadoPendiente = INACTIVO;
    int32_t estadoGuardado = INACTIVO;
    Colocacion colocacion;
    // The owner's place at the start of the tick, given back after a collision.
    Colocacion colocacionDueno;
    PasoMotor paso;
    PasoMotor pasoAnterior;
    float vectorDesliz[2] = {};
    float cambioDesliz = 0;
    float velDesliz = 0;
    float velDeseada = 0;
    uint8_t haciaAdelante = 0;
    uint32_t velAngularMax = kUnGrado;
    float tObjetivo = 0;
    int32_t idSiguiente = -1;
    uint8_t direccionSiguiente = 0;
    uint8_t entraPorInicio = 0;
    TramoRed* tramoSiguiente = nullptr;
    int32_t idCruce = 0;
    uint8_t byteLibre = 0;
    uint8_t pendiente = 0;
    uint8_t movido = 0;
    float velActual = 0.1f;
    float velMedia = 0;

private:
    void Limpia();
    void SetEstadoMov(int32_t nuevo);
    void LimpiaPaso();
    // The step along the rails; false when the edge gives none.
    bool AvanzaRail(bool cambio);
    // This tick's speed on the way to the wanted one, before the turn limit.
    float VelocidadHacia(float deseada) const;
    void Desliza();
    void CopiaADueno();
    float vectorVelocidad_[2] = {};
};
