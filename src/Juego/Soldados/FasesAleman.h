// The enemy soldier's phase table: for every action phase the watch mode, the stimulus kind whose
// priority becomes the senses' threshold, and the stimulus kinds switched off during the phase.
#pragma once

#include <cstdint>

struct FilaFaseAleman {
    // 1 sweep the view, 2 reset it, any other value leaves the watcher alone.
    int8_t modoVista;
    int8_t tipoUmbral;
    // Zero-terminated.
    int8_t desactivados[5];
};

constexpr int32_t kNumFasesAleman = 146;
constexpr int8_t kVistaBarrer = 1;
constexpr int8_t kVistaReset = 2;
constexpr int8_t kVistaIgual = 3;

// The row of a phase; null outside 0..145.
const FilaFaseAleman* GetFilaFaseAleman(int32_t fase);
