// The start-up tables of the interface actions and of the group orders.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"
