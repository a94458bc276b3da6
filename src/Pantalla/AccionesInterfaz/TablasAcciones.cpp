// Stand-in for the interface-action and group-order tables.
#include "Pantalla/AccionesInterfaz/TablasAcciones.h"

int InitAccionesInterfaz() { return 0; }

void FreeAccionesInterfaz() {}

int InitOrdenesGrupo() { return 0; }

void FreeOrdenesGrupo() {}
