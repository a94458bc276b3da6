// Stand-in for the network profile screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaJugadoresRed);
