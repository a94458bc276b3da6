// What the animal behaviours share: the bite (an impact event carrying one of the template
// table's rows), the entity kind bits they read, and the report of their state changes.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class ListaBichos;
class Vista;
struct PasadaCampos;

namespace Animal {

// Sends the victim event 5 with an impact record naming the animal as attacker, its place and
// the template row "plantilla". Nothing without a victim.
void Muerde(Bicho* animal, Bicho* victima, int32_t plantilla);

// Kind bit n of the entity's kind mask; false without an entity.
bool TieneBitTipo(const Bicho* b, int n);
void PonBitTipo(Bicho* b, int n, bool activo);

// The vision off at once, both its perceived lists emptied; nothing without a vision.
void ApagaVista(Vista* v);

// The entity's place as a world position.
PosMundo PosDe(const Bicho* b);
// Marks an owner as an animal of type tipo: selectable, no type data, bit 0x10000000 of its state.
void MarcaDueno(Bicho* b, uint32_t tipo);
// Whether the entity's floor polygon is deep water (ground kind 4).
bool EnAguaProfunda(const Bicho* b);
// The current logical posture; 0 without a posture record.
int32_t PosturaLogica(const Bicho* b);

// One tick of a list of entities given up: the entries at 1 leave, the others count down, so that
// an entry added with 100 leaves at the 100th call after.
void PurgaIgnorados(ListaBichos& l);
// The list's saved form: a count (bounded by what the stream holds and by kMaxIgnorados), each
// entry's entity reference and value, then the closed byte. A load replaces the list; an entry
// whose value is not 1..100 fails it.
void SerializaIgnorados(PasadaCampos& c, ListaBichos& l, const char* motivo);
constexpr int32_t kMaxIgnorados = 1024;

// Told of every state change of an animal (the test switches' report); null when nobody asks.
extern void (*s_CambioEstado)(const Bicho* b, int32_t estado, int32_t anterior);
void AvisaEstado(const Bicho* b, int32_t estado, int32_t anterior);

} // namespace Animal
