// Flat scene drawables: a quadrilateral band of four world points in one colour, and a lens that
// shows the application's magnifier over what lies under it.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>

class GEEfectoCuadrado;

class GEObjetoBanda : public GEObjetoEngine {
public:
    static constexpr int32_t kTipo = 5;

    // Points relative to the object's position.
    int Init(const Vec3 puntos[4], uint16_t color, int32_t modo);
    void Libera() override;
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    bool Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen, int32_t a,
                int32_t otraEscena) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;

    bool enUso = false;
    int32_t tipo = 0;
    float zoom = 1.0f, zoomInverso = 1.0f;
    Vec3 posicion;
    std::unique_ptr<Vec3[]> puntos;      // 4
    std::unique_ptr<Vec3[]> proyectados; // NUM_HUECOS_VISTA x 4
    int32_t numPuntos = 0;
    uint16_t color = 0;
    int32_t modoDibujo = DIBUJO_NORMAL;
};

// The application's first lens, set by the game when it makes its lenses; null until then.
void SetLenteAplicacion(GEEfectoCuadrado* l);
GEEfectoCuadrado* GetLenteAplicacion();

class GEObjetoLupa : public GEObjetoEngine {
public:
    static constexpr int32_t kTipo = 3;

    // Choice 0 shows the application's first lens; any other shows nothing.
    int Init(int32_t eleccion);
    void Libera() override { enUso = false; }
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;

    bool enUso = false;
    int32_t tipo = 0;
    float zoom = 1.0f, zoomInverso = 1.0f;
    Vec3 posicion;
    int32_t eleccion = 0;
};
