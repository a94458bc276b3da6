// The session state the simulation reads: what the player, the application and the network
// chose for this run. The layers above set it before each tick; the simulation only reads it.
#pragma once

#include <cstdint>

constexpr int kNumPersonajesRed = 10;

struct EstadoPartida {
    // The profile's difficulty, 0 (easy) to 2.
    int32_t dificultad = 0;
    // The developer's invulnerability toggles: while on, no rule refuses and nothing is spent.
    bool invulnerable = false;
    bool invulnerableProtas = false;
    // The developer's invisibility: the enemy side sees and hears nothing.
    bool invisible = false;
    // Every squad character may be selected, wherever it stands.
    bool controlables = false;
    // The network mode: a network game runs, each character belongs to one side, players fight.
    bool red = false;
    bool controlPorPersonaje = false;
    int32_t bandoLocal = -1;
    bool versus = false;
    // Bit i: the local player may give orders to squad character i (GetIndicePersonajeRed).
    uint32_t personajesControlables = (1u << kNumPersonajesRed) - 1;
    // The local player's number (0 outside a network game) and the player that controls each
    // squad character (GetIndicePersonajeRed), -1 for none.
    int32_t jugadorLocal = 0;
    int32_t controladores[kNumPersonajesRed] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The frame stamp: the mission tick about to run.
    int32_t cuadro = 0;
    // The screen holds the entities' sight and smell still.
    bool percepcionCongelada = false;

    // Whether the local player may give orders to the character of that name; any name that is
    // not a squad character's may be ordered.
    bool PuedeControlar(const char* nombre) const;
    // The player that controls the character of that name; -1 for none and for other names.
    int32_t GetControlador(const char* nombre) const;
};

// The running session's state, one per program.
EstadoPartida& GetEstadoPartida();

// The difficulty of a name ("FACIL", "NORMAL", "DIFICIL", any case); 0 for any other name.
int GetDificultadNombre(const char* nombre);
// The name of a difficulty; "DESCONOCIDO" outside 0-2.
const char* GetNombreDificultad(unsigned d);

// Index 0-9 of a squad character's name (any case); -1 when it is not one of them.
int32_t GetIndicePersonajeRed(const char* nombre);
