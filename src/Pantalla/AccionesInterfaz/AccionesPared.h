// The actions of a character in a special place: stuck to a wall, climbing a wall or a facade,
// leaning out of a window, hanging from a cable, diving. The panel arms them by the character's
// state; each turns where the pointer is into the matching movement order.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

class DescFachada;

// Stuck to a wall: a click moves along a wall one can follow, or leaves the wall toward the floor;
// a right release leaves it. Never disarmed by the right button; the initialised byte survives
// Libera.
class AIIrPegaoAPared : public AccionInterfaz {
public:
    virtual int Init() { return AccionInterfaz::Init(); }
    void Libera() override {}
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return false; }
};

// Climbing a wall: up or down by whether the pointer is above or below the character on screen.
class AISubirBajarPared : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;

    // The pointer's screen y against the character's projected one: 1 above, -1 below, 0 level or
    // unknown.
    static int32_t LadoPuntero(const InfoPuntero& info, const Bicho* dueno);
};

// A facade exit found for the pointer: the description and the point on its base line.
struct SalidaFachada {
    DescFachada* desc = nullptr;
    float punto[3] = {};
};

// Climbing onto and along facades, through their windows and out of them.
class AITreparPared : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    // A window the character may slip through.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    // A facade area the character may climb.
    bool TestObjetivo(const AreaFachada* area, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }

    // The owner's facade first, then the world's facades of its group in list order: the first
    // that gives a point for the pointer and whose exit or fence test takes the pointer.
    static bool BuscaSalida(const InfoPuntero& info, const Bicho* dueno, SalidaFachada& salida);
};

// Leaning out of a window: out onto a ladder or hook, a cable, a facade or the ground below, or
// through a window beside.
class AISalirDeVentana : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    // A rolled ladder, hook or sheet ladder while the lean-out state allows leaving.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    bool TestObjetivo(const AreaFachada* area, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    // The initialised byte, then the two words and the byte (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The pointer lies on the cable that leaves the window in use.
    static bool TestCable(const InfoPuntero& info, const Bicho* dueno);

    uint32_t palabraA = 0;
    uint32_t palabraB = 0;
    uint8_t marca = 0;
};

// Hanging from a cable: along it toward the end on the pointer's side, onto its pole, through a
// window assigned to the character; a right release lets go.
class AITreparCable : public AccionInterfaz {
public:
    int Init() {
        AccionInterfaz::Init();
        cursorDefecto = 50;
        return 0;
    }
    // A pole of the cable in use, or a window assigned to the character.
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return false; }
    // The initialised byte, then the default cursor (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Toward the cable's first node: its screen point lies on the pointer's side of the character,
    // in x, or in y when the x values are equal (all screen points).
    static bool HaciaInicio(const float puntero[2], const float inicio[2], const float fin[2], const float dueno[2]);

    int32_t cursorDefecto = 0;
};

// Diving: to a point of water; the right button (release or double click) surfaces.
class AIBucear : public AccionInterfaz {
public:
    int Init() { return AccionInterfaz::Init(); }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
};
