// The act-on action: the backpack panel's default while the player holds CURSOR_SENSIBLE. The
// cursor tells what a click would do with whatever lies under the pointer, and the click gives the
// one order that fits it: open a door, climb a ladder, board, pick up, hide, examine, swim, walk.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

class AIActuar : public AccionInterfaz {
public:
    // Default cursor FlechaB (1), second word 1, walk order 20, stop order 20 + 1, target mask 0.
    int Init();
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return terminaDerecho != 0; }
    // The initialised byte, then the five words and the right-button byte (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The order a click on the entity gives the owner; 0 for none. doble: the click was a double one.
    int32_t OrdenParaBicho(const Bicho* e, const Bicho* dueno, bool doble) const;
    // The cursor of a door for the owner.
    static int32_t CursorPuerta(const Bicho* puerta, const Bicho* dueno);
    // The stop order for the owner's state; 0 for none.
    int32_t OrdenParada(const Bicho* dueno) const;

    int32_t cursorDefecto = 0;
    int32_t segundaPalabra = 0;
    int32_t ordenAndar = 0;
    int32_t ordenParar = 0;
    uint32_t mascaraObjetivo = 0;
    uint8_t terminaDerecho = 0;
};

// The crowd character's act-on action: doors, ladders, vehicles, radios and whatever his act-on
// list names; elsewhere a click walks there.
class AIActuarSobre : public AccionInterfaz {
public:
    // Default cursor FlechaB (1).
    int Init() {
        cursorDefecto = 1;
        return AccionInterfaz::Init();
    }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    // The initialised byte, then the default cursor (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The order a click on a target gives the owner; 0 for none.
    static int32_t GetOrden(const Bicho* objetivo, const Bicho* dueno);
    // The cursor over a door for the owner.
    static int32_t CursorPuerta(const Bicho* puerta, const Bicho* dueno);

    int32_t cursorDefecto = 0;
};
