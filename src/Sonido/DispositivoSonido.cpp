// Stand-in for the sound device.
#include "Sonido/DispositivoSonido.h"

DispositivoSonido* g_DispositivoSonido = nullptr;
