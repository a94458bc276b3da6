// The enemy who rides beside a vehicle's driver. He watches from his seat and shoots at whatever
// his senses report as an enemy; a hit can kill him. He may start as a ghost (blind, deaf and not
// hurt) until a mission event or an enemy in sight wakes him. While he watches, the co-pilots
// together pace two messages to their vehicles.
#pragma once

#include "Juego/Bichos/Objetivo.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>
#include <memory>

class Disparador;
class GestorMovimiento;
class Sentidos;
class Vigilador;

class ComporCopilotoAleman : public Compor {
public:
    enum : int32_t {
        VIGILANDO = 1,
        ATACANDO = 2,
        BUSCANDO = 3,
        SIN_EMPEZAR = 4,
        FALLIDO = 5,
        FANTASMA = 6,
        MUERTO = 7,
    };
    enum : int32_t { FASE_APUNTA = 1, FASE_DISPARA = 2 };
    // The vehicle's bits while someone rides it in play: its flagsA bit and its flagsControl bit.
    static constexpr uint32_t kFlagVehiculoActivo = 0x2;
    static constexpr uint32_t kFlagVehiculoConducido = 0x10000;
    // The vision bits set when he takes his seat.
    static constexpr uint32_t kFlagsVista = 0x4002;
    // The messages to the vehicle at 50 and at 100 of the shared count.
    static constexpr int32_t kMensajeMitad = 22;
    static constexpr int32_t kMensajeVuelta = 23;
    static constexpr int32_t kCuentaMitad = 50;
    static constexpr int32_t kCuentaVuelta = 100;
    static constexpr int32_t kLargoArma = 32;

    ComporCopilotoAleman();
    ~ComporCopilotoAleman() override;

    // EMPIEZA_FANTASMA, EVENTO_REACCION, DISPARADOR, GESTOR_MOVIMIENTO and ANIMACION. The base's
    // result; the state is SIN_EMPEZAR, or FALLIDO when the base failed.
    int Init(NodoMsb* parametros) override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The count every watching co-pilot adds to; a mission that loads starts it again at 0.
    static int32_t GetCuentaCompartida() { return cuentaCompartida; }
    static void ReiniciaCuentaCompartida() { cuentaCompartida = 0; }

    int32_t estado = SIN_EMPEZAR;
    int32_t fase = FASE_APUNTA;
    uint8_t empiezaFantasma = 0;
    int32_t eventoReaccion = 0;
    char nombreArma[kLargoArma] = {};
    Bicho* vehiculo = nullptr;
    std::unique_ptr<GestorMovimiento> gestorMovimiento;
    std::unique_ptr<Vigilador> vigilador;
    std::unique_ptr<Disparador> disparador;
    std::unique_ptr<Sentidos> sentidos;
    Objetivo objetivo;

private:
    void Limpia();
    void LiberaPartes();
    void Empieza();
    void Despierta();
    void Apunta();
    void Muere();
    void BarreVigilando();
    void SentidosActivos(bool activos);
    bool AtiendeEstimulo();

    static int32_t cuentaCompartida;
};
