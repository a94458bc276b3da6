// The crowd person's attention: once per tick it picks at most one thing that deserves it (an
// enemy or a body in sight, a hit taken, an entity the senses reported, a heard enemy, a tied
// prisoner to free), which the autonomous life reads to attack, investigate, flee or free someone.
#pragma once

#include "Juego/Bichos/Objetivo.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class StreamGrabacion;
struct PasadaCampos;

// A target in the saved layout of an empty one: its entity, its position, an empty owner reference
// (a handling point is not kept: whoever set it sets it again), the two positions, the kind.
void PasaObjetivo(PasadaCampos& p, Objetivo& o);

class AtencionChusma {
public:
    // The kinds of choice.
    enum : int32_t {
        AT_NINGUNA = 0,
        AT_ENEMIGO = 1,
        AT_VEHICULO = 2,
        AT_SENTIDO = 3,
        AT_DANO = 4,
        AT_VEHICULO_OIDO = 5,
        AT_PRESO = 6,
    };

    // Every field to its initial value; 0.
    int Init();
    void SetBicho(Bicho* b) { bicho = b; }
    // Chooses; returns whether something was found this tick (the fields of a failed search keep
    // their previous contents).
    bool Update();
    // A hit from that attacker at that place, reported on the next update without a sighting.
    void SetDano(const PosMundo& p, Bicho* atacante);
    // The filter of what the senses report (message 38).
    void OnSentido(Bicho* b);
    // Kind, target, position and the flag bytes; 1 when a part fails.
    int Serializa(int grabar, StreamGrabacion* s);
    void Libera() { objetivo.Clear(); }

    // The entity the walk of the sight list prefers: not on the owner's side, in action, not
    // scripted while the owner is scripted; the nearest with a lower attacker load (or the same
    // load and a higher priority) replaces the first.
    Bicho* BuscaEnemigo() const;

    // The attacker load of a candidate: the entity being attacked counts one fewer. Stand-in:
    // entities keep no count of their attackers yet, so every other load is 0.
    int32_t CargaDe(const Bicho* b) const { return b == atacado ? -1 : 0; }

    // A tied prisoner's kind bit, and the state word of an entity somebody is freeing.
    static constexpr uint64_t kBitPreso = 0x80000000u;
    static constexpr uint32_t kBichoLiberandose = 0x8000;

    int32_t tipo = AT_NINGUNA;
    Objetivo objetivo;
    PosMundo pos;
    uint8_t hayObjetivo = 0;
    Bicho* bicho = nullptr;
    uint8_t noScript = 0;
    uint8_t bazooka = 0;
    uint8_t sentidoPendiente = 0;
    Bicho* atacado = nullptr;
    uint8_t vistaCompartida = 0;
    uint8_t danoPendiente = 0;
    uint8_t buscaEnemigos = 1;
    uint8_t esCivil = 0;

private:
    bool BuscaEnSight();
    bool BuscaOido();
    // The nearest entity in sight that is a tied prisoner nobody is freeing.
    bool BuscaPreso();
};
