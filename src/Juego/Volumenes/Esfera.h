// The selection volume base: a screen circle around a projected reference point, the operations
// every volume kind fills and the occlusion test against the floor.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class NodoMsb;
class Poligono2D;
class PoligonoLocal;
struct Vertice2D;

// An occlusion sample: screen x and y and the world height of the sampled point.
struct PuntoMuestra {
    float x, y, z;
};

// A screen rectangle.
struct RectPantalla {
    int32_t x = 0, y = 0, ancho = 0, alto = 0;
};

// Binary angle to radians as the volumes turn them.
constexpr float kAnguloARadianes = 1.4629181e-9f;
// Degrees to a binary angle for the outlines' fixed steps.
constexpr double kGradoBinario = 11930464.711111112;

// Whether a screen rectangle meets an outline, by the rule of the integer rectangle test: a vertex
// in it, the line through an edge crossing a side, or its minimum corner on one side of every edge.
bool RectanguloEnContorno(const RectPantalla& r, const Vertice2D* v, int32_t n);

class Esfera {
public:
    static constexpr int32_t kTamanoRegistro = 28;
    static constexpr int32_t kMaxMuestrasPila = 1000;

    Esfera() = default;
    Esfera(const Esfera&) = delete;
    Esfera& operator=(const Esfera&) = delete;
    virtual ~Esfera() { propio = 0; }

    // Clears the owned flag (kinds also free what they own); the old flag.
    virtual uint8_t Libera();
    // "RADIO" (20 without it or without a node); 0.
    virtual int Load(const NodoMsb* nodo);
    virtual int32_t GetTipo() const { return 0; }
    virtual bool TestRectanguloPantalla(const GEProyeccion&, const RectPantalla&, const Point&, const Poligono2D&) {
        return true;
    }
    virtual bool TestRectanguloContorno(const GEProyeccion&, const RectPantalla&, const Point&) { return true; }
    virtual bool TestPuntoContorno(const GEProyeccion&, const Point&, const Point&) { return true; }
    // The top band of ladders and of hooks.
    virtual bool TestPuntoPantalla(const GEProyeccion&, const Point&) { return false; }
    virtual bool TestPuntoPantalla2(const GEProyeccion&, const Point&) { return false; }
    // The foot position unless fixed; the owner's height always.
    virtual void SetPosicion(const float p[3], float tamanoDueno);
    virtual void Vacio() {}
    virtual void SetParametro(uint32_t) {}
    virtual void GetContornoSeleccion(const GEProyeccion& p, PoligonoLocal& c) { GetContornoPantalla(p, c); }
    // Twenty points on the screen circle.
    virtual void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c);
    // Presence byte, then the 28-byte record when owned; 1 when a reference is not restored.
    virtual int Serializa(int grabar, StreamGrabacion* s);
    virtual int32_t GetNumPuntosMuestra() const { return 4; }
    virtual void GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p);
    virtual float GetMargen() const { return 20.0f; }
    virtual Point& GetPuntoPantalla(Point& out, const GEProyeccion& p);
    virtual Point& GetPuntoPantallaBase(Point& out, const GEProyeccion& p);
    virtual float GetSemiTamano() const { return tamano * 0.5f; }

    // Clears the base fields; the owned flag stays.
    void Reset();
    int InitRadio(int32_t r);
    void GetPuntoPantallaEntero(const GEProyeccion& p, int32_t& r, Point& punto);
    // count x 12 bytes from AllocMemoria (the caller frees them), null for none.
    void CreaPuntosMuestra(PuntoMuestra*& muestras, int32_t& n, const GEProyeccion& p);
    // Every sample point lies under the floor that the view sees at its screen point.
    bool IsOcultoEnVista(const GEProyeccion& p);

    uint8_t propio = 0;
    int32_t radio = 0;
    int32_t sector = 0;
    uint8_t posFija = 0;
    float pos[3] = {};
    float tamano = 0;

protected:
    // The presence byte and the record; false on a stream failure (then unowned).
    bool SerializaBase(int grabar, StreamGrabacion* s);
    // "POSFIJA": position, scenario index and the fixed flag.
    void LeePosFija(const NodoMsb* nodo);
    Vec3 Referencia() const { return Vec3{pos[0], pos[1], pos[2] + GetSemiTamano()}; }
};

// The kinds' shared helpers.
namespace volumenes {
// One of the four scratch outlines the point and rectangle tests build into; empty on return.
PoligonoLocal& Borrador(int32_t i);
// A ring of projected points as an outline.
void Proyecta(const GEProyeccion& p, const Vec3* puntos, int32_t n, PoligonoLocal& c);
// Two projected rings of n points joined into one silhouette: the bottom from its leftmost to its
// rightmost point, then the top back (ties: the greater screen y).
void Silueta(const Vec2* abajo, const Vec2* arriba, int32_t n, PoligonoLocal& c);
} // namespace volumenes
