// Stand-in for the interface actions that later work builds: each class has its real name and
// index in the action table and gives the base answers until its own behaviour is built.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesArmas.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/AccionesInterfaz/AccionesMirar.h"

#include <cstdint>

// 0: the lockpick; 1: the key.
class AIAbrirCerradura : public AccionInterfaz {
public:
    explicit AIAbrirCerradura(int32_t m) : modo(m) {}
    int32_t modo;
};

class AIActuarBuceando : public AccionInterfaz {};
class AIActuarSobre : public AccionInterfaz {};
class AIAmordazar : public AccionInterfaz {};
class AIApostarse : public AccionInterfaz {};
class AIApuntarPorTransfer : public AccionInterfaz {};
class AIAtontar : public AccionInterfaz {};
class AIBazooka : public AccionInterfaz {};
class AIBucear : public AccionInterfaz {};
class AICoger : public AccionInterfaz {};
class AICogerEscala : public AccionInterfaz {};
class AICogerZodiak : public AccionInterfaz {};
class AIComidaPerro : public AccionInterfaz {};
class AIComidaPerroNarcotizada : public AccionInterfaz {};
class AIDejarEscalaSabana : public AccionInterfaz {};
class AIDeslumbrar : public AccionInterfaz {};
class AIDetectarExplosivos : public AccionInterfaz {};
class AIDispararArma : public AccionInterfaz {};
class AIDispararArpon : public AccionInterfaz {};
class AIDispararMetralleta : public AccionInterfaz {};
class AIDispararPistola : public AccionInterfaz {};
class AIDispararPorVentana : public AccionInterfaz {};
class AIDispararRifle : public AccionInterfaz {};
class AIDispararRifleCorto : public AccionInterfaz {};
class AIDispararTirachinas : public AccionInterfaz {};
class AIDistraer : public AccionInterfaz {};
class AIDistraerAleman : public AccionInterfaz {};
class AIEnterrarse : public AccionInterfaz {};
class AIExcavarTrampaFoso : public AccionInterfaz {};
class AIGolpearConBotella : public AccionInterfaz {};
class AIInterrogar : public AccionInterfaz {};
class AIIrPegaoAPared : public AccionInterfaz {};
class AILanzallamas : public AccionInterfaz {};
class AILanzarBombaGas : public AccionInterfaz {};
class AILanzarCuchillo : public AccionInterfaz {};
class AILanzarGranada : public AccionInterfaz {};
class AILanzarMolotov : public AccionInterfaz {};
class AILanzarTabaco : public AccionInterfaz {};
class AILlevarMuerto : public AccionInterfaz {};
class AIMandarQueEspere : public AccionInterfaz {};
class AIMandarQueTeSiga : public AccionInterfaz {};
// The four explosives, by its value 1 to 4.
class AIManejarExplosivos : public AccionInterfaz {
public:
    int Init(int32_t v) {
        explosivo = v;
        return AccionInterfaz::Init();
    }
    int32_t explosivo = 0;
};

class AIMirarDestino : public AccionInterfaz {};
class AINadar : public AccionInterfaz {};
class AINarcotizar : public AccionInterfaz {};
class AIOrdenarIrAPunto : public AccionInterfaz {};
class AIOrdenarMirar : public AccionInterfaz {};
class AIPegarseABicho : public AccionInterfaz {};
class AIPonerBotella : public AccionInterfaz {};
class AIPonerBotellaNarcotizada : public AccionInterfaz {};
class AIPonerCepo : public AccionInterfaz {};
class AIPonerSenuelo : public AccionInterfaz {};
class AIPrismaticos : public AccionInterfaz {};
class AIReparar : public AccionInterfaz {};
class AIRomperCuello : public AccionInterfaz {};
class AISalirDeVentana : public AccionInterfaz {};
class AISaltarParacaidas : public AccionInterfaz {};
class AISoltarEscalaEnrollable : public AccionInterfaz {};
class AISubirBajarPared : public AccionInterfaz {};
class AITenderTrampaCable : public AccionInterfaz {};
class AITreparCable : public AccionInterfaz {};
class AITreparPared : public AccionInterfaz {};
class AIUsarArmaEstatica : public AccionInterfaz {};
class AIUsarAsientoArtillero : public AccionInterfaz {};
class AIUsarBombaHumo : public AccionInterfaz {};
class AIUsarBotiquin : public AccionInterfaz {};
class AIUsarComidaPeces : public AccionInterfaz {};
class AIUsarGarfio : public AccionInterfaz {};
class AIUsarJeringuilla : public AccionInterfaz {};
class AIUsarMuneco : public AccionInterfaz {};
class AIUsarSoplete : public AccionInterfaz {};
class AIUsarTenazas : public AccionInterfaz {};
class AIVigilar : public AccionInterfaz {};
class AIVigilarEnVentana : public AccionInterfaz {};
