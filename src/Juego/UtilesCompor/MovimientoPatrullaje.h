// The patrol route mode: walks the owner along the routes of its own bank by giving its movement
// manager one order per route step, waits for each and goes on; suspended, it keeps where it
// stopped and walks back there on resuming.
#pragma once

#include "Juego/Geometria/PosMundo.h"
#include "Juego/Rutas/BancoRutas.h"

#include <cstdint>
#include <memory>

class Bicho;
class GestorMovimiento;
class NodoMsb;
class StreamGrabacion;

class MovimientoPatrullaje {
public:
    // Patrol states.
    enum : int32_t {
        SIN_RUTA = 0,
        SUSPENDIDA = 1,
        TERMINADA = 2,
        SALIDA = 3,
        YENDO = 5,
        ESPERANDO = 6,
        CAMBIANDO_POSTURA = 7,
        GIRANDO = 8,
        PASANDO = 9,
        BUCEANDO = 10,
        EMERGIENDO = 11,
        TRAS_EVENTO = 12,
        TRAS_ENLACE = 13,
        POSE = 14,
        VOLVIENDO = 15,
        kNumEstados = 16
    };

    // The defaults, then the bank read from the child RECPATRULLA; suspended when it has routes,
    // else without route. 0, or 1 when the bank cannot be allocated.
    int Load(const NodoMsb* nodo);
    // The defaults without a bank.
    void Init();
    // When loaded: the bank freed, cargado cleared.
    void Release();
    void Free() { banco.reset(); }

    void SetDueno(Bicho* b) { bicho = b; }
    void SetGestor(GestorMovimiento* g) { gestor = g; }
    void ClearA() { bicho = nullptr; }
    void ClearB() { gestor = nullptr; }

    // Once per tick while the state is not TERMINADA: waits for the running order of the state and
    // then takes the next step.
    void Step();
    // Motor flag set, state SUSPENDIDA, display option and animation taken back, the manager's
    // order stopped; the owner's place kept as the return point.
    void Suspende();
    // Walks back to the return point when there is one, else takes the next step.
    void Reanuda();
    // The cursor at the start of the route; 1 (state SIN_RUTA) when it has no marked step.
    int SetRuta(Ruta* ruta);
    // The cursor at the start of the bank's route bound to the entity; 1 (state SIN_RUTA) when
    // there is none or it has no marked step.
    int SetRutaDe(const Bicho* b);
    // A route event: the cursor at the start of the bank's first route named by the event's four
    // letters, the return point forgotten (the new route starts where he stands). 1 with nothing
    // changed when no route has that name or a marked step.
    int EventoRuta(int32_t codigo);
    // Advances the cursor until a step starts something or the route ends.
    void SiguientePaso();

    // The saved block: cargado, and when set the bank, the state and the cursor. A load that does
    // not hold frees the bank and clears cargado. 0 or 1.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::unique_ptr<BancoRutas> banco;
    int32_t estado = SIN_RUTA;
    int32_t flagsMovimiento = 75;
    int32_t tipoMovimiento = 7;
    Bicho* bicho = nullptr;
    GestorMovimiento* gestor = nullptr;
    EstadoRuta cursor;
    int32_t repeticiones = 0;
    int32_t frames = 0;
    int32_t animacion = 0;
    PosMundo puntoRetorno;
    float velocidad = 4.0f;
    uint8_t corriendo = 0;
    int32_t estadoLogico = 0;

private:
    // Carries out the cursor's step; true when something was started.
    bool EjecutaPaso();
    // The order to a point by the ground kinds under the owner and under the point.
    void IrA(const PosMundo& p, bool ajusteBuceo);
    // The manager's status is running: the order of the state is not over yet.
    bool OrdenEnCurso() const;
};
