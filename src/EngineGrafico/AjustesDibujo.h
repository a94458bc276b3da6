// The draw pipeline's shared settings, which the view renderer sets from its flags, and the
// adaptive fast level it feeds with the time its object lists take.
#pragma once

#include <cstdint>

struct AjustesDibujo {
    int32_t nivelFiltro = 3;
    int32_t modo = 1;
    // View flags 0x20 and 0x40; the first is the background-depth flag.
    uint8_t interruptores[2] = {0, 0};
    int32_t filtroFondo = 0;
};

extern AjustesDibujo g_AjustesDibujo;

// The background-depth flag of the view being drawn: the animation cache's bounding volumes then
// write depth instead of emptying it, and a bounding quad's box is widened.
inline bool IsFondoProfundidad() { return g_AjustesDibujo.interruptores[0] != 0; }

// One measurement in milliseconds: 11 in a row above 21.6 ms raise the level (at most 3), 11
// below 14.4 ms lower it (at least 0).
void AjustaNivelRapido(float ms);
// The integer fast level that drawing tests.
int32_t GetNivelRapido();
float GetNivelRapidoExacto();
// Tests pin the level (0 to 3); -1 lets it adapt again. Pinning also clears the counter.
void FijaNivelRapido(int32_t nivel);
