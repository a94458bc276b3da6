// The penguin: stands at its place or walks its patrol and watches; hit, or seeing a threatening
// character, it squawks and waddles away, calms down and goes back to its place or its patrol.
#pragma once

#include "Juego/Animales/PartesAnimal.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class ComporPinguino : public Compor {
public:
    enum : int32_t {
        EPG_INICIO = 1,
        EPG_QUIETO = 2,
        EPG_PATRULLA = 3,
        EPG_HUYE = 4,
        EPG_CALMA = 5,
        EPG_VUELVE = 6,
    };
    enum : uint32_t {
        FL_AMENAZA = 0x1,
        FL_GOLPE = 0x2,
        FL_PATRULLA = 0x10000000,
    };
    static constexpr int32_t kMensajeImpacto = 5;
    static constexpr int32_t kTipoBicho = TPB_PINGUINO;
    static constexpr uint32_t kControlPinguino = 0x40000000u;
    // The control bits of the characters it flees from.
    static constexpr uint32_t kControlAmenaza = 0x1 | 0x2 | 0x8 | 0x10 | 0x100 | 0x200 | 0x4000 | 0x10000000;
    static constexpr int32_t kNumDirecciones = 7;
    // Flee directions relative to the heading, in the order they are tried.
    static const uint32_t DireccionHuida[kNumDirecciones];
    static constexpr float kDistanciaHuida = 400.0f;
    static constexpr float kDistanciaMinima = 100.0f;
    static constexpr int32_t kTicksGraznido = 25;
    static constexpr int32_t kTicksCalma = 40;

    ComporPinguino() = default;
    ~ComporPinguino() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    void EntraEstado(int32_t n);
    // The threat among the seen characters; the threat flag and position follow a change.
    void BuscaAmenaza();
    // A hit or a seen threat leads to state 4; true when it did.
    bool Alarma();
    // The next flee point from the current try index.
    PosMundo PuntoHuida();

    int32_t GetEstado() const { return estado; }
    Bicho* GetAmenaza() const;

    int32_t estado = EPG_INICIO;
    uint32_t flags = 0;
    int32_t indiceHuida = 0;
    int32_t cuentaCalma = 0;
    PosMundo posAmenaza;
    PosMundo posCasa;
    uint32_t anguloCasa = 0;
    RefSegura amenaza;
    PartesAnimal partes;
    int32_t cuentaGraznido = 0;

private:
    void Limpia();
    bool Andando() const;
    // Up to four walk orders; true at the first one taken.
    bool Anda(const PosMundo& destino, float velocidad, bool huyendo);
};
