// A pole that characters climb, optionally with a cable running from its top: the behaviour
// holds the pole record the pedestrian motor reads and the point where a climber takes hold.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/ComporMarco.h"

#include <cstdint>

// The pole record, the entity's type data.
class RegistroPoste : public DatosEspecificos {
public:
    static constexpr int kLargoCable = 32;

    float altura = 0;
    int32_t radioPosteOclusor = 0;
    uint8_t tieneAlternativa = 0;
    float posAlternativa[3] = {};
    float posOclusor[3] = {};
    // The pole entity's heading, taken when the behaviour joins it.
    uint32_t angulo = 0;
    Cable* cable = nullptr;
    uint8_t tienePosicionBicho = 0;
    float posicionBicho[3] = {};
    char nombreCable[kLargoCable] = {};
};

class ComporPoste : public ComporMarco {
public:
    static constexpr uint32_t kPoste = 0x1000000;     // owner's flagsB
    static constexpr uint32_t kPosicionFija = 0x4000; // owner's flagsD
    static constexpr float kRadioAgarre = 18.0f;
    // Polygon flag of ground a climber may not start from.
    static constexpr uint32_t kSueloVetado = 0x800;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;

    // Where a character takes hold of the pole entity: the alternative point, else where the
    // cable's line crosses the circle of 18 around the pole, else 18 behind the pole. False on no
    // crossing, no polygon there, or a polygon that is not walkable or carries flag 0x800.
    static bool GetPuntoSubida(const Bicho* poste, PosMundo& out);

    RegistroPoste datosPoste;

protected:
    void LiberaPropia() override { datosPoste = RegistroPoste{}; }
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 53; }
    DatosEspecificos* GetDatosTipo() override { return &datosPoste; }
};
