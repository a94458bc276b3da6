// The crowd person's attention: once per tick it picks at most one thing that deserves it (an
// enemy or a body in sight, a hit taken, an entity the senses reported, a heard enemy, a tied
// prisoner to free), which the autonomous life reads to attack, investigate, flee or free someone.
#pragma once

#include "Juego/Bichos/Objetivo.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;
struct EntradaPercibida;
struct MiembroVistaCompartida;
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
    // scripted while the owner is scripted, not stunned or tied (kind bits 19, 27, 33); the nearest
    // with a lower attacker load (or the same load and a higher priority) replaces the first.
    Bicho* BuscaEnemigo() const;

    // The attacker load of a candidate: the crowd persons attacking it, the entity this one is
    // attacking counting one fewer.
    int32_t CargaDe(const Bicho* b) const;

    // Kind bits: vehicle-like, stunned, tied by a player, tied prisoner, and the last one that keeps
    // an entity from being an enemy to pick.
    static constexpr uint64_t kBitVehiculo = uint64_t(1) << 16;
    static constexpr uint64_t kBitAtontado = uint64_t(1) << 19;
    static constexpr uint64_t kBitAtadoJugador = uint64_t(1) << 27;
    static constexpr uint64_t kBitPreso = uint64_t(1) << 31;
    static constexpr uint64_t kBit33 = uint64_t(1) << 33;
    // The kinds an owner on the German side takes from its senses.
    static constexpr uint64_t kBitsSentidoAleman = uint64_t(1) << 1 | uint64_t(1) << 14;
    // The state word of an entity somebody is freeing.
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
    // The owner's record in its shared vision group; not saved (the behaviour gives it again).
    MiembroVistaCompartida* miembro = nullptr;
    uint8_t danoPendiente = 0;
    uint8_t buscaEnemigos = 1;
    uint8_t esCivil = 0;

private:
    // The index of the preferred enemy of a list of entities or of dummies (their entities, measured
    // to the dummy); -1 for none.
    int32_t BuscaEnemigoEn(const std::vector<EntradaPercibida>& lista, bool dummies) const;
    // In a shared vision group: everything in sight, entities and dummies, told to the group.
    void PublicaVista();
    bool BuscaEnSight();
    // The group's sighting the owner took up.
    bool BuscaGrupo();
    // A bazooka carrier: the least attacked vehicle-like entity in sight, else a heard one.
    bool BuscaVehiculo();
    bool BuscaOido();
    // The nearest entity in sight that is a tied prisoner nobody is freeing.
    bool BuscaPreso();
};
