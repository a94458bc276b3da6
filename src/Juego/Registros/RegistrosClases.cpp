// Stand-in for the class registries.
#include "Juego/Registros/RegistrosClases.h"

void InitRegistrosClases() {}
