// The actions that use an item or the hands on one target under the pointer: fish food, syringe,
// neck break, stun, lockpick and key, orders to a fellow character, blowtorch, wire cutters,
// first-aid kit, mine detector, burying oneself and sticking to a soldier's back. Most follow one
// pattern: a valid target gets the action's order with the target first, a click elsewhere on the
// floor walks there, a double click marks the order with modifier 1 and the right button stops a
// moving owner.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

// The orders these actions give, and their right-button answers.
namespace manos {

enum : int32_t {
    V_ENTIERRA_MUERTO = 73,
    V_VETE_A_PUNTO_DETECTANDO = 119,
    V_ABRE_CAJA_FUERTE = 134,
    V_CURA_A_BICHO = 156,
    V_CORTA_ALAMBRADA = 158,
    V_ABRE_CON_SOPLETE = 159,
    V_MANDA_QUE_TE_SIGA = 160,
    V_MANDA_QUE_ESPERE = 161,
    V_DESACTIVA_EXPLOSIVO = 187,
    V_FUERZA_CERRADURA = 188,
    V_FUERZA_CAJA = 189,
    V_ABRE_CON_LLAVE = 190,
    V_ROMPE_CUELLO = 191,
    V_USA_JERINGUILLA = 192,
    V_ENTIERRATE = 197,
    V_ATONTA = 213,
    V_GOLPEA_PARED = 214,
    V_GOLPEA_FUERTE_PARED = 215,
    V_GOLPEA_PARED_DESDE_PARED = 216,
    V_GOLPEA_FUERTE_PARED_DESDE_PARED = 217,
    V_PEGATE_A_BICHO = 222,
    V_DESPEGATE_DE_BICHO = 223,
    V_ROBA = 224,
    V_USARCOMIDAPECES = 228,
    V_SOPLETEA_BICHO = 283,
};

// The right-button answers of these actions: standard keeps the action unless the owner walks
// (an owner without a player-unit record keeps it too); strict also drops it for such an owner.
bool TerminaEstandar(const Bicho* dueno);
bool TerminaEstricto(const Bicho* dueno);

} // namespace manos

// Fish food on the fish trap; it acts on the left-button release, not on the press.
class AIUsarComidaPeces : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstandar(dueno); }
};

// The syringe on a soldier or patrol member still in action.
class AIUsarJeringuilla : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool AceptaClicEnAliado() const override { return true; }
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstandar(dueno); }
};

// Breaking the neck of a soldier or patrol member still in action.
class AIRomperCuello : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstandar(dueno); }
};

// Stunning a soldier, a patrol member or an enemy crowd character, or knocking on a wall to lure
// one (a double click knocks hard).
class AIAtontar : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstandar(dueno); }
};

// The lockpick (mode 0) forces doors, sector doors and boxes and opens safes; the key (mode 1)
// opens the doors locked by the map.
class AIAbrirCerradura : public AccionInterfaz {
public:
    static constexpr int32_t kGanzua = 0;
    static constexpr int32_t kLlave = 1;

    explicit AIAbrirCerradura(int32_t m) : modo(m) {}
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstandar(dueno); }
    // The initialised byte, then the mode word when initialised.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // The order for an accepted target; 0 for none.
    int32_t GetOrden(const Bicho* objetivo) const;

    int32_t modo;
};

// A fellow character within about 316 units of the owner in its scenario, told to wait.
class AIMandarQueEspere : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstricto(dueno); }
};

// The same character, told to follow.
class AIMandarQueTeSiga : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstricto(dueno); }
};

// The blowtorch cuts welded doors and windows open, or burns a soldier while it has a charge.
class AIUsarSoplete : public AccionInterfaz {
public:
    int Init() {
        modoObjetivo = 0;
        return AccionInterfaz::Init();
    }
    // Also sets the target mode the next click reads: 0 a door or window, 1 a soldier.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstricto(dueno); }
    // The initialised byte, then the target mode byte when initialised (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    mutable uint8_t modoObjetivo = 0;
};

// The wire cutters on a fence that is neither cut nor raising the alarm.
class AIUsarTenazas : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstricto(dueno); }
};

// The first-aid kit on a wounded character.
class AIUsarBotiquin : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool AceptaClicEnAliado() const override { return true; }
    bool PreguntaB() const override { return true; }
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstandar(dueno); }
};

// The mine detector: a click on any entity disarms it, a click elsewhere walks there searching.
class AIDetectarExplosivos : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstandar(dueno); }
    // A detected, armed mine that has not gone off.
    static bool TestMina(const Bicho* b);
};

// Digging in where the ground allows it (burying the carried body instead); walks elsewhere.
class AIEnterrarse : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return manos::TerminaEstandar(dueno); }
};

// Sticking to a character's back, and stealing from the one the owner is stuck to; the right
// button lets go.
class AIPegarseABicho : public AccionInterfaz {
public:
    // How far behind the target its back must be walkable.
    static constexpr float kDistanciaEspalda = 25.0f;

    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;
    // The owner is stuck to the target, may steal and the target carries a backpack.
    static bool IsRobo(const Bicho* objetivo, const Bicho* dueno);
};
