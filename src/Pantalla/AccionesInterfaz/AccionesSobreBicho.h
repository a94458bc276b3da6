// The actions on another character or an object under the pointer: carrying a body, the mirror,
// the thrown knife, the bottle, the boat, the narcotic, interrogating, gagging, the orders to the
// distracted soldier and the diver's action.
//
// Entity words these actions read: the interaction word is flagsA (0x4 knife target, 0x400 may be
// interrogated, 0x1000 may be drugged, 0x2000 may be dazzled), the usable-by word is flagsB
// (0x2000000 a place for a carried body), the state word is flagsEstado (0x21 out of action, 0x400
// small) and the state flag word is flagsEstado2 (bit 27 a body that may be thrown, 0x80000 may be
// gagged). Capabilities are the player-unit record's bit set.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

// Target-or-walk: a click on a valid target gives the action's order with the target first; a click
// elsewhere on the floor walks there; a right release stops a moving character. The right button
// disarms unless the character moves.
class AISobreBichoBase : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }

protected:
    // Sets the cursors (by name) and the order, then the initialised byte.
    int Configura(const char* si, const char* no, int32_t orden, bool andarSinSuelo = false);

    int32_t cursorSi = 0;
    int32_t cursorNo = 0;
    int32_t ordenObjetivo = 0;
    // The walk is given with whatever polygon the pointer has, none included.
    bool andarSinSuelo = false;
};

class AIDeslumbrar : public AISobreBichoBase {
public:
    int Init() { return Configura("Espejo", "NEspejo", 317); }
    // Dazzlable and in the owner's scenario.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
};

class AIGolpearConBotella : public AISobreBichoBase {
public:
    int Init() { return Configura("GolpearConBotella", "NGolpearConBotella", 213); }
    // A soldier, a patrol soldier or a German crowd member, in action.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
};

class AICogerZodiak : public AISobreBichoBase {
public:
    int Init() { return Configura("Zodiak0", "NZodiak0", 44); }
    // Kind-specific data with its flag byte set and sub-kind 7.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
};

class AINarcotizar : public AISobreBichoBase {
public:
    int Init() { return Configura("Narcotizar", "NNarcotizar", 298); }
    // A drug-taking bottle or dog food, unless the owner's first narcotic is spent (word 0 is 1 and
    // its flag byte clear).
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
};

class AIInterrogar : public AISobreBichoBase {
public:
    int Init() { return Configura("Interrogar", "NInterrogar", 274, true); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    // Keeps the character facing the pointer while it aims (first flag word 0x20000), on floor of its
    // own sector and at no window.
    void OnMueve(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;
};

class AIAmordazar : public AISobreBichoBase {
public:
    int Init() { return Configura("Amordazar", "NAmordazar", 246); }
    // A soldier or patrol soldier in action that may be gagged.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
};

// The thrown knife: at an entity or a dummy that the throw reaches; the pointer's point only names
// the cursor, a click there gives nothing.
class AILanzarCuchillo : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return true; }

    // The reach tests; each passes while an order batch is on.
    bool TestBicho(Bicho* objetivo, Bicho* dueno) const;
    bool TestDummy(Dummy* objetivo, Bicho* dueno) const;
    bool TestPunto(const InfoPuntero& info, Bicho* dueno) const;
};

// Sends the distracted soldier to the point: possible on floor he can walk to in a straight line,
// closer to the owner than the limit (squared, from the global parameters).
class AIOrdenarIrAPunto : public AccionInterfaz {
public:
    static constexpr const char* kParametroLimite = "MAXDISTANCIAORDENAR_2";

    // Takes the limit; without the parameter the limit is 0 (never possible) and one message names
    // the parameter file. 0.
    int Init();
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return true; }
    // The initialised byte, then the limit.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Forgets the looked-up parameter index (the parameters were reloaded).
    static void OlvidaIndiceParametro();

    uint32_t limite2 = 0;
};

// Tells the distracted soldier to look at the point.
class AIOrdenarMirar : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return true; }
};

// The door cursors, by the door's data and whether the owner may use it; kind 7 shows the ladder
// cursor for a diver.
int32_t CursorPuertaSobreBicho(const Bicho* puerta, const Bicho* dueno, bool buceando);

// Carrying or dragging a body: through windows and ladder accesses, doors, into hiding pits, onto
// places for bodies, or down at a point. The right button stops the carrier and never disarms.
class AILlevarMuerto : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return false; }

    // The body the owner carries, when it counts as one.
    static Bicho* GetMuertoLlevado(const Bicho* dueno);
};

// Taking up a rolled or sheet ladder or a hook the character hangs it from: the ladder of the window
// in use (or a free one at no window), the hook of the window the character is at; only one that
// nobody uses is taken. The right button stops the character and never disarms.
class AICogerEscala : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return false; }
};

// The diver's action: doors and windows under water, items, sea mines for the boatman, the
// entities the owner may act on, and walking within its sector.
class AIActuarBuceando : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return true; }
};
