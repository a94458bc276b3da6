// Stand-in for the network mission choice screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaMisionesRed);
