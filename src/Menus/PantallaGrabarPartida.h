// Stand-in for the save-game screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaGrabarPartida);
