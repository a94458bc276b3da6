// The container of the faces: a row of six from COORDS, scrolled by its two arrow controls.
#pragma once

#include "Pantalla/Interfaz/ControlTerminal.h"

#include <vector>

class ControlGestorCaras : public ControlTerminal {
public:
    static constexpr int32_t kVisibles = 6;
    static constexpr int32_t kScrollIzda = 120, kScrollDcha = 121;
    // Width a face or arrow takes in the row until the windows give theirs.
    static constexpr int32_t kAnchoHijo = 40;

    int InitTipo(const NodoMsb* atributos) override;
    void AddHijo(ControlTerminal* hijo) override;
    void HijoCambiaDisponible(ControlTerminal* hijo) override;
    bool ActualizaContenedor() override;
    void HijoPulsado(ControlTerminal* hijo) override;
    bool IsHijoVisible(const ControlTerminal* hijo) const override;
    void GetPos(int32_t& x, int32_t& y) const override {
        x = coordX;
        y = coordY;
    }
    void SetPos(int32_t x, int32_t y) override {
        coordX = x;
        coordY = y;
    }

    std::vector<ControlTerminal*> caras;
    int32_t scroll = 0;
    ControlTerminal* visibles[kVisibles] = {};
    ControlTerminal* izda = nullptr;
    ControlTerminal* dcha = nullptr;
    int32_t coordX = 0, coordY = 0;
    uint8_t recolocar = 1;
};
