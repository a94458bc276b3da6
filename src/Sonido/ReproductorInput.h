// Stand-in for the input player until that subsystem is built.
#pragma once

class ReproductorInput {
public:
    void Cierra() {}
};

extern ReproductorInput* g_ReproductorInput;
