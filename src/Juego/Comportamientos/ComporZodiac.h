// The inflatable boat: driven on the water by its own motor, rowed by the driver, carried folded
// (inflated when taken out of a container, deflated when put back), throwing up a wake while it
// moves and sinking when its impact receiver reports it destroyed.
#pragma once

#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Comportamientos/ComporVehiculo.h"

#include <cstdint>
#include <memory>
#include <vector>

struct OcupanteHabitaculo;

class ComporZodiac : public ComporVehiculo {
public:
    // Its own messages beside the shared ones.
    enum : int32_t {
        EV_INFLA = 42,
        EV_DESINFLA = 43,
        EV_RECOGIDO = 109,
    };
    // Animation directions.
    enum : int32_t { DIR_ADELANTE = 0, DIR_ATRAS = 1, DIR_QUIETO = 4 };
    static constexpr int32_t kSubtipo = 7;
    static constexpr int32_t kCuentaReposo = kCuentaReposoVehiculo;
    // Set on the entity's flagsC while the compartment holds nobody.
    static constexpr uint32_t kFlagVacio = 0x8;

    ComporZodiac() = default;
    ~ComporZodiac() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostCargaPartida() override {}
    void PostInit() override {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t direccionAnim = DIR_QUIETO;
    int32_t peticionAnim = DIR_QUIETO;
    uint8_t hundiendose = 0;
    int32_t direccionRecordada = DIR_QUIETO;
    uint8_t haciaAtras = 1;
    std::unique_ptr<EmisorParticulas> estela;
    std::vector<float> puntosIzq, puntosDer; // x, y, z per point
    float factorTodaPastilla = 1.5f;
    float alturaAgua = 0, pasoAlturaAgua = 0.4f;
    float posHundido[3] = {};
    float pasoZHundido = 0.4f;

private:
    void LiberaPartes() override;
    void Limpia();
    bool PlazaAnimada(const OcupanteHabitaculo* c) const;
    void Anima(OcupanteHabitaculo* c, int32_t anim, float factor);
    float FactorMotor() const;
    bool Moviendose() const;
    bool Embarcando() const;
    int32_t Direccion() const;
    void AnimParado();
    void AnimMovil();
    void IrA(const int32_t* registro) override;
    void Para() override;
    void Teclas(const uint8_t* t) override;
    void Ruta(int32_t codigo) override;
    void Impacto(const AvisoImpacto* aviso);
    void Estela();
    void Reposo();
    void MarcaVacio();
};
