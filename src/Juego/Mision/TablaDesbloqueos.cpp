// The interface unlock table.
#include "Juego/Mision/TablaDesbloqueos.h"

#include "Juego/Mision/GrabacionMision.h"
#include "utils/TextoSinCaso.h"

using namespace grabacion_mision;

namespace {
// Gives each name an index into a list of bytes, so that callers look the name up once and then
// work by index. GetIndice relies on FindIndice to avoid registering a name twice. Libera, Reset
// and loading replace the contents, so indices obtained before them may no longer match.
constexpr int32_t kMaxNombres = 65536;
} // namespace

int TablaDesbloqueos::Reset() {
    Libera();
    cargado = 1;
    return 0;
}

void TablaDesbloqueos::Libera() {
    valores.clear();
    nombres.clear();
    cargado = 0;
}

int32_t TablaDesbloqueos::FindIndice(const char* nombre) const {
    for (const Nombre& n : nombres)
        if (nombre && IgualTextoSinCaso(n.nombre.c_str(), nombre)) return n.indice;
    return -1;
}

int32_t TablaDesbloqueos::GetIndice(const char* nombre) {
    if (!nombre) return -1;
    const int32_t i = FindIndice(nombre);
    if (i >= 0) return i;
    // The new index is the count of names: after three names it is 3 and the values grow to at
    // least four. They never shrink here, since a loaded table may hold more values than names.
    const int32_t nuevo = int32_t(nombres.size());
    nombres.push_back(Nombre{nombre, nuevo});
    if (valores.size() < nombres.size()) valores.resize(nombres.size(), 0);
    return nuevo;
}

uint8_t TablaDesbloqueos::GetValor(int32_t indice) const {
    // The -1 of a failed search reads as 0, and SetValor ignores it.
    return indice >= 0 && size_t(indice) < valores.size() ? valores[size_t(indice)] : 0;
}

void TablaDesbloqueos::SetValor(int32_t indice, uint8_t valor) {
    if (indice >= 0 && size_t(indice) < valores.size()) valores[size_t(indice)] = valor;
}

int TablaDesbloqueos::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    uint32_t largo = uint32_t(valores.size());
    if (!Cuenta(grabar, s, largo, 1, kMaxNombres)) return 1;
    const bool hay = Presencia(grabar, !valores.empty(), s);
    if (s->HayError()) return 1;
    // Values are loaded before names because each name's index is checked against their size.
    // Without the presence mark the list is emptied whatever the count says, and any name that
    // follows then fails.
    if (!grabar) valores.assign(hay ? largo : 0, 0);
    if (!valores.empty()) s->Serializa(grabar, valores.data(), int32_t(valores.size()));
    uint32_t n = uint32_t(nombres.size());
    if (!Cuenta(grabar, s, n, 8, kMaxNombres)) return 1;
    if (!grabar) nombres.assign(n, Nombre{});
    for (Nombre& e : nombres) {
        if (SerializaTexto(grabar, e.nombre, s)) return 1;
        s->SerializaInt32(grabar, e.indice);
        if (s->HayError()) return 1;
        // A stored index past the values would address nothing: the table fails instead.
        if (!grabar && (e.indice < 0 || size_t(e.indice) >= valores.size()))
            return Falla(s, "saved unlock name outside its values");
    }
    return s->HayError() ? 1 : 0;
}
