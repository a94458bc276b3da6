// The crocodile: keeps to its patrol in and near the water, stalks or rushes at the nearest soldier
// or player's character it sees and bites it, gives up a prey it cannot reach without a long
// detour, flees from other animals and goes to where a hit came from.
#pragma once

#include "Juego/Animales/PartesAnimal.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Vehiculos/ListaBichos.h"

#include <cstdint>

class ComporCocodrilo : public Compor {
public:
    enum : int32_t {
        ECC_INICIO = 0,
        ECC_GUARDIA = 1,
        ECC_ACECHA = 2,
        ECC_EMBISTE = 3,
        ECC_MUERDE = 4,
        ECC_HUYE = 5,
        ECC_DESCANSA = 6,
        ECC_VA_A_PUNTO = 9,
    };
    static constexpr int32_t kMensajeImpacto = 5;
    static constexpr int32_t kEventoAcechado = 247;
    static constexpr int32_t kPlantillaMordisco = 19;
    static constexpr int32_t kBitAcechando = 39;
    static constexpr float kVelocidad = 6.0f;
    static constexpr float kDistanciaHuida = 250.0f;
    static constexpr int32_t kIntentosHuida = 18;
    // Squared: a prey this far or farther is stalked walking; nearer than the second, rushed.
    static constexpr float kAcechoLejano2 = 40.0f * 40.0f;
    static constexpr float kEmbestida2 = 100.0f * 100.0f;
    static constexpr float kRutaLarga = 600.0f;

    ComporCocodrilo() = default;
    ~ComporCocodrilo() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // A soldier, a patrol or a player's or crowd character standing on a polygon.
    static bool EsPresa(const Bicho* b);
    void Percibe();
    void Abandona();
    void Acecha();
    void Embiste();
    void Muerde();
    void Huye();

    int32_t GetEstado() const { return estado; }
    Bicho* GetPresa() const { return objetivo.GetBicho(); }

    PartesAnimal partes;
    int32_t estado = ECC_GUARDIA;
    int32_t contador = -1;
    Objetivo objetivo;
    RefSegura animalHuida;
    PosMundo posPresa;
    PosMundo posAnimal;
    PosMundo posUltima;
    ListaBichos ignorados;

private:
    void Limpia();
    void Reinicia();
    // Walks (2) or runs (3) after the prey.
    void CierraSobre(int32_t nuevo);
    int32_t TipoMovimiento() const;
    int32_t OpcionesCamino() const;
    int32_t EstadoOrden() const;
    void VeAUltima();
};
