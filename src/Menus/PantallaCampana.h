// Stand-in for the campaign missions screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaCampana);
