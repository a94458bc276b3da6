// The actions that aim at a target: the pistol, the rifle, guns on vehicles and emplacements,
// firing and aiming through windows, distracting, repairing, picking up, the grenade and the four
// explosives.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

// The pistol, or the weapon the backpack panel chooses: fire at an entity, a dummy or a point;
// with Ctrl alone the right release watches a zone of the owner's own scenario.
class AIDispararArma : public AccionInterfaz {
public:
    int Init();
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    bool TestObjetivo(const AreaFachada* area, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    void OnMueve(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;
    // The initialised byte, then the five words; a load starts from the zeros with kind 1.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // A crowd character, or one armed with the weapon in hand (the pistol failing that).
    static bool PuedeVigilarZona(const Bicho* dueno);
    // The point under the pointer lies in the owner's scenario (at a window, its dummy's).
    static bool EscenarioPropio(const Bicho* dueno, const InfoPuntero& info);

    int32_t cursorNo = 0;
    int32_t cursorSi = 0;
    uint32_t mascaraObjetivo = 0;
    int32_t tipoAccion = 1;
    int32_t ordenPunto = 0;

private:
    // The order the click gives at what lies under the pointer; 0 for none.
    int32_t OrdenDisparo(const InfoPuntero& info, Bicho* dueno) const;
};

// The gun of a vehicle, from its gunner seat or from inside it.
class AIUsarAsientoArtillero : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    bool TestObjetivo(const AreaFachada* area, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;
    // The vehicle whose gun the owner works: the gunner seat's, else its host.
    static Bicho* GetVehiculo(const Bicho* dueno);
};

// Picks up entities, carries objects and drops a carried body where it fits.
class AICoger : public AccionInterfaz {
public:
    int Init();
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
    // The initialised byte, then the four words (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t cursorNo = 0;
    int32_t cursorSi = 0;
    int32_t ordenAndar = 0;
    int32_t reservado = 0;
};

// The scoped rifle: into a window's sight, or at an entity, a dummy or a point.
class AIDispararRifle : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    void OnMueve(const MensajeRaton& mensaje, Bicho* dueno) override;
};

// The spy's insignia: a soldier his rank allows is distracted; elsewhere he walks distracting.
class AIDistraerAleman : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
};

// The lipstick: any distractable entity.
class AIDistraer : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
};

// The gun of an emplacement the owner sits in.
class AIUsarArmaEstatica : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    // The initialised byte, then four words nothing uses.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Whether the host's gun reaches the point under the pointer, by the host record's kind.
    static bool TestDisparo(const InfoPuntero& info, Bicho* dueno);

    int32_t reservados[4] = {};
};

// The repair kit: a vehicle whose compartment is repairable.
class AIReparar : public AccionInterfaz {
public:
    int Init();
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
    // The initialised byte, then the five words (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t cursorNo = 0;
    int32_t cursorSi = 0;
    int32_t ordenAndar = 0;
    int32_t ordenObjetivo = 0;
    int32_t ordenParar = 0;
};

// The grenade: at a point in reach, through a passage, or into a cable trap.
class AILanzarGranada : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
    // Whether the owner may throw at what lies under the pointer.
    static bool TestLanzar(const InfoPuntero& info, Bicho* dueno);
};

// Aims the rifle through a window into the scenario it looks onto.
class AIApuntarPorTransfer : public AccionInterfaz {
public:
    int Init();
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
    // The initialised byte, then the five words (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t cursorNo = 0;
    int32_t cursorSi = 0;
    int32_t ordenAndar = 0;
    int32_t ordenObjetivo = 0;
    int32_t ordenSoltar = 0;
};

// Fires from a window the owner aims through.
class AIDispararPorVentana : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;
};

// The four explosives, by its value 1 to 4: placed at a point, or loaded into a cable trap.
class AIManejarExplosivos : public AccionInterfaz {
public:
    int Init(int32_t v) {
        explosivo = v;
        return AccionInterfaz::Init();
    }
    // A cable trap neither loaded nor being loaded by another character.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
    // The initialised byte, then the value (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Whether the owner may place an explosive of that item type at the point under the pointer.
    static bool TestColocar(const InfoPuntero& info, Bicho* dueno, uint32_t tipoObjeto);

    int32_t explosivo = 0;
};
