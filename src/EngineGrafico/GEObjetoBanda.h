// Flat scene drawables: a band (a flat polygon of world points, four for a quadrilateral) in one colour, and a lens
// that shows the application's magnifier over what lies under it.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>

class GEEfectoCuadrado;

class GEObjetoBanda : public GEObjetoEngine {
public:
    static constexpr int32_t kTipo = 5;
    static constexpr int32_t kMaxPuntos = 64;

    // Points relative to the object's position.
    int Init(const Vec3 puntos[4], uint16_t color, int32_t modo);
    // A convex polygon of 3 to kMaxPuntos points; 1 for another count.
    int InitPoligono(const Vec3* puntos, int32_t n, uint16_t color, int32_t modo);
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
    std::unique_ptr<Vec3[]> puntos;      // numPuntos
    std::unique_ptr<Vec3[]> proyectados; // NUM_HUECOS_VISTA x numPuntos
    int32_t numPuntos = 0;
    uint16_t color = 0;
    int32_t modoDibujo = DIBUJO_NORMAL;
    // The winding is taken from the signed area (polygons) rather than the first edge (bands).
    bool ordenPorArea = false;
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
