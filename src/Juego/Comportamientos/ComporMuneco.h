// The wind-up dummy: sent walking to a point (event 225 with a PosMundo, copied at once), it makes
// a noise there for "TIEMPO_MUNECO_ACTIVO" ticks, then walks back into its owner's contents ("RATERO"
// unless it has one). A failed way back is tried again 50 ticks later, unless the owner is out of play.
#pragma once

#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <memory>

class GestorMovimiento;
struct Ruido;

class ComporMuneco : public Compor {
public:
    enum : int32_t { QUIETO = 0, ANDANDO = 1, DISTRAYENDO = 2, ESPERANDO = 3, VOLVIENDO = 4 };
    static constexpr int32_t kEventoAndar = 225, kEventoCogido = 43;
    static constexpr float kVelocidad = 15.0f;
    static constexpr int32_t kTicksReintento = 50;
    // Path options of the walks, and of the way back after a wait.
    static constexpr int32_t kOpcionesCamino = 79, kOpcionesReintento = 1919;
    // The owner's index among the allied characters.
    static constexpr int32_t kIndiceDueno = 8;

    ComporMuneco();
    ~ComporMuneco() override;
    void Libera() override;
    // Its movement manager from "GESTOR_MOVIMIENTO"; 1 when it cannot be made.
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void Update() override;
    // Hands the dummy's position and scenario to its motor.
    void PostInit() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // State, loop, active ticks and the two counters, the noise by its world index, the owner, then
    // the movement manager behind a presence word. A state past 4 fails the load (1) and releases it.
    int Serializa(int grabar, StreamGrabacion* s) override;

    GestorMovimiento* GetGestorMovimiento() const { return gestor.get(); }
    void SetGestorMovimiento(GestorMovimiento* g);

    int32_t estado = QUIETO;
    int32_t loop = 0;
    int32_t ticksActivo = 0;
    int32_t contadorEspera = 0;
    int32_t contadorDistraccion = 0;
    Ruido* ruido = nullptr;
    Bicho* dueno = nullptr;
    PosMundo destino;

private:
    void Limpia();
    void CallaRuido();
    void Vuelve(int32_t opciones);
    void ParaMotor();
    std::unique_ptr<GestorMovimiento> gestor;
};
