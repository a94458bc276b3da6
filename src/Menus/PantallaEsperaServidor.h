// Stand-in for the waiting-for-host screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaEsperaServidor);
