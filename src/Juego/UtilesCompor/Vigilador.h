// The watcher: where a computer-controlled character looks. It drives the owner's vision and head,
// asks the movement manager to turn the body, and runs a small state machine once per tick.
#pragma once

#include "Juego/Bichos/Objetivo.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class GestorMovimiento;
class NodoMsb;
class StreamGrabacion;

// The vision settings, copied as one 44-byte block.
struct DatosVistaVigilador {
    int32_t modoNormal = 1;
    int32_t modoA = 0;
    int32_t modoB = 1;
    uint32_t amplCorta = 0;
    uint32_t amplNormal = 0;
    uint32_t amplLarga = 0;
    uint32_t maxBarrido = 0;
    uint32_t pasoBarrido = 0;
    float longCorta = 300.0f;
    float longNormal = 600.0f;
    float longLarga = 601.0f;

    DatosVistaVigilador();
};

class Vigilador {
public:
    // The states; the numbers are saved.
    enum : uint32_t {
        ADQUIRIENDO = 1,
        GIRANDO_A_POS = 3,
        GIRANDO_A_POS_B = 4,
        BARRIDO_FIJO = 5,
        ALERTA = 6,
        BARRIDO = 7,
        VIGILANDO_POS = 8,
        SIGUIENDO = 11,
        MIRANDO_POS = 13,
        FIN_GIRO_B = 14,
        FIN_ALERTA = 15,
        FIN_BARRIDO_FIJO = 16,
        NORMAL = 17,
        OBJETIVO_PERDIDO = 20,
        POS_INALCANZABLE = 21,
        POS_INALCANZABLE_B = 23,
    };
    // Settings flags of an order, applied once.
    enum : uint32_t {
        AJ_MODO_A = 0x2,
        AJ_MODO_B = 0x4,
        AJ_LARGA = 0x10,
        AJ_CORTA = 0x20,
        AJ_AMPLIA = 0x80,
        AJ_ESTRECHA = 0x100,
    };
    static constexpr int32_t kNumSecuencias = 16;
    static constexpr int32_t kPasosSecuencia = 5;
    static constexpr uint32_t kPasoEmpezado = 0x80000000u;

    Vigilador() { Reset(); }
    // Resets, marks loaded and reads the lengths, amplitudes and sweep limit (degrees); 0.
    int Init(NodoMsb* nodo);
    // Attaches, switches the owner's vision on and applies the normal vision.
    void SetBicho(Bicho* b);
    void SetGestorMovimiento(GestorMovimiento* g) { gestor = g; }
    void ClearBicho() { bicho = nullptr; }
    void ClearGestorMovimiento() { gestor = nullptr; }
    // No owner, no manager, target cleared, angles and counters 0, state 17.
    void Reset();
    void Release();
    void ClearCargado() { cargado = 0; }

    // Orders.
    void MirarPos(const PosMundo& p, uint32_t flags);
    void MirarBicho(const Objetivo& t, uint32_t flags);
    void SeguirBicho(const Objetivo& t, uint32_t flags) { MirarBicho(t, flags); }
    void VigilarPos(const PosMundo& p, uint32_t flags);
    void VigilarPosB(const PosMundo& p, uint32_t flags);
    void Barrer();
    void BarrerEntre(uint32_t a, uint32_t b, int32_t paso);
    void MirarFijo(int32_t n);
    void Alertar();
    void Detener();
    void ResetVista();
    void ResetVistaB();
    void Pausar();
    void Reanudar() { pausado = 0; }

    // Vision settings.
    void ActivaVista();
    void SetVista(int32_t modo, uint32_t amplitud, float longitud);
    void SetVistaB();
    uint64_t* GetDatosVista();
    void GetDatosVistaCopia(DatosVistaVigilador& d) const { d = datos; }
    void SetDatosVista(const DatosVistaVigilador& d);

    bool IsPercibido(const Objetivo& t) const;
    // 0 busy (states 1..8), 1 settled (11..17), 2 otherwise.
    int32_t GetClaseEstado() const;
    bool IsOcupado() const { return GetClaseEstado() == 0; }
    bool IsLibre() const { return !IsOcupado(); }
    uint32_t GetEstado() const { return estado; }

    // Once per tick, from the owning behaviour.
    void Update();
    // The four free look-around directions as bits 0x1 (-45), 0x2 (+45), 0x4 (+135), 0x8 (+225).
    uint32_t CalculaSalidas() const;

    // Presence byte, owner, point, target, the 44-byte settings and the 46-byte state. 1 when a
    // reference fails or a saved value is out of range (the stream then names the reason).
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    Bicho* bicho = nullptr;
    GestorMovimiento* gestor = nullptr;
    Objetivo objetivo;
    PosMundo punto;
    DatosVistaVigilador datos;
    uint32_t estado = NORMAL;
    int32_t cuenta = 0;
    int32_t barridos = 0;
    uint32_t cabeza = 0;
    uint32_t anguloObjetivo = 0;
    int32_t paso = 0;
    uint32_t limiteA = 0;
    uint32_t limiteB = 0;
    uint32_t pasoSecuencia = 0;
    uint32_t salidas = 0;
    uint32_t ajustes = 0;
    uint8_t pausado = 0;
    uint8_t giroRelativo = 0;
    // Shared watch: set by whoever shares a target with this watcher; not saved.
    uint8_t vigilanciaCompartida = 0;
    Objetivo objetivoCompartido;

private:
    void SalEstado();
    void PonEstado(uint32_t e);
    void VistaNormal();
    void AplicaAjustes();
    bool EnEscenario(const PosMundo& p) const;
    int32_t EscenarioVentana() const;
    void CalculaAnguloObjetivo(const PosMundo& p, bool mantener);
    void OrdenaGiro();
    void MiraCabezaA(const PosMundo& p);
    bool AvanzaCabeza();
    void PasoBarridoFijo();
    void SeguirObjetivo();
    void ActualizaSecuencia();
    void ActualizaCabeza();
    void ApagaVista();
    int32_t EstadoGestor() const;
};
