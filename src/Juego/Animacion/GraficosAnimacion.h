// The mission's animation graphics: the representation manager, the definition store and the
// model source that representations read from.
#pragma once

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
