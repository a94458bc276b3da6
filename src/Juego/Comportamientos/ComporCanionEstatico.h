// Fixed guns: heavy and light cannons, machine guns and anti-aircraft guns manned by one gunner
// from the driver's place. The whole emplacement turns on the spot with its turret controller,
// the long way round where an angular limit forbids the short one; ordered to a target it turns,
// fires through its animation manager, starts the gunner's firing interaction at the shot and
// waits before the next one. A destroyed gun can fire a mission event.
#pragma once

#include "Juego/Comportamientos/ComporVehiculo.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorAnimCanionEstatico.h"

#include <cstdint>
#include <memory>

class ComporCanionEstatico : public ComporVehiculo {
public:
    enum Evento : int32_t {
        EV_IMPACTO = 5,
        EV_DISPARA_A = 24,
        EV_ENCARA = 25,
        EV_PARA = 26,
        EV_SUBE = 32,
        EV_SUBE_CANCELA = 33,
        EV_SUBE_B = 34,
        EV_BAJA = 35,
    };
    // Told of every shot the gun fires, with its gunner (null when none) and the point aimed at.
    static inline void (*s_Disparo)(const Bicho* canion, const Bicho* artillero, const float objetivo[3]) = nullptr;
    // 0 idle, 1 turning to the target, 2 firing.
    enum : int32_t { MODO_QUIETO = 0, MODO_GIRANDO = 1, MODO_DISPARANDO = 2 };
    // The turning sound of the engine-state manager.
    static constexpr int32_t kExtraGiro = 1;
    // The gunner's advancing animations while the gun turns toward larger or smaller angles.
    static constexpr int32_t kAvanceMas = 63, kAvanceMenos = 62;
    static constexpr int32_t kRecargaPausa = 4;
    static constexpr int32_t kBloqueCanion = 49;
    // Told to the gunner when a shot is over or the fire is stopped.
    static constexpr int32_t kFinFuego = 196;

    ComporCanionEstatico() = default;
    ~ComporCanionEstatico() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override {}
    void PostCargaPartida() override {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The gun kind and kind-specific sub-kind of a TIPO_EXACTO text, any case; false when unknown.
    static bool TipoExacto(const char* texto, int32_t& tipo, int32_t& subtipo);
    // The turn direction test: 1 for the shorter way, 0 when both limits lie on it.
    int32_t SentidoGiro(uint32_t rumbo) const;
    // A heading given to message 25 held to the allowed arc.
    uint32_t LimitaRumbo(uint32_t rumbo) const;

    uint8_t reservado = 0;
    int32_t ticksNuevoDisparo = 0;
    int32_t cuentaDisparo = 0;
    int32_t eventoReventar = 0;
    float objetivo[3] = {};
    int32_t modo = MODO_QUIETO;
    int32_t soloGiro = 0;
    int32_t tipoCanion = 0;
    std::unique_ptr<GestorAnimCanionEstatico> gestor;
    uint8_t interaccionIniciada = 0;
    ControlGiro torreta;
    uint8_t limiteAngular = 0;
    uint32_t limiteDerecho = 0, limiteIzquierdo = 0;
    uint8_t quitaPendiente = 0;
    uint8_t explotado = 0;
    int32_t recargaPausa = kRecargaPausa;
    int32_t cuentaPausa = 0;

protected:
    void LiberaPartes() override;

private:
    void Limpia();
    void Enlaza();
    Bicho* Artillero() const;
    bool TestDisparo(const float p[3]) const;
    void DisparaA(const float p[3]);
    void Encara(uint32_t rumbo);
    // The gunner's turning animation toward the controller's direction.
    void AnimaGiro(Bicho* artillero);
    void Para();
    void PasoGirando(Bicho* artillero);
    void PasoDisparando(Bicho* artillero);
    void IniciaInteraccion(Bicho* artillero);
    void Reposo();
    void Impacto(const AvisoImpacto* aviso);
};
