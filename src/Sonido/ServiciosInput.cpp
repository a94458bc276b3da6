// The application's services to the input layer.
#include "Sonido/ServiciosInput.h"

namespace {
ServiciosInput* g_ServiciosInput = nullptr;
} // namespace

void SetServiciosInput(ServiciosInput* servicios) { g_ServiciosInput = servicios; }

ServiciosInput* GetServiciosInput() { return g_ServiciosInput; }
