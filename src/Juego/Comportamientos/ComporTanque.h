// Tanks: a tracked vehicle driven like the lorry that also turns its turret by key or toward a
// target, fires its cannon when the target is seen and in range, carries a gunner in the turret
// hatch and, when amphibious, floats with a lowered look point. A destroyed tank explodes and is
// left as a neutral wreck.
#pragma once

#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Comportamientos/ComporVehiculo.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorAnimTanque.h"

#include <cstdint>
#include <memory>
#include <vector>

class ComporTanque : public ComporVehiculo {
public:
    // Its own messages beside the shared ones.
    enum : int32_t {
        EV_APAGA = 2,
        EV_APUNTA_BICHO = 10,
        EV_APUNTA_PUNTO = 11,
        EV_DEJA_APUNTAR = 12,
        EV_GIRA_TORRETA = 13,
        EV_PARA_TORRETA = 14,
        EV_CENTRA_TORRETA = 15,
        EV_MONTA_ARTILLERO = 22,
        EV_DESMONTA_ARTILLERO = 23,
    };
    // Ticks after a turret command before an idle turret turns back to the front.
    static constexpr int32_t kCuentaCentrado = 125;
    // One degree as a binary angle: a turret this near the front is left alone.
    static constexpr uint32_t kUnGrado = 11930464u;
    static constexpr float kAlturaColisionAgua = 40.0f;
    static constexpr float kBajadaMiradaAgua = 55.0f;
    static constexpr int32_t kBloqueTanque = 66;

    ComporTanque() = default;
    ~ComporTanque() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void Libera() override;
    void PostInit() override;
    void PostCargaPartida() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    bool IsAnfibio() const { return tanque && tanque->anfibio; }

    ControlGiro torreta, canion;
    float posTorreta[3] = {};
    float umbralDisparo = 1.0f;
    float objetivo[3] = {};
    float posApuntado[3] = {};
    uint32_t anguloApuntado = 0;
    uint8_t direccionMostrada = 0;
    std::unique_ptr<GestorAnimTanque> tanque;
    uint32_t ultimoGiroTorreta = 0;
    uint8_t apuntando = 0;
    uint8_t apuntePendiente = 0;
    uint8_t sonidoTorreta = 0;
    uint8_t giroTorretaMas = 0;
    int32_t cuentaDisparo = 0;
    int32_t ticksNuevoDisparo = 0;
    uint8_t autocentrado = 0;
    float minDistDisparo = 70.0f;
    float maxAngInclinacion = 8.0f;
    uint8_t railes = 0;
    uint8_t comienzaArrancado = 0;
    uint8_t quitaPendiente = 0;
    uint8_t explotado = 0;
    int32_t cuentaCentrado = 0;
    uint8_t miradaAgua = 0;
    float alturaColision = 70.0f;
    // The wake on water, made on demand.
    std::unique_ptr<EmisorParticulas> estela;
    uint8_t estelaAtras = 0;
    std::vector<float> puntosIzq, puntosDer;

private:
    void Limpia();
    void LiberaTanque();
    void Para() override;
    void Teclas(const uint8_t* t) override;
    Bicho* Artillero() const;
    bool TestVista(Bicho* artillero, const float p[3]) const;
    void Apunta(const float p[3]);
    void PasoApuntado();
    // The shot when the turret is still and the countdown is over; paso adds the shortest range.
    void IntentaDisparo(float distancia, bool paso);
    void FinApunteComun();
    void FinApunte();
    void GiraTorreta(uint32_t angulo);
    void Centra(bool probarConductor);
    void Agua();
    void Reposo();
    void Impacto(const AvisoImpacto* aviso);
    void MontaArtillero();
    void Enlaza();
    int EnlazaPasajeros(Bicho* dueno) override;
};
