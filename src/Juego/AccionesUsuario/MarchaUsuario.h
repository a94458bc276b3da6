// The stop order during a user action's walk to its target, shared by the actions that walk to an
// entity and then get into it.
#pragma once

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"

// In the normal logical posture the running movement step is aborted and the answer is true: the
// action then waits for the movement manager to report it done. In another posture nothing is
// done and the caller ends the action.
inline bool AbortaMarchaUsuario(Bicho* b, ComporUsuario* c) {
    if (!b || !c || (b->estadoLogico && b->estadoLogico->actual != 0)) return false;
    c->AbortaMovimiento();
    return true;
}
