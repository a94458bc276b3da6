// Stand-in for the keyboard configuration screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(ConfiguracionTeclas);
