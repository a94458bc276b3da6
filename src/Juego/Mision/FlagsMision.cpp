// The mission's named flags.
#include "Juego/Mision/FlagsMision.h"

#include "Juego/Mision/GrabacionMision.h"
#include "utils/NodoMsb.h"

#include <cstring>

using namespace grabacion_mision;

namespace {
// Keeps named one-byte flags in a vector and finds them by name or by index. Load gives each list
// element one slot, even an absent element, so an index equals the element's position in the list.
// Access by name first turns the name into an index, then shares the bounds check of access by
// index. Serializa saves and restores through the same steps.
constexpr int32_t kMaxFlags = 65536;
// One value byte plus 32 name bytes: 1 + 32 = 33.
constexpr int32_t kTamanoFlag = 33;
} // namespace

int FlagsMision::Load(const NodoMsb* nodo) {
    Libera();
    const int32_t n = nodo ? nodo->GetNumElementos() : 0;
    flags.assign(size_t(n > 0 ? n : 0), Flag{});
    for (int32_t i = 0; i < n; i++)
        if (const NodoMsb* e = nodo->GetElemento(i)) e->CopyCadena(flags[size_t(i)].nombre, 32);
    cargado = 1;
    return 0;
}

void FlagsMision::Libera() {
    flags.clear();
    cargado = 0;
}

int32_t FlagsMision::GetIndice(const char* nombre) const {
    if (!nombre) return -1;
    // The test compares before it decrements, so an empty list ends at once and the unsigned index
    // is not used after wrapping.
    for (size_t i = flags.size(); i-- > 0;)
        if (std::strcmp(flags[i].nombre, nombre) == 0) return int32_t(i);
    return -1;
}

uint8_t FlagsMision::GetValor(const char* nombre) const { return GetValor(GetIndice(nombre)); }

void FlagsMision::SetValor(const char* nombre, uint8_t valor) { SetValor(GetIndice(nombre), valor); }

uint8_t FlagsMision::GetValor(int32_t indice) const {
    return indice >= 0 && size_t(indice) < flags.size() ? flags[size_t(indice)].valor : 0;
}

void FlagsMision::SetValor(int32_t indice, uint8_t valor) {
    if (indice >= 0 && size_t(indice) < flags.size()) flags[size_t(indice)].valor = valor;
}

int FlagsMision::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    Relleno(grabar, 3, s);
    uint32_t n = uint32_t(flags.size());
    if (!Cuenta(grabar, s, n, kTamanoFlag, kMaxFlags)) return 1;
    const bool hay = Presencia(grabar, !flags.empty(), s);
    if (s->HayError()) return 1;
    if (!grabar) flags.assign(hay ? n : 0, Flag{});
    if (!hay) return 0;
    for (Flag& f : flags) {
        s->SerializaUint8(grabar, f.valor);
        s->Serializa(grabar, f.nombre, 32);
        // GetIndice compares with strcmp, so a name read from a save must end within its 32 bytes.
        f.nombre[31] = 0;
    }
    return s->HayError() ? 1 : 0;
}
