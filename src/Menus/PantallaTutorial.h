// Stand-in for the tutorial desktop.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaTutorial);
