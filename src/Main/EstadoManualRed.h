// State 16: the manual window in a network game; the lockstep turns go on behind it.
#pragma once

#include "Main/EstadoManual.h"

class EstadoManualRed : public EstadoManual {
public:
    void Update() override;
};
