// The ridden animals: elephants and horses that characters mount and ride. The rider's keys
// become motor commands; the behaviour picks walking, turning, standing and (elephant) swimming
// animations, lets riders board and get off, carries them along, takes hits and dies neutral.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Vehiculos/PasajerosVehiculo.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"
#include "Juego/Vehiculos/TipoMontura.h"

#include <cstdint>
#include <memory>

class ComporAnimalMontado : public Compor {
public:
    enum Evento : int32_t {
        EV_IMPACTO = 5,
        EV_IR_A = 7,
        EV_PARAR = 9,
        EV_RIENDAS = 16,
        EV_TECLAS = 17,
        EV_SUELTA_RIENDAS = 18,
        EV_SUBE = 32,
        EV_SUBE2 = 33,
        EV_SUBE3 = 34,
        EV_BAJA = 35
    };
    // The second-word flags of an elephant and a horse.
    static constexpr uint32_t kFlagElefante = 0x4;
    static constexpr uint32_t kFlagCaballo = 0x8;
    // A submerged elephant: collision height, and how far below it looks.
    static constexpr float kAlturaSumergido = 40.0f;
    static constexpr float kMiradaSumergido = 90.0f;
    // The turning animation's angle: 22 degrees.
    static constexpr int32_t kAnguloGiro = 262470223;

    explicit ComporAnimalMontado(bool esCaballo) : caballo(esCaballo) {}
    ~ComporAnimalMontado() override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override {}
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    const bool caballo;
    float velAtras = 0;
    float velNormal = 0;
    uint32_t giro = 0;
    uint8_t conducido = 0;
    uint8_t movido = 0;
    uint8_t paradaPendiente = 0;
    int32_t tipoReceptor = 0;
    std::unique_ptr<ReceptorImpactos> receptor;
    std::unique_ptr<TipoMontura> montura;
    float ultimaPos[3] = {};
    uint32_t ultimoAngulo = 0;
    std::unique_ptr<PasajerosVehiculo> pasajeros;
    uint8_t cargado = 0;
    // The kind data: sub-kind 0 elephant, 1 horse; flagB moving (elephant).
    DatosEspecificos datos;
    uint8_t reposo = 0;
    int32_t cuentaReposo = 0;
    uint8_t flagReposo = 0;
    uint8_t pasajerosCambiados = 0;
    // Set by a load until the first update: the riders seated again then (event 33) are the saved
    // ones, so the saved passengers-changed byte stands.
    uint8_t reasientoCarga = 0;
    float alturaGuardada = 70.0f;
    uint8_t sumergido = 0;

private:
    void LiberaPartes();
    void Limpia();
    void SueltaTipo();
    bool EnAgua() const;
    void Sumerge();
    void Emerge();
    // A land or water moving request: water submerges the elephant, land brings it up.
    void PideAvance(int32_t tierra, int32_t agua);
    void Teclas(const uint8_t* teclas);
    void IrA(const float* punto);
    void Impacto(const AvisoImpacto* aviso);
};

class ComporElefante final : public ComporAnimalMontado {
public:
    ComporElefante() : ComporAnimalMontado(false) {}
};

class ComporCaballo final : public ComporAnimalMontado {
public:
    ComporCaballo() : ComporAnimalMontado(true) {}
};
