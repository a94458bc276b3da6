// Switches a decoy lying in the world on (order 47) or off (48) through the remote the character
// carries. The decoy publishes in its type data flagA (destroyed) and flagB (on); the remote names
// its decoy in the type data's object.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AUManejarSenuelo : public AccionUsuario {
public:
    enum : int32_t { V_ACTIVA_SENUELO = 47, V_DESACTIVA_SENUELO = 48 };
    // Sent to the remote, which passes them on to its decoy.
    static constexpr int32_t kEventoEnciende = 48, kEventoApaga = 49;
    // Below this squared distance the interface shows the decoy as near.
    static constexpr float kDistanciaCerca2 = 360000.0f;

    // The decoy the remote names; null when none or without type data.
    static Bicho* GetSenueloDe(const Bicho* activador);
    // The decoy publishes its state and was not destroyed.
    static bool IsSenueloSano(const Bicho* senuelo);
    static bool IsSenueloSonando(const Bicho* senuelo);

    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return false; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return 8; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
};
