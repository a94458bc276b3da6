// Stand-in for the sound options screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaOpcionesSonido);
