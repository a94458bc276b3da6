// The patrol soldier's behaviour: takes the notices its patrol gives, carries out the walking,
// turning, posture and waiting orders through its movement manager, and reports done or failed
// through its flags word, which the patrol polls.
#pragma once

#include "Juego/Bichos/Aviso.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Mision/ObjetivoCacheado.h"

#include <cstdint>
#include <memory>

class EntePatrulla;
class GestorMovimiento;
class Vigilador;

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
        EPR_MIRANDO_POS = 10,
        EPR_MIRANDO_OBJETIVO = 11,
        EPR_GIRANDO = 12,
        EPR_ESPERANDO = 16,
        EPR_ESPERANDO_OBJETIVO = 22,
        EPR_VIGILANDO_OBJETIVO = 23,
        EPR_OBJETIVO_A_LA_VISTA = 24,
        EPR_BUSCANDO_CON_LA_VISTA = 25,
        EPR_PERSIGUIENDO = 26,
        EPR_MIRADA_FIJA = 27,
        EPR_PARADO = 35,
        EPR_QUIETO = 36,
    };
    // Entity bits the soldier sets or reads on himself and on his target.
    static constexpr uint32_t kControlCondicion = 0x8;
    static constexpr uint32_t kControlEncarando = 0x400;
    static constexpr uint32_t kEstadoCaido = 0x21;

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

    // Gives the watcher a watch mode (kept in vigilancia): 1 and 6 sweep, 2 stop and follow the
    // order's target, 3 the order's position, 4 the patrol's reaction position, 5 reset, 7 vision
    // on, 8 halt, 9 stare, 10 alert, 11 follow the target more closely; anything else nothing.
    void Vigila(int32_t modo);
    // The order's target entity is there, standing, and neither 0x20 nor 0x1000 in its control word.
    bool IsObjetivoValido() const;
    // The same, and false for an order that has no target.
    bool IsObjetivoAvisoValido() const;
    bool IsVigilando(const Objetivo* o) const;
    const Objetivo* GetObjetivoAviso() const { return &aviso.objetivo; }
    Bicho* GetBichoObjetivoAviso() const { return aviso.objetivo.GetBicho(); }
    // The alarm at the soldier (or at the vehicle or carrier he is in): his voice, then, unless an
    // alarm zone already holds the place, a new zone of radius 800 and the alarm noise. True when
    // the zone was added.
    bool DaAlarma(bool siOpcion);
    static bool EsTipoObjetivo(int32_t t) { return t == 19 || t == 21 || t == 22 || t == 23 || t == 32; }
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
    std::unique_ptr<Vigilador> vigilador;
    // The target whose busy counters count this soldier (held safely: it may leave the world),
    // and the target followed tick by tick.
    RefSegura bichoOcupado;
    ObjetivoCacheado objetivoCacheado;

private:
    void MovimientoTerminado();
    // Reports the movement's end: true for done and for failed (which sets kFallido).
    bool MovimientoAcabado();
    bool EsSargento() const;
    bool VeObjetivo() const;
    void Cuenta(bool a, bool b, bool c);
    // The watch family: waiting for, following, searching and chasing the order's target.
    void Acecha();
    void Encara();
    void BuscaConLaVista();
    void Persigue(float velocidad, uint8_t corriendo);
    void MirarHacia(const PosMundo& p);
    void Vigilancia();
};
