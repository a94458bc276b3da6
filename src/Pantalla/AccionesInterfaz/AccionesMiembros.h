// Stand-in for the interface actions that later work builds: each class has its real name and
// index in the action table and gives the base answers until its own behaviour is built.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesArmas.h"
#include "Pantalla/AccionesInterfaz/AccionesColocar.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/AccionesInterfaz/AccionesFuego.h"
#include "Pantalla/AccionesInterfaz/AccionesEscalas.h"
#include "Pantalla/AccionesInterfaz/AccionesLanzar.h"
#include "Pantalla/AccionesInterfaz/AccionesManos.h"
#include "Pantalla/AccionesInterfaz/AccionesMirar.h"
#include "Pantalla/AccionesInterfaz/AccionesObjetivo.h"
#include "Pantalla/AccionesInterfaz/AccionesPared.h"
#include "Pantalla/AccionesInterfaz/AccionesSobreBicho.h"

#include <cstdint>

class AIActuarSobre : public AccionInterfaz {};
class AIMirarDestino : public AccionInterfaz {};
