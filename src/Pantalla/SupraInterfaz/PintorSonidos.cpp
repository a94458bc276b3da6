// The sound painter's marks over the viewers.
#include "Pantalla/SupraInterfaz/PintorSonidos.h"

#include "EngineGrafico/GEVista.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cmath>

void PintorSonidos::Dibuja(GEAreaDibujo& area, const GEVista* vista) const {
    const GestorSndFis* sonidos = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr;
    if (vista && sonidos) DibujaLoops(area, *vista, *sonidos);
}

bool PintorSonidos::DibujaLoops(GEAreaDibujo& area, const GEVista& vista, const GestorSndFis& sonidos) {
    if (!GestorRuidos::IsDibujoPermitido()) return false;
    // The view's projection followed by its pixel transform, so that points land on pixels.
    GEProyeccion pixeles = vista.proyeccion;
    for (int32_t i : {0, 1, 2, 6, 7, 8}) pixeles.m[i] *= vista.escala;
    pixeles.ox = (vista.proyeccion.ox - vista.origen.x) * vista.escala;
    pixeles.oy = (vista.proyeccion.oy - vista.origen.y) * vista.escala;
    // The ground's squash: how much of a unit of depth the projection keeps upright.
    sonidos.DrawLoops(area, pixeles, vista.escala, std::fabs(vista.proyeccion.m[7]));
    return true;
}
