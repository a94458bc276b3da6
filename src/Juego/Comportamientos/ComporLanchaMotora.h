// The motor boat that characters board, drive and leave: driving messages and keys become motor
// orders and engine states, the driver's animation follows the direction, a buoy it bumps slows it
// down, it throws up a wake while it moves and sinks when its impact receiver reports it destroyed.
#pragma once

#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Comportamientos/ComporVehiculo.h"

#include <cstdint>
#include <memory>
#include <vector>

struct OcupanteHabitaculo;

class ComporLanchaMotora : public ComporVehiculo {
public:
    // Its own messages beside the shared ones.
    enum : int32_t {
        EV_CHOQUE_BICHO = 38,
    };
    static constexpr int32_t kSubtipo = 14;
    static constexpr int32_t kCuentaReposo = kCuentaReposoVehiculo;
    // Points a wake list may hold.

    ComporLanchaMotora() = default;
    ~ComporLanchaMotora() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostCargaPartida() override {}
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The driver shows the backward animation.
    uint8_t haciaAtras = 0;
    uint8_t hundiendose = 0;
    uint8_t railes = 0;
    uint8_t comienzaArrancado = 0;
    std::unique_ptr<EmisorParticulas> estela;
    // Per side x, y, z of n forward points then n backward points.
    std::vector<float> puntosIzq, puntosDer;
    uint8_t estelaAtras = 0;
    int32_t palabraLibre = 0;

private:
    void LiberaPartes() override;
    void Limpia();
    void IrA(const int32_t* registro) override;
    void Para() override;
    void Teclas(const uint8_t* teclas) override;
    void ChoqueBoya(const Bicho* otro);
    void Impacto(const AvisoImpacto* aviso);
    void Estela();
    void Reposo();
};
