// The animator of gun emplacements: it plays as a vehicle's does, but is not one.
#pragma once

#include "Juego/Animacion/AnimadorRecorrido.h"

class AnimadorArmaEstatica : public AnimadorRecorrido {};
class AnimadorArmaEstaticaCanion final : public AnimadorArmaEstatica {};
