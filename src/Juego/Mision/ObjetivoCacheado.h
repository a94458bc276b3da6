// A target followed over consecutive ticks: its place on the last two, and where it will be.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class Objetivo;

class ObjetivoCacheado {
public:
    // Once per tick it is used; twice in one tick leaves no movement.
    void Update(const Objetivo& objetivo);
    // Twenty ticks ahead on the last tick's movement, stopped where the floor stops it; the last
    // place when the two ticks lie in different scenarios or on no floor.
    PosMundo GetPosPrevista() const;

    Bicho* objetivo = nullptr;
    float posicion[3] = {};
    PoligonoSuelo* poligono = nullptr;
    float posicionAnterior[3] = {};
    PoligonoSuelo* poligonoAnterior = nullptr;
    uint32_t tick = 0;
};
