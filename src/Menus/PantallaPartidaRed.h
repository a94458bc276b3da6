// Stand-in for the cooperative network lobby screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaPartidaRed);
