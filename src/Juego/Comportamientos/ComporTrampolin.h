// A springboard at the edge between land and water: it works out which way it faces and gives its
// heading and ends to the characters that dive from it.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/ComporMarco.h"

#include <cstdint>

// A springboard: the heading of the dive and its two ends; the entity's type data.
class RegistroTrampolin : public DatosEspecificos {
public:
    uint32_t angulo = 0;
    float posA[3] = {}, posB[3] = {};
};

class ComporTrampolin : public ComporMarco {
public:
    static constexpr uint32_t kTrampolin = 0x1000; // owner's flagsB
    // How far to each side of the board's middle the two floors are looked up.
    static constexpr float kLado = 22.14f;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // Faces the water side: the side at the middle plus the left normal of A -> B first; facing the
    // other side swaps A and B. Without water on one side and a walkable floor on both the heading
    // stays 0.
    void PostInit() override;

    RegistroTrampolin datosTrampolin;

protected:
    void LiberaPropia() override { datosTrampolin = RegistroTrampolin{}; }
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 21; }
    DatosEspecificos* GetDatosTipo() override { return &datosTrampolin; }
};
