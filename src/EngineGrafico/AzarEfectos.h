// The engine's cosmetic random numbers (particle emission, image choice, debris, bursts). One
// generator of its own, never one the simulation draws from, so replays stay exact.
#pragma once

#include <cstdint>

class StreamGrabacion;

// The next value, 0 to 32767.
int32_t AzarEfectos();
// Restarts the sequence (tests and reference pictures).
void SiembraAzarEfectos(const char* nombre = "EFECTOS");
// The generator's state in a saved game (its seeded byte and two words), so that a loaded game's
// effects draw what the unbroken run's draw.
int SerializaAzarEfectos(int grabar, StreamGrabacion* s);
