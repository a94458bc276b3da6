// The model source that representations use.
#include "Juego/Animacion/ModeloAnimacion.h"

namespace {
FuenteModelos* g_FuenteModelos = nullptr;
}

void SetFuenteModelos(FuenteModelos* fuente) { g_FuenteModelos = fuente; }

FuenteModelos* GetFuenteModelos() { return g_FuenteModelos; }
