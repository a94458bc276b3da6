// Fuzz target: a scenario shortcut file of any bytes read against three scenario names.
#include "Pantalla/AtajoEscenarios/AtajosEscenario.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    std::vector<AtajoEscenario> atajos;
    int32_t n = 0;
    if (LoadAte(datos, tamano, {"PUERTO1", "PUERTO2", "PUERTO3"}, atajos, n))
        for (const AtajoEscenario& a : atajos)
            if (!a.pixeles.empty() && a.pixeles.size() != size_t(kAnchoAtajo) * kAltoAtajo) __builtin_trap();
    return 0;
}
