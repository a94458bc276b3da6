// Stand-in for the input player.
#include "Sonido/ReproductorInput.h"

ReproductorInput* g_ReproductorInput = nullptr;
