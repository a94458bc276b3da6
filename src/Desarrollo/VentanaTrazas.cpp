// The shared projection list of the 3D sector overlays.
#include "Desarrollo/VentanaTrazas.h"

#include "Desarrollo/DibujoTrazas.h"
#include "Pantalla/SupraInterfaz/ListaProyecciones.h"

#include <memory>

namespace {
// Owns the list between its first use and the window pass; null means that no overlay has asked
// for one.
std::unique_ptr<ListaProyecciones> g_ListaTrazas;
}

ListaProyecciones& GetListaProyeccionesTrazas(const CamaraTraza& camara) {
    if (!g_ListaTrazas) {
        g_ListaTrazas = std::make_unique<ListaProyecciones>();
        // Only the call that creates the list uses its camera; later callers share that projection
        // until the list is reset.
        g_ListaTrazas->Init(camara.proyeccion, camara.transformacion, camara.giro, camara.inclinacion);
    }
    return *g_ListaTrazas;
}

bool HayListaProyeccionesTrazas() { return g_ListaTrazas != nullptr; }

void DibujaTrazasVentana(GEAreaDibujo& area, Visor&) {
    if (!g_ListaTrazas) return;
    g_ListaTrazas->Draw(area);
    g_ListaTrazas.reset();
}

void LiberaListaProyeccionesTrazas() { g_ListaTrazas.reset(); }
