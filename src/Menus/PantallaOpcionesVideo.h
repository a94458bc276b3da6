// Stand-in for the video options screen.
#pragma once

#include "Menus/PantallaProvisional.h"

PANTALLA_PROVISIONAL(PantallaOpcionesVideo);
