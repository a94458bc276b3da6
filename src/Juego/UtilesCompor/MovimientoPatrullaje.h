// Stand-in for the patrol route mode: the record, its reading from a description and its saved
// block are built; the per-tick states, suspending and resuming are not yet.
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
    enum : int32_t { SIN_RUTA = 0, SUSPENDIDA = 1, TERMINADA = 2, VOLVIENDO = 15, kNumEstados = 16 };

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
};
