// Stand-in for the input recorder.
#include "Sonido/GrabadorInput.h"

GrabadorInput* g_GrabadorInput = nullptr;
