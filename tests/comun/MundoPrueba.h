// Test helpers: registering characters with a world and applying its queues at once.
#pragma once

#include "Juego/Mundo/Mundo.h"

#include <initializer_list>

inline void RegistraBichos(Mundo& mundo, std::initializer_list<Bicho*> bichos) {
    for (Bicho* b : bichos) mundo.AddBicho(b);
    mundo.AplicaColas();
}

// Empties the character list without touching the characters' flags.
inline void VaciaBichos(Mundo& mundo) { mundo.bichos.VaciaYAplica(); }

// Takes one character out of the character list at once.
inline void QuitaBicho(Mundo& mundo, Bicho* b) {
    Mundo::EncolaBaja(b, mundo.bichos);
    mundo.AplicaColas();
}
