// The motor of a floating mine that drifts across water toward a point.
#pragma once

#include "Juego/Motores/Motor.h"

// Holds the drift of a mine: where it is going, how fast it should go and how fast it is going.
// Orders change estadoMina through SetEstadoMina, and Tick advances paso while the state is
// DERIVANDO. The owner's position is the starting point of each step, with paso as the proposal to
// be tested.
class MotorMina : public Motor {
public:
    // Serializa stores these numbers as they are, so renumbering them changes what existing saves
    // mean.
    enum : int32_t { INACTIVO = 0, DESACTIVADO = 1, DERIVANDO = 2, LLEGADO = 3, FALLIDO = 4 };

    // Walkable water: ground kinds 2, 3 and 4.
    static bool FiltroAgua(const PoligonoSuelo* p);

    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void SetModoVelocidad(float v) override;
    void IrAPuntoConVelocidad(const float* punto, float v) override;
    bool SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int tipo) override;
    void Stop() override;
    void Parar() override;
    void Desactivar() override;
    bool IsMovil() override { return estadoMina == DERIVANDO; }
    float GetVelocidad() override;
    const float* GetVectorVelocidad() override { return velocidad; }
    PasoMotor* GetPaso() override { return &paso; }
    void AplicaPaso(PasoMotor* p) override;
    bool TestPasoMapa(PasoMotor* p) override;
    bool IsPoligonoTransitable(PoligonoSuelo* p) override;
    bool TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) override;
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    bool TestColisionCon(PasoMotor* p, Bicho* e) override;
    bool ValidaPaso(PasoMotor*) override { return false; }
    void Resincroniza() override;

    int32_t estadoMina = 0;
    int32_t reservado = 0;
    float objetivo[3] = {};
    // Displacement per tick. GetVelocidad measures its horizontal part, while CalculaPaso eases
    // from the full length.
    float velocidad[3] = {};
    // The speed aimed at, not the present one.
    float rapidez = 0;
    PasoMotor paso;
    PasoMotor pasoAnterior;

private:
    void SetEstadoMina(int32_t nuevo);
    void CalculaPaso();
    void LimpiaPropios();
};
