// A time bomb standing in the scenery: a character lights it, which may fire a mission event, and
// it explodes on another mission event.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporBombaRetardo : public Compor {
public:
    static constexpr uint32_t kBitBomba = 0x80000000u;
    static constexpr int kLargoTrozos = 70;

    ~ComporBombaRetardo() override;
    void Libera() override;
    // NUM_BRAZOS, NUM_TROZOS, TROZOS, EVENTO_QUE_LANZA, EVENTO_QUE_ME_HACE_EXPLOTAR.
    int Init(NodoMsb* parametros) override;
    // Type code and the bomb bit of the flag word B.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // Asks the mission for the event that makes it explode.
    void PostInit() override;
    // Queued for removal once exploded.
    void Update() override;
    // 46 lights it once; 50 makes it explode once.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, lit and exploded bytes, 78 bytes from NUM_BRAZOS to the end of TROZOS,
    // the two event ids.
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint8_t encendida = 0;
    uint8_t explotada = 0;
    int32_t numBrazos = 5;
    int32_t numTrozos = 3;
    char trozos[kLargoTrozos] = {};
    int32_t eventoQueLanza = 0;
    int32_t eventoExplota = 0;

private:
    void Limpia();
    void Explota();
};
