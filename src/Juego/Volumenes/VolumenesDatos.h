// Volume kinds read from their own description: prisms, screen polygons, screen rectangles, boxes,
// cylinders and puddles.
#pragma once

#include "Juego/Volumenes/Esfera.h"
#include "utils/Poligono2D.h"

#include <vector>

// A prism: a ground polygon turned by its angle, raised by its height.
class Poly3d : public Esfera {
public:
    ~Poly3d() override { Poly3d::Libera(); }
    uint8_t Libera() override;
    int Load(const NodoMsb* nodo) override;
    int32_t GetTipo() const override { return 3; }
    bool TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) override;
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    void SetParametro(uint32_t a) override { angulo = a; }
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    int32_t GetNumPuntosMuestra() const override { return 2 * base.GetNumVertices() + 1; }
    void GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) override;
    // The polygon's vertices and the height, angle 0; 1 without a polygon.
    int Init(const Poligono2D* poligono, float alto);

    Poligono2D base;
    uint32_t angulo = 0;
    float altura = 0;

private:
    void Radio();
    // The turned and placed vertices projected at the foot and at the top.
    void Anillos(const GEProyeccion& p, std::vector<Vec2>& abajo, std::vector<Vec2>& arriba) const;
};

// Polygons given on the screen, relative to the reference point or absolute.
class PolySapelo : public Esfera {
public:
    ~PolySapelo() override { PolySapelo::Libera(); }
    uint8_t Libera() override;
    int Load(const NodoMsb* nodo) override;
    int32_t GetTipo() const override { return 1; }
    void SetPosicion(const float p[3], float t) override {
        if (!absoluto) Esfera::SetPosicion(p, t);
    }
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    Point& GetPuntoPantalla(Point& out, const GEProyeccion& p) override;

    std::vector<Poligono2D> poligonos;
    int32_t centro[2] = {};
    uint8_t absoluto = 0;
};

// A screen rectangle relative to the reference point.
class Bitmap : public Esfera {
public:
    int Load(const NodoMsb* nodo) override;
    int32_t GetTipo() const override { return 2; }
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;

    int32_t rect[4] = {};
};

// A square of side 20 around the reference point.
class Poliedro : public Esfera {
public:
    int Load(const NodoMsb* nodo) override;
    int32_t GetTipo() const override { return 6; }
    bool TestPuntoContorno(const GEProyeccion&, const Point&, const Point&) override { return true; }
    void SetParametro(uint32_t a) override { angulo = a; }
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;

    uint32_t angulo = 0;
};

// An upright cylinder, tested through its screen box.
class Cilindro : public Esfera {
public:
    int Load(const NodoMsb* nodo) override;
    int32_t GetTipo() const override { return 7; }
    bool TestRectanguloPantalla(const GEProyeccion& p, const RectPantalla& r, const Point&,
                                const Poligono2D& poligono) override;
    bool TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) override;
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    void SetParametro(uint32_t a) override { angulo = a; }
    void GetContornoSeleccion(const GEProyeccion& p, PoligonoLocal& c) override;
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    int32_t GetNumPuntosMuestra() const override { return 6; }
    void GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) override;
    float GetMargen() const override { return 0.0f; }
    float GetSemiTamano() const override { return altura * 0.5f; }
    int Init(float r, float alto);
    int SetAltura(float alto);
    float GetRadioEsfera() const;

    uint32_t angulo = 0;
    float radioCilindro = 0;
    float altura = 0;

private:
    // Left, top, right, bottom of the screen box as floats.
    void Caja(const GEProyeccion& p, float caja[4]);
    void CajaEntera(const GEProyeccion& p, int32_t caja[4]);
};

// A puddle: a circle on the ground.
class Charco : public Esfera {
public:
    int Load(const NodoMsb* nodo) override;
    int32_t GetTipo() const override { return 13; }
    bool TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point& ref) override;
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    int32_t GetNumPuntosMuestra() const override { return 5; }
    void GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) override;
    float GetMargen() const override { return 0.0f; }
    float GetSemiTamano() const override { return 0.0f; }
    int InitRadio(int32_t r);

    int32_t radioCharco = 0;
};
