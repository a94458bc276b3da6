// Volume kinds built from map objects: a wall along a floor edge, a fence along its line, and a
// band from an entity to a point.
#pragma once

#include "Juego/Volumenes/Esfera.h"

class AristaPoligono;
class Bicho;

class Pared : public Esfera {
public:
    int32_t GetTipo() const override { return 8; }
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Never hidden.
    int32_t GetNumPuntosMuestra() const override { return 0; }
    // 1 when the two polygons cross along the edge.
    int Init(AristaPoligono* e);

    AristaPoligono* arista = nullptr;
};

// A fence line as its behaviour keeps it.
struct LineaValla {
    float p1[3] = {};
    float p2[3] = {};
    float altura = 0;
};

class Valla : public Esfera {
public:
    // Reads the fence line of a fence entity; false when it has none. The fence behaviour sets it.
    static bool (*leeLinea)(const Bicho* b, LineaValla& l);

    int32_t GetTipo() const override { return 9; }
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    int Init(Bicho* b);
    // The line itself, for the fence entity's own line.
    int Init(Bicho* b, const LineaValla& l);
    bool GetDatosValla(LineaValla& l) const;

    Bicho* entidad = nullptr;
    LineaValla linea; // as last taken from the entity
};

class Linea : public Esfera {
public:
    int32_t GetTipo() const override { return 10; }
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    int Init(Bicho* b, float x, float y, float z, int32_t escenarioExtremo);
    void SetExtremo(float x, float y, float z);

    Bicho* entidad = nullptr;
    float extremo[3] = {};
    int32_t escenarioExtremo = -1;
};
