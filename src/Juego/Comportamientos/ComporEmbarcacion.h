// What the patrol boat and the barge share: a motor boat driven from its helm or by a pilot, that
// rocks while stopped, throws up a wake, kicks when shot near and sinks once destroyed. The patrol
// boat also turns a machine-gun turret and fires bursts at points.
#pragma once

#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Comportamientos/ComporVehiculo.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorAnimBarco.h"

#include <cstdint>
#include <memory>
#include <vector>

class RutaNodos;

class ComporEmbarcacion : public ComporVehiculo {
public:
    // Its own messages beside the shared ones.
    enum : int32_t {
        EV_DISPARA = 11,
        EV_SUELTA_TORRETA = 12,
        EV_GIRA_TORRETA = 13,
        EV_PARA_TORRETA = 14,
    };
    // Firing states.
    enum : int32_t { FUEGO_NADA = 0, FUEGO_GIRANDO = 1, FUEGO_RAFAGA = 2 };
    static constexpr int32_t kSubtipoPatrullera = 12, kSubtipoBarcaza = 13;

    ~ComporEmbarcacion() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override {}
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    bool IsPatrullera() const { return patrullera; }

    std::unique_ptr<GestorAnimBarco> barcoAnim;
    // On rails: the route over the network that drive orders plan (in the table of live routes).
    RutaNodos* ruta = nullptr;
    uint8_t haciaAtras = 0;
    uint8_t railes = 0;
    uint8_t comienzaArrancado = 0;
    uint8_t quitaListas = 0;
    uint8_t hundido = 0;
    std::unique_ptr<EmisorParticulas> estela;
    uint8_t estelaAtras = 0;
    // Per side x, y, z of n forward points then the same n backing.
    std::vector<float> puntosIzq, puntosDer;

    // The patrol boat's turret.
    std::unique_ptr<ControlGiro> torreta;
    float posTorreta[3] = {};
    float umbralDisparo = 1.0f;
    float minDistDisparo = 70.0f;
    int32_t estadoFuego = FUEGO_NADA;
    float objetivo[3] = {};
    float posApuntado[3] = {};
    uint32_t anguloApuntado = 0;
    int32_t cuentaDisparo = 0;
    int32_t ticksNuevoDisparo = 0;
    uint8_t autocentrado = 0;
    uint8_t autocentradoB = 0;
    uint8_t sonidoTorreta = 0;
    uint32_t ultimoGiroTorreta = 0;

protected:
    explicit ComporEmbarcacion(bool esPatrullera) : patrullera(esPatrullera) {}

private:
    void LiberaPartes() override;
    int EnlazaPasajeros(Bicho* dueno) override;
    void Limpia();
    bool Moviendose() const;
    void AnimParado();
    void AnimMovil();
    void IrA(const int32_t* registro) override;
    void Para() override;
    void Impacto(const AvisoImpacto* aviso);
    void Dispara(const float* p);
    void PasoFuego();
    void GiraTorreta(uint32_t relativo);
    void ParaSonidoTorreta();
    void Hundimiento();
    void Estela();
    void Reposo();
    void Enlaza();
    void LiberaRuta();

    bool patrullera = false;
};

class ComporPatrullera : public ComporEmbarcacion {
public:
    ComporPatrullera() : ComporEmbarcacion(true) {}
};

class ComporBarcaza : public ComporEmbarcacion {
public:
    ComporBarcaza() : ComporEmbarcacion(false) {}
};
