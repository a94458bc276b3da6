// The actions that climb and cross height: the two ladders put down from a window or on a wall,
// the grappling hook and its laid cable, the swimming character's action, and the slingshot and
// short rifle.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

// The sheet ladder: out of a window with kind data, or on any wall edge (the cursor shows the
// ladder over every edge, even one a click cannot use). The right button stops a moving owner.
class AIDejarEscalaSabana : public AccionInterfaz {
public:
    void Libera() override {}
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};

// The rolled ladder: out of a window that takes a ladder, or on a wall edge that can be reached.
class AISoltarEscalaEnrollable : public AccionInterfaz {
public:
    void Libera() override {}
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};

// The grappling hook: hung from a window or a high wall, or its cable laid on the ground between a
// first end and a second one at most 300 units away. Every right release cancels the laying.
class AIUsarGarfio : public AccionInterfaz {
public:
    static constexpr float kMaxCable2 = 90000.0f;
    // A wall must rise more than this above the pointer for the hook to be hung from it.
    static constexpr float kAlturaMinima = 50.0f;

    int Init() {
        primera[0] = primera[1] = primera[2] = 0;
        return AccionInterfaz::Init();
    }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
    // The initialised byte, then the cable's first end (three floats) when it is set; the end is
    // cleared before loading.
    int Serializa(int grabar, StreamGrabacion* s) override;

    float primera[3] = {};
};

// The swimming character: boards a boat, takes a water passage, climbs a ladder or a facade, swims
// to a point or gets out of the water. Every right release stops swimming and the action stays.
class AINadar : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    bool TestObjetivo(const AreaFachada* area, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return false; }
};

// A ranged weapon fired at an entity, a dummy or a bare point; the pointer's moves aim it.
class AIDispararADistancia : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    void OnMueve(const MensajeRaton& mensaje, Bicho* dueno) override;
    // While the owner aims (0x8000) the right button does not put the weapon away.
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;

protected:
    struct Arma {
        int32_t tipoAccion;
        int32_t ordenBicho, ordenDummy, ordenPosicion;
        // The rifle always asks the full test for the cursor and for entities and dummies.
        bool siempreCompleto;
    };
    explicit AIDispararADistancia(const Arma& a) : arma(a) {}
    // Whether the owner may aim at the pointer as it moves.
    virtual bool ApuntaAlMover(const InfoPuntero& info, Bicho* dueno);

    Arma arma;
};

class AIDispararTirachinas : public AIDispararADistancia {
public:
    AIDispararTirachinas();

protected:
    bool ApuntaAlMover(const InfoPuntero& info, Bicho* dueno) override;
};

// The short rifle; Control and a right release on the floor of the owner's scenario watch the
// zone when its weapon in hand is ready.
class AIDispararRifleCorto : public AIDispararADistancia {
public:
    AIDispararRifleCorto();
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};
