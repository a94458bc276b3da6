// The selection area of a line object, such as a rope between two points: hit on the screen
// within 8 units of the line, ground point on the line.
#pragma once

#include "Juego/Volumenes/Area.h"

// A line object as the area sees it: its identifier and two end points.
struct LineaArea {
    int32_t id = -1;
    float extremos[2][3] = {};
};

class AreaLinea : public Area {
public:
    static constexpr float kSemiAncho = 8.0f;
    // Finds a line by identifier while loading; by default among the world's line objects.
    static LineaArea* (*buscaLinea)(int32_t id);

    AreaLinea() = default;
    // Enabled with no line, named by the identifier; kind 6 once the line is taken; 0.
    int Set(const char* identificador, LineaArea* l);

    bool IsPuntoDentro(const GEProyeccion& proyeccion, const Vec2& punto) override;
    bool GetPuntoSuelo(const GEProyeccion& proyeccion, const Vec2& punto, float suelo[3],
                       PoligonoSuelo** poligono) override;
    const char* GetNombre() override { return nullptr; }
    // The base form, then the line as its identifier (-1 for none).
    int Serializa(int grabar, StreamGrabacion* s) override;

    LineaArea* linea = nullptr;
};
