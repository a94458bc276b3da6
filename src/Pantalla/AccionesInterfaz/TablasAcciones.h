// The start-up tables of the interface actions and, as a stand-in until the group orders are
// built, of the group orders.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

int InitOrdenesGrupo();
void FreeOrdenesGrupo();
