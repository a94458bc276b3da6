// Stand-in for the load and save progress screen.
#include "Juego/SupraInterfaz/PantallaProgreso.h"

PantallaProgreso* g_PantallaProgreso = nullptr;
