// The monotonic clock: a 64-bit counter and its frequency, in place of the performance counter.
#pragma once

#include <cstdint>

// Counts since an arbitrary origin; never goes back.
int64_t PlataformaContador();
// Counts per second of PlataformaContador.
int64_t PlataformaFrecuencia();
// Tests step time themselves: while the clock is manual the counter stands still unless moved,
// and a wait moves it by the time waited at once (see EsperaMilisegundos).
void PlataformaSetRelojManual(bool manual);
bool PlataformaIsRelojManual();
void PlataformaAvanzaReloj(int64_t cuentas);
// Gives the processor back for a moment (used only outside the frame limiter).
void PlataformaCedeCpu();
