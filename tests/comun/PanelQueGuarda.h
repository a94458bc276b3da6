// A panel for the interface actions' tests: it keeps the orders it is given and, for each, whether
// the panel was asked to release the armed item after it.
#pragma once

#include "Juego/Ordenes/Orden.h"

#include <cstdint>
#include <vector>

template <class Base> class PanelQueGuarda : public Base {
public:
    void OnOrden(const Orden& o, int32_t soltar) override {
        recibidas.push_back(o);
        solturas.push_back(soltar);
    }
    std::vector<Orden> recibidas;
    std::vector<int32_t> solturas;
};
