// The water aircraft's escape (registered as HUIDA_HIDROAVION): launched waiting on the water of
// the exterior scenario; on the take-off order it shows its body, wing, shadow and four
// propellers, starts the propellers one by one, backs away over the water and ends with the
// mission event "CHAC".
#pragma once

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"

#include <cstdint>

class HuidaHidroavion : public AnimadorEscenario {
public:
    enum : int32_t { ESPERANDO = 0, ARRANCANDO = 1, EN_AGUA = 2, TERMINADA = 4 };
    static constexpr int32_t kNumHelices = 4;
    // Spin step at which a propeller counts as running, and its growth per tick.
    static constexpr float kPasoHelice = 4.0f;
    static constexpr float kIncrementoPaso = 0.025f;
    // Bytes of the saved fields block and of each propeller's record.
    static constexpr int32_t kBytesCampos = 76;
    static constexpr int32_t kBytesHelice = 32;

    struct Helice {
        float paso = 0.0f;
        int32_t retardo = 0;
        uint8_t arrancada = 0;
        float pos[3] = {};
        float posPantalla[2] = {};
        RepresentacionObjeto grafico;
    };

    HuidaHidroavion();
    ~HuidaHidroavion() override;

    // Clears the effect and starts it waiting: "ticksAgua" ticks on the water once the propellers
    // run; "segunda" is kept and saved only. 0, or 1 when a sound cannot be prepared (inactive).
    virtual int Lanza(int32_t ticksAgua, int32_t segunda);
    // The take-off order: the next tick builds the graphics.
    void Despega() { despega = 1; }
    void Para() override;
    void Update() override;
    // Draws nothing in the states the effect reaches.
    void OnAviso(int32_t) override {}
    // In the final state: the event "CHAC", and the world deletes the effect.
    bool HaTerminado() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t escenario = -1;
    uint8_t despega = 0;
    int32_t estado = ESPERANDO;
    int32_t sonidoArranque = 0;
    // The start sound's handle came from a save: it belonged to that run and has ended.
    uint8_t arranqueDeCarga = 0;
    int32_t loopMotor = 0;
    int32_t cuenta = 0;
    float velocidad = 0.0f;
    float pos[3] = {};
    float vel[3] = {};
    float posPantalla[2] = {};
    float velPantalla[2] = {};
    int32_t ticksAgua = 0;
    int32_t segunda = 0;
    Helice helices[kNumHelices];
    RepresentacionObjeto cuerpo, ala, sombra;

protected:
    // The start sound at a propeller (its id); the engine loop at the aircraft (its id, 0 when it
    // did not start) or moved there; whether a start sound still plays; the end event.
    virtual int32_t SuenaArranque(const Helice& h);
    virtual int32_t SuenaMotor();
    virtual bool SuenaAun(int32_t sonido);
    virtual void LanzaFin();

private:
    void Limpia();
    void Libera();
    int Prepara();
    // 0 when the body, wing and shadow are built; 1 leaves none.
    int CreaGraficos();
    // 0 when the four propellers are built with their start delays; 1 leaves none.
    int CreaHelices();
    void ArrancaHelices();
    void Avanza();
    void ActualizaSonidoYGraficos();
};
