// Keyboard, text and mouse events into window messages (not built yet: ignored).
#include "Plataforma/Mensajes.h"

bool PlataformaTraduceEntrada(const void*, HVentana) { return false; }
