// Stand-in for the network in-game menu screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaInGameRed);
