// Stand-in for the panel base of the in-game interface until the panels are built: the one
// operation the interface actions use, taking their orders.
#pragma once

#include <cstdint>

struct Orden;

class SubInterfaz {
public:
    virtual ~SubInterfaz() = default;
    // An order of the armed action; soltar 1 asks the panel to release the armed item after it.
    virtual void OnOrden(const Orden&, int32_t) {}
};
