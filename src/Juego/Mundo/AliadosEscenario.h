// The running world's allied persons by scenario: a crowd person joins when it is attached to its
// entity and leaves when it dies or is detached; the world forgets an entity it deletes and empties
// the list with its entity lists. Not saved: a restored person joins again unless dead.
#pragma once

#include <cstdint>

class Bicho;

// A null entity or one already listed changes nothing.
void AddAliadoEscenario(Bicho* b);
void QuitaAliadoEscenario(const Bicho* b);
bool IsAliadoEscenario(const Bicho* b);
int32_t GetNumAliadosEscenario();
// The listed entity of that index, in joining order; null past the end.
Bicho* GetAliadoEscenario(int32_t i);
void VaciaAliadosEscenario();
