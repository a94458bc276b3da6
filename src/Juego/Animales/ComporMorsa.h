// The walrus: rests at its place or walks its patrol and watches; it chases the nearest
// threatening character it sees and bites it once within reach, turns toward whoever hits it,
// calms down and goes home. A character it gave up chasing is left alone for a while.
#pragma once

#include "Juego/Animales/PartesAnimal.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Vehiculos/ListaBichos.h"

#include <cstdint>

class ComporMorsa : public Compor {
public:
    enum : int32_t {
        EMR_INICIO = 1,
        EMR_DESCANSA = 2,
        EMR_PATRULLA = 3,
        EMR_PERSIGUE = 4,
        EMR_CALMA = 5,
        EMR_MUERDE = 6,
        EMR_ENCARA_GOLPE = 7,
        EMR_VUELVE = 8,
    };
    enum : uint32_t {
        FL_NUEVA = 0x1,
        FL_MOVIDA = 0x2,
        FL_GOLPE = 0x4,
        FL_PATRULLA = 0x10000000,
    };
    static constexpr int32_t kMensajeImpacto = 5;
    static constexpr int32_t kTipoBicho = TPB_MORSA;
    static constexpr int32_t kPlantillaMordisco = 18;
    static constexpr uint32_t kControlMorsa = 0x10000000u;
    static constexpr uint32_t kControlMordiendo = 0x20000000u;
    // The control bits of the characters it chases.
    static constexpr uint32_t kControlAmenaza = 0x1 | 0x2 | 0x8 | 0x10 | 0x100 | 0x200 | 0x4000 | 0x40000000;
    static constexpr int32_t kTicksMordisco = 40;
    static constexpr int32_t kTickDentellada = 25;
    static constexpr int32_t kTicksCalma = 50;
    static constexpr float kRutaLarga = 600.0f;

    ComporMorsa() = default;
    ~ComporMorsa() override;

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
    // The nearest threat seen that is not ignored; the new-threat and moved flags follow it.
    void EligeAmenaza();
    // A hit leads to state 7, a new threat to state 4; true when one did.
    bool Alarma();

    int32_t GetEstado() const { return estado; }
    Bicho* GetAmenaza() const;

    int32_t estado = EMR_INICIO;
    uint32_t flags = 0;
    int32_t cuenta = 0;
    PosMundo posAmenaza;
    PosMundo posGolpe;
    PosMundo posCasa;
    uint32_t anguloCasa = 0;
    RefSegura amenaza;
    PartesAnimal partes;
    ListaBichos ignorados;

private:
    void Limpia();
    bool Andando() const;
    int32_t Reposo() const { return (flags & FL_PATRULLA) ? EMR_PATRULLA : EMR_DESCANSA; }
    int Camina(const PosMundo& p);
    // Walks after the threat; false when the walk was refused or the way is too long (the threat
    // is then ignored).
    bool SigueAmenaza();
    void MiraAmenaza();
    bool AlAlcance() const;
    int32_t entradas = 0;
};
