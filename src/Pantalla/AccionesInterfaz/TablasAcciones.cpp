// Stand-in for the group-order table.
#include "Pantalla/AccionesInterfaz/TablasAcciones.h"

int InitOrdenesGrupo() { return 0; }

void FreeOrdenesGrupo() {}
