// Stand-in for the viewer layout tables.
#include "Juego/SupraInterfaz/LayoutsVisores.h"

void InitLayoutsVisores() {}
