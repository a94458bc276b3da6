// A drawn object that, when its event fires, slides in a straight line from one point to another
// and takes along (or hides) the creatures standing on its zone.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <memory>
#include <vector>

class RepresentacionObjeto;

class ComporSpriteConRuta : public Compor {
public:
    static constexpr int32_t kLargoNombre = 32;
    static constexpr int32_t kMaxVertices = 64;
    // The world lists it joins on starting.
    static constexpr uint32_t kListasMovil = 0x40;
    static constexpr uint32_t kFlagMovido = 0x4000;

    ComporSpriteConRuta();
    ~ComporSpriteConRuta() override;
    void Libera() override;
    // CON_RUTA, PETA_BICHOS_ENCIMA_AL_MOVERSE, FLI_EVENTO, POSINI, POSEND, VELOCIDAD, ZONA_MOVIBLE
    // (the last four only with a route), ALTURA, VERTICES, ANI. 1 with more than kMaxVertices.
    int Init(NodoMsb* parametros) override;
    // Type code, no item data; the mission sends it its event.
    void PostInit() override;
    // A step towards the end point while moving; the graphic follows the entity.
    void Update() override;
    // 50 with its event, or 227: starts.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Start: the start point (the entity's place without a route), the graphic rebuilt, the
    // riders taken or hidden.
    void Arranca();

    uint8_t moviendo = 0;
    uint8_t conRuta = 1;
    uint8_t ocultaBichos = 0;
    int32_t evento = 0;
    char zona[kLargoNombre] = {};
    std::vector<Bicho*> transportados;
    float velocidad = 0.0f;
    float inicio[3] = {};
    float fin[3] = {};
    float paso[3] = {};
    float altura = 0.0f;
    std::vector<float> vertices; // x, y pairs
    char animacion[kLargoNombre] = {};
    std::unique_ptr<RepresentacionObjeto> grafico;

private:
    void Limpia();
};
