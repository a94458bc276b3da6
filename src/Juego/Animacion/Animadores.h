// The twelve registered animators, from their own headers.
#pragma once

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/AnimadorAnimal.h"
#include "Juego/Animacion/AnimadorArmaEstatica.h"
#include "Juego/Animacion/AnimadorHumano.h"
#include "Juego/Animacion/AnimadorSimple.h"
#include "Juego/Animacion/AnimadorVehiculo.h"
