// The reasons' entries of the demo's string table.
#include "ConstructorDatos/CadenasMotivos.h"

#include "utils/MotivosAviso.h"
#include "utils/TokenizadorMsb.h"

#include <cstdio>

// Gathers table entries in two runs: first each reason's own key and default text, then one entry
// per parser error code, keyed by number, so code 7 becomes YM07.
std::vector<EntradaCadena> CadenasMotivos() {
    std::vector<EntradaCadena> r;
    for (const MotivoTabla& m : GetMotivosTabla()) r.push_back({m.clave, m.defecto});
    for (int codigo = ERROR_MSB_NINGUNO + 1; codigo < NUM_ERRORES_MSB; ++codigo) {
        char clave[8];
        std::snprintf(clave, sizeof clave, "YM%02d", codigo);
        // Trailing newlines and spaces are cut so the entry holds only the words.
        std::string texto = GetMensajeErrorMsb(codigo);
        while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) texto.pop_back();
        r.push_back({clave, texto});
    }
    return r;
}
