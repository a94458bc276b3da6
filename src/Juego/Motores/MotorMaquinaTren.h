// The motor of a train engine or wagon: no motion of its own. The train's behaviour places it along
// its track every tick; the motor checks the placement, moves the owner and keeps the displacement
// so that others can ask its speed.
#pragma once

#include "Juego/Motores/Motor.h"

class MotorMaquinaTren : public Motor {
public:
    enum : int32_t { INACTIVO = 0, DESACTIVADO = 1, FALLIDO = 2 };
    // The floor a train runs on: walkable.
    static bool FiltroSuelo(const PoligonoSuelo* p);

    int Init(NodoMsb* nodo, Bicho* b) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Refused when disabled, or when checked and the map refuses the step or a heavier body stands
    // on it; a refused placement leaves the step and the displacement as they were.
    bool SetDestinoB(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba) override;
    bool TestPasoMapa(PasoMotor* p) override;
    // Only a heavier body (a smaller collision class number) touching the step.
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    bool TestColisionCon(PasoMotor* p, Bicho* e) override;
    bool TestChoqueBichos(PasoMotor* p) override { return TestColisionBichos(p); }
    void Resincroniza() override;
    const float* GetVectorVelocidad() override { return desplazamiento; }
    float GetVelocidadMax() override;
    PasoMotor* GetPaso() override { return &paso; }

    void SetEstadoTren(int32_t nuevo);

    int32_t estadoTren = INACTIVO;
    int32_t reservado = 0;
    float desplazamiento[2] = {};
    PasoMotor paso;
    PasoMotor pasoAnterior;

private:
    void LimpiaPropios();
};
