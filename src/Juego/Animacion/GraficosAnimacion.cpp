// The mission's animation graphics.
#include "Juego/Animacion/GraficosAnimacion.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/FuenteModelosMotor.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/Representacion.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <cstdio>
#include <memory>

namespace {

// Sets up and releases what animators draw from: a model source, the flame image tables, the
// definition cache and the representation manager. The manager in use and the one made here are
// held apart, so one set from outside is neither deleted nor cleared. InitGraficosAnimacion
// releases its earlier state first and can be called again.
GestorRepresentaciones* g_Gestor = nullptr;
std::unique_ptr<GestorRepresentaciones> g_GestorPropio;
std::unique_ptr<FuenteModelosMotor> g_FuentePropia;
GEBitmap* g_Lanzallamas[2][kImagenesLanzallamas] = {};
bool g_HayTablasLanzallamas = false;

} // namespace

GestorRepresentaciones* GetGestorRepresentaciones() { return g_Gestor; }
void SetGestorRepresentaciones(GestorRepresentaciones* gestor) { g_Gestor = gestor; }

GEBitmap* const* GetTablaLanzallamas(int tabla) {
    if (!g_HayTablasLanzallamas || tabla < 0 || tabla > 1) return nullptr;
    return g_Lanzallamas[tabla];
}

void CreaTablasLanzallamas() {
    GELibreriaGrafica* l = GetLibreriaEfectos();
    for (int i = 0; i < kImagenesLanzallamas; i++) {
        char n[32];
        std::snprintf(n, sizeof n, "%s%02d", "Lanzallamas", i);
        // Both tables start with the same image pointers, which the effects library provides and
        // this code does not free.
        g_Lanzallamas[0][i] = g_Lanzallamas[1][i] = l ? l->GetBitmap(n) : nullptr;
    }
    // Raised even without a library: callers then get a table of null entries instead of a null
    // table.
    g_HayTablasLanzallamas = true;
}

void LiberaTablasLanzallamas() {
    for (auto& t : g_Lanzallamas)
        for (GEBitmap*& b : t) b = nullptr;
    g_HayTablasLanzallamas = false;
}

int InitGraficosAnimacion() {
    LiberaGraficosAnimacion();
    // The engine's model files serve unless someone else already set a source.
    if (!GetFuenteModelos()) {
        g_FuentePropia = std::make_unique<FuenteModelosMotor>();
        SetFuenteModelos(g_FuentePropia.get());
    }
    CreaTablasLanzallamas();
    if (InitCacheDefinicionesAnimacion() != 0) return 1;
    g_GestorPropio = std::make_unique<GestorRepresentaciones>();
    if (g_GestorPropio->Init() != 0) {
        g_GestorPropio.reset();
        return 1;
    }
    // Published only after Init succeeds, so GetGestorRepresentaciones does not return a half-made
    // manager.
    g_Gestor = g_GestorPropio.get();
    return 0;
}

void LiberaGraficosAnimacion() {
    LiberaTablasLanzallamas();
    if (g_GestorPropio) {
        // Cleared only while it still points at the manager about to be destroyed; one set by
        // someone else stays.
        if (g_Gestor == g_GestorPropio.get()) g_Gestor = nullptr;
        g_GestorPropio->Libera();
        g_GestorPropio.reset();
        LiberaCacheDefinicionesAnimacion();
    }
    if (g_FuentePropia) {
        // The source is withdrawn before it is destroyed, or GetFuenteModelos would return a
        // dangling pointer.
        if (GetFuenteModelos() == g_FuentePropia.get()) SetFuenteModelos(nullptr);
        g_FuentePropia.reset();
    }
}

void UpdateGraficosAnimacion() {}
