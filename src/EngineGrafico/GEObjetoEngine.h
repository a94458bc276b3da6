// Base of every drawable engine object: the eighteen operations a scene object calls, in their
// fixed order, with per-view-slot extent and screen rectangles.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cstdint>

class GEDescriptorSilueta;
class GEElementoGrafico;
class GELectorFondo;

constexpr int NUM_HUECOS_VISTA = 8;

// What a view hands to the objects it prepares and draws.
struct VistaDibujo {
    uint32_t giro = 0;
    uint32_t inclinacion = ANGULO_90;
    const GEProyeccion* proyeccion = nullptr;
    // The view's background when it shows one (lights repaint it); null otherwise.
    GELectorFondo* fondo = nullptr;
    // The view's pixels per projected unit, as its background is drawn; 0: each object's own zoom.
    float escala = 0.0f;
};

struct ZoomPar {
    int32_t flag = 0;
    float zoom = 1.0f;
    float inverso = 1.0f;
};

class GEObjetoEngine {
public:
    enum { FLAG_VISIBLE = 1, FLAG_VALOR = 2 };

    GEObjetoEngine() = default;
    virtual ~GEObjetoEngine() { flags = 0; }
    GEObjetoEngine(const GEObjetoEngine&) = delete;
    GEObjetoEngine& operator=(const GEObjetoEngine&) = delete;

    virtual void Libera() { flags = 0; }
    virtual void SetModo(int32_t m) { modo = m; }
    virtual void Reinicia() {}
    virtual bool Actualiza() { return true; }
    virtual bool Inicia(int32_t, int32_t) { return true; }
    virtual bool Inicia2(int32_t, int32_t) { return true; }
    virtual void Avanza() {}
    virtual void Retrocede() {}
    virtual void SetValor(int32_t v) {
        flags |= FLAG_VALOR;
        valor = v;
    }
    virtual void QuitaValor() { flags &= ~uint32_t(FLAG_VALOR); }
    // Must fill the slot's extent and screen rectangles.
    virtual void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo,
                              const ZoomPar* zoom, int32_t sello) = 0;
    virtual bool GetExtension(GERectangulo& out, int slot);
    virtual bool GetRectPantalla(GERectangulo& out, int slot);
    // Draw pass 1; true when something was drawn.
    virtual bool Dibuja(GEAreaDibujo&, int, const VistaDibujo&, const Vec2*, int32_t, int32_t) { return false; }
    // Draw pass 2, clipped by a mask element (null = none): its rows are relative to the
    // object's screen rectangle, 0 draw, 1 edge, 2 hidden.
    virtual void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                               GEElementoGrafico* mascara) = 0;
    virtual void SetFlagsDibujo(int32_t) {}
    virtual int32_t GetResultado() { return 0; }

    uint32_t flags = 0;
    int32_t modo = 0;
    int32_t valor = 0;
    int32_t datosDibujo[4] = {};
    int32_t id = 0;
    int32_t luz[3] = {};
    uint8_t sinRender = 0;
    uint8_t perspectiva = 0;
    float centroPerspectiva[3] = {};
    GERectangulo extension[NUM_HUECOS_VISTA];
    GERectangulo rectPantalla[NUM_HUECOS_VISTA];
    GEDescriptorSilueta* silueta = nullptr;
};
