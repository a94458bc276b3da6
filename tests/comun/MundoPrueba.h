// Test helpers: registering characters with a world and applying its queues at once.
#pragma once

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/Memoria.h"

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

// A test's entity is never loaded, so its destructor frees nothing: this frees the selection zone
// and handling point that the code under test made for it (a motor's body measures, a ladder's
// handling point).
inline void LiberaPartesCreadas(Bicho& b) {
    if (b.zonaSeleccion) RegistroVolumenes::Destruye(b.zonaSeleccion);
    b.zonaSeleccion = nullptr;
    DestruyeObjeto(b.aproximacion);
}
