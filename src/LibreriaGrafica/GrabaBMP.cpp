// Stand-in for the BMP writer: writes nothing yet.
#include "LibreriaGrafica/GrabaBMP.h"

int GrabaBMP(const char*, const GEDatosSuperficie&) { return 0; }
