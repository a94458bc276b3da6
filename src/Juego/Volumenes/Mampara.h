// The volume of a screen: a vertical rectangle between two points, seen from one side or both.
#pragma once

#include "Juego/Volumenes/Esfera.h"

// Describes a standing rectangle by two points and a height, and replaces the base circle's
// outline, contour tests, samples and record with its own.
class Mampara : public Esfera {
public:
    int32_t GetTipo() const override { return 5; }
    bool TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) override;
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    int32_t GetNumPuntosMuestra() const override { return 4; }
    void GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) override;
    int Init(const float a[3], const float b[3], float altura, uint8_t dosCaras);

    // BuscaPared compares p1, p2 and alto with a wall by exact equality, so a rounded value would
    // miss the match by place.
    float p1[3] = {};
    float p2[3] = {};
    float alto = 0;
    uint8_t dosCaras = 0;

private:
    void Esquinas(Vec3 e[4]) const;
    bool Visible(const GEProyeccion& p) const;
};
