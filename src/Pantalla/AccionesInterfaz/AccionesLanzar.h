// The actions that throw a carried item at a point on the floor: tobacco, dog food and the molotov,
// which also goes through a window, a door or a ladder opening.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

// What one throw needs: the item carried, whether the floor must be walkable and the interactions
// of a throw from the ground and from a window.
struct ReglasLanzamiento {
    uint32_t tipoObjeto;
    bool exigeTransitable;
    // Only a window the owner leans out of throws into the sector it looks onto; else any passage
    // in use does (and one that is not a window looks onto none).
    bool soloVentana;
    int32_t interaccionSuelo, interaccionVentana;
};

// Whether the owner may throw the item at the pointer's point: it carries one, the point lies in
// its own sector (or the one its window looks onto) and, outside the batch mode, the world's
// interaction test lets it.
bool TestLanzamientoPunto(const InfoPuntero* info, Bicho* dueno, const ReglasLanzamiento& reglas);

// Tobacco, thrown on a left press only, never into water.
class AILanzarTabaco : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};

// Dog food, thrown on a left press only, onto dry ground a dog can reach.
class AIComidaPerro : public AccionInterfaz {
public:
    int Init() {
        Libera();
        return AccionInterfaz::Init();
    }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};

// The molotov: at a point, or through a window, an unlocked door, a ladder or a ladder access.
class AILanzarMolotov : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;

    // The throw through the passage: one that has its use point, and, outside the batch mode, the
    // world's interaction test at its position.
    static bool TestTransfer(const Bicho* paso, Bicho* dueno);
};
