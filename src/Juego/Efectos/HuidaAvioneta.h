// The ice aircraft's escape: the propeller's engine start and run-up.
// Stand-in: the rest of the effect (its initialisation in the scenario, the propeller's graphic,
// the final wait and the saved block) is not built; the registry's AVIONETA_HIELO stays empty.
#pragma once

#include <cstdint>

class HuidaAvioneta {
public:
    enum : int32_t { ESPERANDO = 0, ARRANCANDO = 1, ESPERA_FINAL = 2, TERMINADA = 3 };
    // Full speed: frames per tick at which the run-up ends.
    static constexpr float kPasoMaximo = 5.0f;
    static constexpr float kIncrementoPaso = 0.025f;
    static constexpr int32_t kTicksEsperaFinal = 100;

    struct Helice {
        float paso = 0.0f;
        int32_t retardo = 0;
        uint8_t arrancada = 0;
        float pos[3] = {};
    };

    virtual ~HuidaAvioneta() = default;

    // Entry to the run-up: the engine's start delay from the effect's own name (10 to 150 ticks).
    void EmpiezaArranque();
    // One tick of the run-up (state ARRANCANDO): the delay, then the engine, then the propeller up
    // to full speed, then the final wait.
    void ArrancaHelice();

    int32_t escenario = -1;
    int32_t estado = ESPERANDO;
    int32_t cuenta = 0;
    Helice helice;

protected:
    // The engine's sound at the propeller.
    virtual void SuenaMotor();
};
