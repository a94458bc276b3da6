// Stand-in for the keyboard configuration screen of the menus.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(MenuConfTeclado);
