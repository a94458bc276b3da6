// Window events into window messages (not built yet: ignored).
#include "Plataforma/Mensajes.h"

bool PlataformaTraduceVentana(const void*, HVentana) { return false; }
