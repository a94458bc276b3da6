// The operators of script conditions.
#include "Juego/Scripts/TablaOperadores.h"

#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <utility>

namespace {

// Looks up condition operators by text or id, with each row kept at the index equal to its id. The
// look-ups sort the table on first use, and Find then indexes it directly with the id that
// GetOperador returns.
TablaOperadores::Operador gOperadores[TablaOperadores::kNumOperadores] = {
    {0, 2, "&&"}, {1, 2, "||"}, {2, 1, "!"},  {3, 1, "?"},  {4, 2, "=="},
    {5, 2, "<"},  {6, 2, ">"},  {7, 2, "!="}, {8, 2, ">="}, {9, 2, "<="},
};
bool gOrdenada = false;

void Ordena() {
    if (gOrdenada) return;
    TablaOperadores::Init();
}

} // namespace

void TablaOperadores::Init() {
    for (int32_t i = 0; i < kNumOperadores; i++) {
        // Each swap sends a row to its final place. The last test stops two rows with the same id
        // from swapping forever.
        while (gOperadores[i].id != i && gOperadores[i].id >= 0 && gOperadores[i].id < kNumOperadores &&
               gOperadores[gOperadores[i].id].id != gOperadores[i].id)
            std::swap(gOperadores[i], gOperadores[gOperadores[i].id]);
    }
    gOrdenada = true;
}

const TablaOperadores::Operador& TablaOperadores::Get(int32_t id) {
    Ordena();
    // An id out of range gives row 0, "&&".
    return gOperadores[id >= 0 && id < kNumOperadores ? id : 0];
}

int32_t TablaOperadores::GetOperador(const char* texto) {
    Ordena();
    if (!texto) return -1;
    for (const Operador& o : gOperadores) {
        if (IgualTextoSinCaso(texto, o.texto)) return o.id;
    }
    return -1;
}

int TablaOperadores::Find(const NodoMsb* nodo, int32_t& resultado, int32_t operandos) {
    resultado = -1;
    if (!nodo) return 1;
    char texto[32] = {};
    nodo->CopyCadena(texto, int32_t(sizeof texto));
    const int32_t id = GetOperador(texto);
    // "!" asked for with two operands fails and leaves resultado at -1; with one it gives 2.
    if (id < 0 || gOperadores[id].operandos != operandos) return 1;
    resultado = id;
    return 0;
}

bool TablaOperadores::EsOperador(const NodoMsb* nodo) {
    if (!nodo || nodo->GetNumElementos() != 0) return false;
    char texto[32] = {};
    nodo->CopyCadena(texto, int32_t(sizeof texto));
    return GetOperador(texto) >= 0;
}
