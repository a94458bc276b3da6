// Stand-in for the tutorial list.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaTutoriales);
