// The monotonic clock: a 64-bit counter and its frequency, in place of the performance counter.
#pragma once

#include <cstdint>

// Counts since an arbitrary origin; never goes back.
int64_t PlataformaContador();
// Counts per second of PlataformaContador.
int64_t PlataformaFrecuencia();
// Sleeps until the counter reaches cuenta (a high-resolution sleep, no spinning).
void PlataformaDuermeHasta(int64_t cuenta);
// Gives the processor back for a moment (used only outside the frame limiter).
void PlataformaCedeCpu();
