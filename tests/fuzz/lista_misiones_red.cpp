// Fuzz target: a network mission list of any bytes reads or leaves an empty list, and every row's
// getters answer within the list.
#include "Red/ListaMisionesRed.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    ListaMisionesRed lista;
    lista.LoadTexto(reinterpret_cast<const char*>(datos), tamano);
    for (int32_t i = -1; i <= lista.GetNumMisiones(); ++i) {
        if (const MisionRed* m = lista.GetMision(i)) (void)(m->Mis.size() + m->Dir.size() + m->Campana.size());
        (void)lista.GetTipoTexto(i);
    }
    lista.MarcaCompletadas();
    return 0;
}
