// Stand-in for the music facade.
#include "Sonido/Musica.h"

Musica* g_Musica = nullptr;
