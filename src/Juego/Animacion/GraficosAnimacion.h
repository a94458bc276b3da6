// The mission's animation graphics: the representation manager, the definition store and the
// model source that representations read from.
#pragma once

class GEBitmap;
class GestorRepresentaciones;

// Once per mission load and per saved-game load; 0, or 1 when a part could not be made.
int InitGraficosAnimacion();
// At mission clean-up.
void LiberaGraficosAnimacion();
// Called by the world each tick; nothing to do.
void UpdateGraficosAnimacion();

// The manager animators load their representations from; null outside a mission.
GestorRepresentaciones* GetGestorRepresentaciones();
// Sets it (InitGraficosAnimacion sets its own; tests may set theirs).
void SetGestorRepresentaciones(GestorRepresentaciones* gestor);

// The flame images "Lanzallamas00" to "Lanzallamas04" of the effects library, looked up by
// InitGraficosAnimacion: table 0 feeds the flamethrower jet, table 1 the body fire. Null while no
// table is made; a missing image leaves its entry null.
constexpr int kImagenesLanzallamas = 5;
GEBitmap* const* GetTablaLanzallamas(int tabla);
// Makes both tables again from the effects library as it stands (InitGraficosAnimacion does it).
void CreaTablasLanzallamas();
void LiberaTablasLanzallamas();
