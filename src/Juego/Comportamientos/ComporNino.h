// Stand-in for the child behaviour: it takes its entity as a child (type TPB_NINO) and registers it
// in the world's list of children; it plays, follows and hides nowhere yet.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporNino : public Compor {
public:
    int SetBicho(Bicho* dueno) override;
};
