// The interface's selection groups.
#include "Pantalla/Interfaz/GruposSeleccion.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>

namespace {

// What a saved reference takes at the least: its presence word.
constexpr int64_t kBytesReferenciaMinimos = 4;

// Valid groups run from 0 to 8, so a negative number such as the -1 of no current group fails here
// too.
bool GrupoValido(int32_t g) { return g >= 0 && g < GruposSeleccion::kNumGrupos; }

} // namespace

int GruposSeleccion::Init() {
    Libera();
    Clear();
    valido = 1;
    return 0;
}

void GruposSeleccion::Clear() {
    std::fill(std::begin(actuales), std::end(actuales), nullptr);
    grupoActual = -1;
}

void GruposSeleccion::Libera() {
    for (auto& g : grupos) g.clear();
}

void GruposSeleccion::Add(Bicho* b, int32_t grupo) {
    if (GrupoValido(grupo)) grupos[grupo].push_back(b);
}

void GruposSeleccion::Vacia(int32_t grupo) {
    if (GrupoValido(grupo)) grupos[grupo].clear();
}

// With A, B, C in the current group and B as its member, a new call gives C and the next one A.
// Coming from another group leaves a member already set where it was and takes the first only if
// there is none.
void GruposSeleccion::Select(int32_t g) {
    if (!GrupoValido(g)) return;
    const std::vector<Bicho*>& lista = grupos[g];
    Bicho*& actual = actuales[g];
    Bicho* primero = lista.empty() ? nullptr : lista.front();
    if (g == grupoActual && actual) {
        auto it = std::find(lista.begin(), lista.end(), actual);
        actual = it == lista.end() || it + 1 == lista.end() ? primero : *(it + 1);
    } else if (!actual) {
        actual = primero;
    }
    grupoActual = g;
}

const std::vector<Bicho*>* GruposSeleccion::SelectLista(int32_t g) {
    if (!GrupoValido(g)) return nullptr;
    Select(g);
    return &grupos[g];
}

Bicho* GruposSeleccion::SelectPrimero(int32_t g) {
    if (!GrupoValido(g)) return nullptr;
    Select(g);
    return grupos[g].empty() ? nullptr : grupos[g].front();
}

void GruposSeleccion::RemoveBicho(const Bicho* b) {
    for (int32_t g = 0; g < kNumGrupos; g++) {
        // A loaded group may hold a character twice: it leaves altogether.
        std::erase(grupos[g], b);
        // The current member is a plain pointer, so it must go with the character; Select then
        // starts again at the first one left.
        if (actuales[g] == b) actuales[g] = nullptr;
    }
}

int GruposSeleccion::Serializa(int grabar, StreamGrabacion* s) {
    for (auto& g : grupos) {
        int32_t n = int32_t(g.size());
        s->SerializaInt32(grabar, n);
        if (s->HayError()) return 1;
        if (!grabar) {
            // The count is checked before the list is sized by it. The product is taken in 64
            // bits, so a count of 0x40000000 gives 4294967296 instead of wrapping to 0 and
            // passing.
            if (n < 0 || n * kBytesReferenciaMinimos > s->GetRestante()) {
                s->MarcaError("interface part: bad selection group count");
                return 1;
            }
            g.assign(size_t(n), nullptr);
        }
        for (Bicho*& b : g)
            if (SerializaRefBicho(grabar, b, s)) return 1;
    }
    // These pointers belong to the lists just replaced.
    if (!grabar) std::fill(std::begin(actuales), std::end(actuales), nullptr);
    return 0;
}
