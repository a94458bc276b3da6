// Stand-in for the game options screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaOpcionesJuego);
