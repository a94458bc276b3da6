// The animator of vehicles and lifts; the kinds are separate classes so that other code can tell
// them apart by class name.
#pragma once

#include "Juego/Animacion/AnimadorRecorrido.h"

class AnimadorVehiculo : public AnimadorRecorrido {};
class AnimadorVehiculoWillis final : public AnimadorVehiculo {};
class AnimadorVehiculoCamion final : public AnimadorVehiculo {};
class AnimadorVehiculoTanque final : public AnimadorVehiculo {};
class AnimadorVehiculoAscensor final : public AnimadorVehiculo {};
