// The shark: swims a named mission route under water, notices swimmers and divers, circles the
// chosen prey, dashes in and bites it once touched, and dies from any hit. Its fin shows on the
// surface scenario above while it swims below.
#pragma once

#include "Juego/Comportamientos/Compor.h"
#include "Juego/UtilesCompor/Aproximador.h"
#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>

class PathTool;
class PoligonoSuelo;
class Ruta;

class ComporTiburon : public Compor {
public:
    enum : int32_t {
        ETB_INICIO = 0,
        ETB_PATRULLA = 1,
        ETB_RODEA = 2,
        ETB_ATACA = 3,
        ETB_TRAS_MORDISCO = 4,
        ETB_MURIENDO = 5,
        ETB_MUERTO = 6,
    };
    static constexpr int32_t kMensajeImpacto = 5;
    static constexpr int32_t kMensajeTocado = 38;
    static constexpr int32_t kPlantillaMordisco = 14;
    static constexpr int32_t kTipoMovimiento = 11;
    static constexpr uint32_t kOpcionesCamino = 0x2000;

    ComporTiburon() = default;
    ~ComporTiburon() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // 0 none; by kind bits 20, 11, 0 and 1: 1, 2, 5, 3; plus 10 for a preferred prey.
    static int32_t GetClasePresa(const Bicho* e);
    // -1 none; 100 out of action; by side: ALIADO 750, ALEMAN 0, others -1.
    static int32_t GetTicksCaza(const Bicho* e);
    // The best candidate of the perceived list; clears the prey when it is no longer there.
    Bicho* EligePresa();
    void IrARuta();
    void IrAPaso();
    void EmpiezaCaza();
    void Rodea();
    void Ataca();
    void Muere();
    void ActualizaAleta();

    int32_t GetEstado() const { return estado; }

    int32_t estado = ETB_INICIO;
    int32_t estadoAnterior = 0;
    int32_t clasePresa = 0;
    int32_t ticksCaza = 0;
    int32_t ticksEspera = 0;
    float direccion[3] = {};
    int32_t valorAtaque = 0;
    uint32_t anguloCirculo = 0;
    uint8_t cambiado = 0;
    uint8_t aletaVisible = 0;
    uint8_t esperando = 0;
    uint8_t presaTocada = 0;
    char nombreRuta[32] = {};
    int32_t ticksMuerte = 0;
    PathTool* pathTool = nullptr;
    Aleatorio aleatorio;
    Ruta* ruta = nullptr;
    int32_t cursorRuta[3] = {};
    Bicho* presa = nullptr;
    std::unique_ptr<Aproximador> aproximador;

private:
    void Limpia();
    void LiberaPartes();
    void PonEstado(int32_t e);
    // Sets the direction toward the target, stops the tool and asks for a path there.
    void VeA(PoligonoSuelo* poligono, const float punto[3], float velocidad);
    bool PathToolLibre() const;
    void EscondeAleta();
};
