// The selection volume of a facade: its outline seen from the front, hit only on the wall itself.
#pragma once

#include "Juego/Volumenes/Esfera.h"

class DescFachada;

class Fachada : public Esfera {
public:
    int32_t GetTipo() const override { return 14; }
    // Forgets the description; the owned flag stays until the volume goes.
    uint8_t Libera() override {
        tieneDesc = 0;
        return propio;
    }
    bool TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) override;
    bool TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) override;
    // The projected outline, empty when the facade faces away.
    void GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    int32_t GetNumPuntosMuestra() const override { return 0; }
    // 1 without a loaded description.
    int Init(DescFachada* d);

    DescFachada* GetDesc() const { return tieneDesc ? desc : nullptr; }
    bool IsDeFrente(const GEProyeccion& p) const;

    uint8_t tieneDesc = 0;
    DescFachada* desc = nullptr;
    int32_t vertices[3] = {0, 1, 2};

private:
    void EligeVertices();
};
