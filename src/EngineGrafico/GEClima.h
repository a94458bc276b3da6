// The weather effects a view owns: rain and snow. Placeholders for now: they keep what the view
// gives them and count their steps and draws, and draw nothing.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>

class AmbienteTormenta;
class GEAreaDibujo;
class GEVista;

// What rain and snow share: the storm they follow, the view's window and the step and draw counts.
class GEClimaBase {
public:
    void Avanza(int32_t) { pasos++; }
    void SetVista(const Vec2& o, float e, int32_t w) {
        origen = o;
        escala = e;
        ancho = w;
    }
    void Dibuja(GEAreaDibujo&, int32_t) { dibujos++; }

    AmbienteTormenta* ambiente = nullptr;
    int32_t ancho = 0, alto = 0;
    Vec2 origen;
    float escala = 1.0f;
    uint32_t pasos = 0, dibujos = 0;
};

class GELluvia : public GEClimaBase {
public:
    int Init(AmbienteTormenta* a, GEVista* v, int32_t idEscena, int32_t gotas, int32_t w, int32_t h) {
        ambiente = a;
        vista = v;
        escena = idEscena;
        numGotas = gotas;
        ancho = w;
        alto = h;
        return 0;
    }

    GEVista* vista = nullptr;
    int32_t escena = 0, numGotas = 0;
};

class GENieve : public GEClimaBase {
public:
    int Init(AmbienteTormenta* a, int32_t copos, int32_t w, int32_t h) {
        ambiente = a;
        numCopos = copos;
        ancho = w;
        alto = h;
        return 0;
    }

    int32_t numCopos = 0;
};
