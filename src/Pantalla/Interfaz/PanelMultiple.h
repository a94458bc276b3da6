// Stand-in for the in-game interface's MULTIPLE panel: the characters it lists and the one it has
// selected, with the scenario it was selected in; it saves the common panel block only.
#pragma once

#include "Pantalla/Interfaz/SubInterfaz.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class Bicho;

class PanelMultiple : public SubInterfaz {
public:
    bool Contiene(const Bicho* b) const {
        return b && std::find(entradas.begin(), entradas.end(), b) != entradas.end();
    }
    Bicho* GetSeleccion() const { return seleccion; }
    void SetSeleccion(Bicho* b, int32_t escenario) {
        seleccion = b;
        escenarioSeleccion = escenario;
    }
    const std::vector<Bicho*>* GetListaBichos() const override { return &entradas; }
    Bicho* GetBicho() const override { return entradas.empty() ? nullptr : entradas.front(); }
    void Hide() override {
        SubInterfaz::Hide();
        entradas.clear();
    }

    std::vector<Bicho*> entradas;
    Bicho* seleccion = nullptr;
    int32_t escenarioSeleccion = -1;
};
