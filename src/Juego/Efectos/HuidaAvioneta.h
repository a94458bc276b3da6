// The ice aircraft's escape (registered as AVIONETA_HIELO): started waiting in the exterior
// scenario; on the take-off order it shows its propeller, starts the engine after a fixed-seed
// delay, runs the propeller up and, after a final wait, repeats the mission event "CHAC" at every
// end query. It stays, its propeller turning.
#pragma once

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"

#include <cstdint>

class HuidaAvioneta : public AnimadorEscenario {
public:
    enum : int32_t { ESPERANDO = 0, ARRANCANDO = 1, ESPERA_FINAL = 2, TERMINADA = 3 };
    // Full speed: frames per tick at which the run-up ends.
    static constexpr float kPasoMaximo = 5.0f;
    static constexpr float kIncrementoPaso = 0.025f;
    static constexpr int32_t kTicksEsperaFinal = 100;
    // Bytes of the saved fields block and of the propeller's record.
    static constexpr int32_t kBytesCampos = 16;
    static constexpr int32_t kBytesHelice = 24;

    struct Helice {
        float paso = 0.0f;
        int32_t retardo = 0;
        uint8_t arrancada = 0;
        float pos[3] = {};
        RepresentacionObjeto grafico;
    };

    HuidaAvioneta();
    ~HuidaAvioneta() override;

    // Clears the effect and starts it waiting. 0, or 1 when the engine's sound cannot be prepared
    // (inactive).
    int Activa() override;
    // The take-off order: the next tick builds the propeller.
    void Despega() { despega = 1; }
    void Para() override;
    void Update() override;
    // Once done: the event "CHAC" on every call; never finished.
    bool HaTerminado() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The propeller at its place with its start delay (10 to 150 ticks, the same every escape);
    // 0, or 1 when its graphic cannot be built.
    int CreaHelice();
    // One tick of the run-up (state ARRANCANDO): the delay, then the engine, then the propeller up
    // to full speed, then the final wait.
    void ArrancaHelice();

    int32_t escenario = -1;
    uint8_t despega = 0;
    int32_t estado = ESPERANDO;
    int32_t cuenta = 0;
    Helice helice;

protected:
    // The engine's sound at the propeller; the end event.
    virtual void SuenaMotor();
    virtual void LanzaFin();

private:
    void Limpia();
};
