// Stand-in for the game session.
#include "Menus/SesionJuego.h"

SesionJuego* g_SesionJuego = nullptr;
