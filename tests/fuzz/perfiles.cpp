// Fuzz target: profile records and campaign list texts from untrusted bytes. The first byte
// chooses the reader.
#include "Menus/ListaMisiones.h"
#include "Menus/Perfil.h"
#include "utils/LectorBytes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano == 0) return 0;
    if (datos[0] & 1) {
        ListaMisiones lista;
        lista.LoadTexto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        for (int i = -1; i <= lista.GetNumMisiones(); i++) lista.SiguientePrincipal(i);
        return 0;
    }
    LectorBytes r(datos + 1, tamano - 1);
    while (!r.Fin()) {
        Perfil p;
        if (p.Load(r) == kPerfilCortado) break;
        EscritorBytes w;
        p.Save(w);
    }
    return 0;
}
