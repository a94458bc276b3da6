// The running mission's process-wide objects, created and destroyed by the application manager.
#include "Juego/Interfaz/VentanaInventario.h"
#include "Juego/SupraInterfaz/SupraInterfaz.h"
#include "Juego/SupraInterfaz/VentanaManual.h"

SupraInterfaz* g_SupraInterfaz = nullptr;
VentanaInventario* g_VentanaInventario = nullptr;
VentanaManual* g_VentanaManual = nullptr;
