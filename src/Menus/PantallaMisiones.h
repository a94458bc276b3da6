// Stand-in for the mission file list screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaMisiones);
