// The looking actions a character arms: examining an entity and leaning out of a passage.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

enum : int32_t {
    V_ASOMATE_A_ESCALA = 68,
    V_EXAMINA_BICHO = 95,
    V_EXAMINA_INTERRUPTOR = 96,
    V_DEJA_DE_EXAMINAR = 97,
    V_ASOMATE_A_TRANSFER_EN_CABLE = 109,
    V_ASOMATE_A_TRANSFER = 121,
    V_ASOMATE_A_TRANSFER_EN_PARED = 204,
    V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED = 205,
    V_MIRAR_POR_VENTANA_DESDE_ESCALA = 296,
    V_MIRAR_POR_VENTANA_DESDE_GARFIO = 330,
};

// Looking at the other side: a click on a window, door or ladder opens the main viewer beyond it;
// one on an automatic passage or on water focuses the view where it leads.
class AIMirarDestino : public AccionInterfaz {
public:
    // Events the looked-at entity receives: a left click and a right-button release.
    static constexpr int32_t kEventoMirar = 135;
    static constexpr int32_t kEventoDejarDeMirar = 136;

    bool IsAplicable(const Bicho*, const Bicho*) const override { return true; }
    bool TestObjetivo(const AreaFachada*, const Bicho*) const override { return true; }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool AceptaClicEnAliado() const override { return true; }

    // The far side of a passage: its point, scenario and angle. False for other entities, without
    // the record or with no scenario.
    static bool GetOtroLado(const Bicho* paso, float punto[3], int32_t& escenario, uint32_t& angulo);
};

// Examining: a backpack to open, a passage to look through, a switch, any examinable entity.
class AIExaminar : public AccionInterfaz {
public:
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    // A facade the owner hangs on.
    bool TestObjetivo(const AreaFachada* area, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool AceptaClicEnAliado() const override { return true; }
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;

    // The order a click on the target gives; 0 for none.
    static int32_t GetOrden(const Bicho* objetivo, const Bicho* dueno);
};

// Leaning out of a window or door, or looking down a ladder.
class AIAsomarse : public AccionInterfaz {
public:
    virtual int Init() {
        cursorNo = 57;
        cursorSi = 56;
        return AccionInterfaz::Init();
    }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    bool TestObjetivo(const AreaFachada* area, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t cursorNo = 0;
    int32_t cursorSi = 0;
};
