// The actions that put an item of the backpack on the ground or throw it at a point: drugged dog
// food, bottles, the decoy, the dummy, the spring trap, the pit trap, the cable trap, the gas and
// smoke bombs, and the parachutist's landing point. Their orders carry the pointer's located point
// (x, y, z and the floor polygon); none keeps state between calls.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

class PoligonoSuelo;

namespace colocar {

// The orders these actions give.
enum : int32_t {
    V_PON_SENUELO = 49,
    V_LANZARCOMIDAPERRO_NARCOTIZADA = 227,
    V_PON_CEPO = 252,
    V_EXCAVA_TRAMPA_FOSO = 253,
    V_RECUERDA_PUNTO_TRAMPA_CABLE = 254,
    V_TIENDE_TRAMPA_CABLE = 255,
    V_ANULA_TENDER_TRAMPA_CABLE = 256,
    V_CARGA_EXPLOSIVO_EN_TRAMPA_CABLE = 257,
    V_USA_MUNECO = 282,
    V_PON_BOTELLA_EN_POSICION = 300,
    V_PON_BOTELLA_NARCOTIZADA_EN_POSICION = 301,
    V_VE_A_PUNTO_EN_PARACAIDAS = 313,
    V_USA_BOMBA_HUMO = 331,
    V_USA_BOMBA_HUMO_EN_VENTANA = 332,
    V_LANZA_BOMBA_GAS = 336,
    V_LANZA_BOMBA_GAS_POR_TRANSFER = 337,
};

// A floor polygon an item may lie on: not water (ground kinds 2 and 4) and not blocked.
bool IsSueloColocable(const PoligonoSuelo* p);
// Whether the owner can reach the pointer's point with an item of that type: on walkable floor,
// holding the item, in its own scenario (or the one its window looks onto) and, unless a batch is
// in play, within the throw interaction's reach.
bool TestAlcance(Bicho* dueno, const InfoPuntero& info, uint32_t tipoObjeto);

} // namespace colocar

// Drugged dog food thrown at a reachable point.
class AIComidaPerroNarcotizada : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
};

// A drugged bottle put at a reachable point.
class AIPonerBotellaNarcotizada : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
};

// A bottle put at a reachable point.
class AIPonerBotella : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
};

// The decoy laid on dry floor.
class AIPonerSenuelo : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
};

// The dummy set up on walkable dry floor; entities under the pointer do not matter.
class AIUsarMuneco : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho*, const Bicho*) const override { return true; }
    bool TestObjetivo(const AreaFachada*, const Bicho*) const override { return true; }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};

// The spring trap laid on dry floor.
class AIPonerCepo : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
};

// The pit trap dug where the ground allows it; elsewhere the click walks there.
class AIExcavarTrampaFoso : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
};

// The cable trap: a first click remembers one end, a second lays the cable to the other end, 20 to
// 300 units away on walkable dry floor of the owner's sector. The right button cancels the laying
// and puts the action away.
class AITenderTrampaCable : public AccionInterfaz {
public:
    static constexpr float kMinimo2 = 400.0f;
    static constexpr float kMaximo2 = 90000.0f;

    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};

// The gas bomb: thrown through a window, door or ladder it reaches, loaded into a cable trap, or
// thrown at a reachable point.
class AILanzarBombaGas : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
    // The reach test of the bomb, through the entity under the pointer when there is one.
    static bool TestAlcanceGas(Bicho* dueno, const InfoPuntero& info);
};

// The smoke bomb, at a window that takes it or on the floor of the owner's scenario.
class AIUsarBombaHumo : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
};

// The parachutist's landing point, armed from the in-game interface's radio element: walkable dry
// floor of the first sector. Its orders go to the "COMANDO" element, not to the active panel.
class AISaltarParacaidas : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    static bool TestAterrizaje(const PoligonoSuelo* p);
};
