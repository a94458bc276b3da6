// Stand-in for the interface actions that later work builds: each class has its real name and
// index in the action table and gives the base answers until its own behaviour is built.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesArmas.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/AccionesInterfaz/AccionesFuego.h"
#include "Pantalla/AccionesInterfaz/AccionesEscalas.h"
#include "Pantalla/AccionesInterfaz/AccionesLanzar.h"
#include "Pantalla/AccionesInterfaz/AccionesMirar.h"
#include "Pantalla/AccionesInterfaz/AccionesObjetivo.h"
#include "Pantalla/AccionesInterfaz/AccionesPared.h"
#include "Pantalla/AccionesInterfaz/AccionesSobreBicho.h"

#include <cstdint>

// 0: the lockpick; 1: the key.
class AIAbrirCerradura : public AccionInterfaz {
public:
    explicit AIAbrirCerradura(int32_t m) : modo(m) {}
    int32_t modo;
};

class AIActuar : public AccionInterfaz {};
class AIActuarSobre : public AccionInterfaz {};
class AIAtontar : public AccionInterfaz {};
class AIComidaPerroNarcotizada : public AccionInterfaz {};
class AIDetectarExplosivos : public AccionInterfaz {};
class AIEnterrarse : public AccionInterfaz {};
class AIExcavarTrampaFoso : public AccionInterfaz {};
class AILanzarBombaGas : public AccionInterfaz {};
class AIMandarQueEspere : public AccionInterfaz {};
class AIMandarQueTeSiga : public AccionInterfaz {};
class AIMirarDestino : public AccionInterfaz {};
class AIPegarseABicho : public AccionInterfaz {};
class AIPonerBotella : public AccionInterfaz {};
class AIPonerBotellaNarcotizada : public AccionInterfaz {};
class AIPonerCepo : public AccionInterfaz {};
class AIPonerSenuelo : public AccionInterfaz {};
class AIRomperCuello : public AccionInterfaz {};
class AISaltarParacaidas : public AccionInterfaz {};
class AITenderTrampaCable : public AccionInterfaz {};
class AIUsarBombaHumo : public AccionInterfaz {};
class AIUsarBotiquin : public AccionInterfaz {};
class AIUsarComidaPeces : public AccionInterfaz {};
class AIUsarJeringuilla : public AccionInterfaz {};
class AIUsarMuneco : public AccionInterfaz {};
class AIUsarSoplete : public AccionInterfaz {};
class AIUsarTenazas : public AccionInterfaz {};
