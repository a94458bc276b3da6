// The volume of an extruded line, which doors and windows build: a vertical quad across the
// direction of its binary angle, seen from one side.
#pragma once

#include "Juego/Volumenes/Esfera.h"

class LinExtru : public Esfera {
public:
    int Load(const NodoMsb* nodo) override;
    int32_t GetTipo() const override { return 4; }
    bool TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) override;
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    // The volume turns with the angle given.
    void SetParametro(uint32_t a) override { angulo = a; }
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    int32_t GetNumPuntosMuestra() const override { return 4; }
    void GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) override;
    float GetMargen() const override { return 35.0f; }
    float GetSemiTamano() const override { return alto * 0.5f + desplZ; }

    int Init(float altura, float derecha, float izquierda, float dz, float atras, uint32_t ang, uint8_t ocultar);
    // Each side takes half the width.
    int InitAncho(float altura, float ancho, float dz, float atras, uint32_t ang, uint8_t ocultar);

    uint8_t ocultarInvertido = 0;
    float anchoDer = 0;
    float anchoIzq = 0;
    float alto = 0;
    float desplZ = 0;
    float desplAtras = 0;
    uint32_t angulo = 0;

private:
    void Esquinas(Vec3 e[4]) const;
};
