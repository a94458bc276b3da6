// The monotonic clock: a 64-bit counter and its frequency, in place of the performance counter.
#pragma once

#include <cstdint>

// Counts since an arbitrary origin; never goes back.
int64_t PlataformaContador();
// Counts per second of PlataformaContador.
int64_t PlataformaFrecuencia();
// Tests step time themselves: while the clock is manual the counter stands still unless moved,
// and a wait moves it by the time waited at once (see PlataformaDuermeHasta).
void PlataformaSetRelojManual(bool manual);
bool PlataformaIsRelojManual();
void PlataformaAvanzaReloj(int64_t cuentas);
// Sleeps until the counter reaches cuenta (a high-resolution sleep, no spinning); a manual clock
// is moved there at once.
void PlataformaDuermeHasta(int64_t cuenta);
// Gives the processor back for a moment (used only outside the frame limiter).
void PlataformaCedeCpu();
