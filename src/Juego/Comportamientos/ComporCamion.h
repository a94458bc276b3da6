// The wheeled vehicles that characters board, drive and leave: the lorry and the jeep. The behaviour
// turns the characters', compartment's and route's messages into motor orders and engine states,
// keeps the driver's driving animation in step, destroys the vehicle on the receiver's word and
// tells the model when the vehicle stands still.
#pragma once

#include "Juego/Comportamientos/ComporVehiculo.h"

#include <cstdint>
#include <memory>

struct OcupanteHabitaculo;

class ComporCamion : public ComporVehiculo {
public:
    // The moving flag of the vehicle's record follows the motor's speed above this.
    static constexpr float kUmbralMovimiento = 0.5f;
    // Still tests before the model is told the vehicle is at rest.
    static constexpr int32_t kCuentaReposo = kCuentaReposoVehiculo;

    ComporCamion() : ComporCamion(false) {}
    ~ComporCamion() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint8_t empiezaFantasma = 0;
    uint8_t haciaAtras = 0;
    uint8_t destruyendo = 0;
    uint8_t railes = 0;
    uint8_t comienzaArrancado = 0;
    uint8_t desapareceAlMorir = 0;

protected:
    explicit ComporCamion(bool esWillis) : willis(esWillis) {}

private:
    void Limpia();
    void Para() override;
    void Teclas(const uint8_t* teclas) override;
    void Reposo();
    void Impacto(const AvisoImpacto* aviso);

    bool willis;
};

class ComporWillis : public ComporCamion {
public:
    ComporWillis() : ComporCamion(true) {}
};
