// What the animal behaviours share: the bite (an impact event carrying one of the template
// table's rows), the entity kind bits they read, and the report of their state changes.
#pragma once

#include <cstdint>

class Bicho;
class Vista;

namespace Animal {

// Sends the victim event 5 with an impact record naming the animal as attacker, its place and
// the template row "plantilla". Nothing without a victim.
void Muerde(Bicho* animal, Bicho* victima, int32_t plantilla);

// Kind bit n of the entity's kind mask; false without an entity.
bool TieneBitTipo(const Bicho* b, int n);
void PonBitTipo(Bicho* b, int n, bool activo);

// The vision off at once, both its perceived lists emptied; nothing without a vision.
void ApagaVista(Vista* v);

// Told of every state change of an animal (the test switches' report); null when nobody asks.
extern void (*s_CambioEstado)(const Bicho* b, int32_t estado, int32_t anterior);
void AvisaEstado(const Bicho* b, int32_t estado, int32_t anterior);

} // namespace Animal
