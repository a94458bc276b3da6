// The volume of a door: one or two vertical leaves turning around their hinges.
#pragma once

#include "Juego/Volumenes/Esfera.h"

class Puertas : public Esfera {
public:
    int Load(const NodoMsb* nodo) override;
    bool TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) override;
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    Point& GetPuntoPantalla(Point& out, const GEProyeccion& p) override;

    // The leaf from a hinge turned by a binary angle.
    void Hoja(const GEProyeccion& p, const float bisagra[3], uint32_t angulo, PoligonoLocal& c) const;

    uint8_t doble = 0;
    float p1[3] = {};
    float p2[3] = {};
    float centro[3] = {};
    uint32_t anguloHoja[2] = {};
    uint8_t ocultarInvertido = 0;
    float ancho = 0;
    float alto = 0;
};
