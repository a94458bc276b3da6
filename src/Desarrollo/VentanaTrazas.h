// The projection list the 3D sector overlays share within one viewer's draw, and the window pass
// that draws and deletes it at the end of the viewer's overlays.
#pragma once

class GEAreaDibujo;
class ListaProyecciones;
class Visor;
struct CamaraTraza;

// The frame's shared list, made with the camera on first use.
ListaProyecciones& GetListaProyeccionesTrazas(const CamaraTraza& camara);
bool HayListaProyeccionesTrazas();
// Draws the shared list when one was made, then deletes it.
void DibujaTrazasVentana(GEAreaDibujo& area, Visor& visor);
void LiberaListaProyeccionesTrazas();
