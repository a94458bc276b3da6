// Stand-in for the debug overlay tables.
#include "Desarrollo/TablaTrazas.h"

void LiberaTablaTrazas() {}
