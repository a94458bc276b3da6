// The patrol soldier's behaviour: takes the notices its patrol gives, carries out the walking,
// turning, posture and waiting orders through its movement manager, and reports done or failed
// through its flags word, which the patrol polls.
#pragma once

#include "Juego/Bichos/Aviso.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>
#include <memory>

class EntePatrulla;
class GestorMovimiento;

class ComporPatrullero : public Compor {
public:
    // Bits of the flags word the patrol reads.
    static constexpr uint32_t kHecho = 0x2;
    static constexpr uint32_t kFallido = 0x4;
    static constexpr uint32_t kObjetivo = 0x8;
    static constexpr uint32_t kCambioObjetivo = 0x40;
    static constexpr uint32_t kIniciando = 0x200;

    // States of the current action.
    enum : int32_t {
        EPR_YENDO_A_POS = 1,
        EPR_EN_FORMACION = 3,
        EPR_YENDO_Y_GIRANDO = 5,
        EPR_CAMBIANDO_POSTURA = 8,
        EPR_GIRANDO = 12,
        EPR_ESPERANDO = 16,
        EPR_PARADO = 35,
        EPR_QUIETO = 36,
    };

    ComporPatrullero();
    ~ComporPatrullero() override;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void Update() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Called by the patrol that made the soldier: the patrol, and the help-text word of the
    // sergeant (slot 0) or of a soldier.
    int Equipa(EntePatrulla* p);
    // Takes the notice when AceptaAviso does, and starts it.
    void RecibeAviso(const Aviso& orden);
    // A new order, or the same one once the current is done or failed.
    bool AceptaAviso(const Aviso& orden);
    void EjecutaAviso();
    void TerminaAccion();

    void Vigila(int32_t modo) { vigilancia = modo; }
    void SetModoSoldado(int32_t m) { modoSoldado = m; }
    void SetAlarmaPatrulla(bool on) { alarmaPatrulla = on ? 1 : 0; }
    // The route object the soldier follows; routes are not followed yet.
    Bicho* GetRutaSeguida() const { return nullptr; }
    EntePatrulla* GetPatrulla() const { return patrulla; }
    GestorMovimiento* GetGestorMovimiento() const { return gestorMovimiento.get(); }
    // The speed an order asks for: its own, or the normal walking or running pace.
    static float VelocidadAviso(const Aviso& a);

    EntePatrulla* patrulla = nullptr;
    Aviso aviso;
    uint32_t flags = 0;
    int32_t estado = EPR_PARADO;
    int32_t vigilancia = 0;
    int32_t modoSoldado = 0;
    uint8_t alarmaPatrulla = 0;
    std::unique_ptr<GestorMovimiento> gestorMovimiento;

private:
    void MovimientoTerminado();
    bool EsSargento() const;
};
