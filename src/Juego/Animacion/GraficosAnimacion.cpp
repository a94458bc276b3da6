// The mission's animation graphics.
#include "Juego/Animacion/GraficosAnimacion.h"

#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/FuenteModelosMotor.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/Representacion.h"

#include <memory>

namespace {

GestorRepresentaciones* g_Gestor = nullptr;
std::unique_ptr<GestorRepresentaciones> g_GestorPropio;
std::unique_ptr<FuenteModelosMotor> g_FuentePropia;

} // namespace

GestorRepresentaciones* GetGestorRepresentaciones() { return g_Gestor; }
void SetGestorRepresentaciones(GestorRepresentaciones* gestor) { g_Gestor = gestor; }

int InitGraficosAnimacion() {
    LiberaGraficosAnimacion();
    // The engine's model files serve unless someone else already set a source.
    if (!GetFuenteModelos()) {
        g_FuentePropia = std::make_unique<FuenteModelosMotor>();
        SetFuenteModelos(g_FuentePropia.get());
    }
    if (InitCacheDefinicionesAnimacion() != 0) return 1;
    g_GestorPropio = std::make_unique<GestorRepresentaciones>();
    if (g_GestorPropio->Init() != 0) {
        g_GestorPropio.reset();
        return 1;
    }
    g_Gestor = g_GestorPropio.get();
    return 0;
}

void LiberaGraficosAnimacion() {
    if (g_GestorPropio) {
        if (g_Gestor == g_GestorPropio.get()) g_Gestor = nullptr;
        g_GestorPropio->Libera();
        g_GestorPropio.reset();
        LiberaCacheDefinicionesAnimacion();
    }
    if (g_FuentePropia) {
        if (GetFuenteModelos() == g_FuentePropia.get()) SetFuenteModelos(nullptr);
        g_FuentePropia.reset();
    }
}

void UpdateGraficosAnimacion() {}
