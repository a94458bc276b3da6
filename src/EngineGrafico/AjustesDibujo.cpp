// The draw pipeline's shared settings and the adaptive fast level.
#include "EngineGrafico/AjustesDibujo.h"

// Holds the shared drawing settings and a fast level from 0 to 3 that follows measured times
// unless it is pinned.
AjustesDibujo g_AjustesDibujo;

namespace {
constexpr float kObjetivo = 18.0f;
float g_nivel = 0.0f;
int32_t g_contador = 0;
int32_t g_fijado = -1;
} // namespace

void AjustaNivelRapido(float ms) {
    if (g_fijado >= 0) return;
    const float d = 0.2f * kObjetivo;
    if (ms > kObjetivo + d) {
        g_contador++;
    } else if (ms < kObjetivo - d) {
        g_contador--;
    }
    // The counter is a net balance: a time inside the band leaves it alone, and an opposite one
    // moves it back by one.
    if (g_contador > 10) {
        g_contador = 0;
        if (g_nivel < 3.0f) g_nivel += 1.0f;
    } else if (g_contador < -10) {
        g_contador = 0;
        if (g_nivel > 0.0f) g_nivel -= 1.0f;
    }
}

int32_t GetNivelRapido() { return g_fijado >= 0 ? g_fijado : int32_t(g_nivel); }
float GetNivelRapidoExacto() { return g_fijado >= 0 ? float(g_fijado) : g_nivel; }

void FijaNivelRapido(int32_t nivel) {
    g_contador = 0;
    if (nivel < 0) {
        g_fijado = -1;
        return;
    }
    g_fijado = nivel > 3 ? 3 : nivel;
    // Adaptation resumes from the pinned level after release.
    g_nivel = float(g_fijado);
}
