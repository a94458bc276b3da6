// The mission's named creature sets.
#include "Juego/Mision/ListasBichos.h"

#include "Juego/Mision/GrabacionMision.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

using namespace grabacion_mision;

namespace {
// Reads the mission's creature sets into a list, hands them out by index or exact name, and passes
// start, resolve and death calls on to them. A set's index is its element's position in the node,
// so an element that cannot be used keeps its slot, with an empty name. That empty name is what
// the lookups and most of the forwarding loops skip. Lookups also need cargado, which Load and
// Serializa set and Libera clears.
constexpr int32_t kMaxConjuntos = 65536;
} // namespace

// A null node gives no sets but still sets cargado, so lookups run and find nothing.
int ListasBichos::Load(const NodoMsb* nodo) {
    Libera();
    const int32_t n = nodo ? nodo->GetNumElementos() : 0;
    // The slots are made before reading, so skipping an element does not shift later indices.
    conjuntos.assign(size_t(n > 0 ? n : 0), ConjuntoBichos{});
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        if (!e) continue;
        ConjuntoBichos& c = conjuntos[size_t(i)];
        char nombre[200];
        e->GetCadenaTag("NOMBRE", nombre, sizeof nombre, "");
        if (!nombre[0]) continue;
        c.nombre = nombre;
        if (const NodoMsb* bichos = e->FindTag("BICHOS")) {
            c.Load(bichos);
        } else if (const NodoMsb* especial = e->FindTag("ESPECIAL")) {
            char texto[31];
            especial->CopyCadena(texto, sizeof texto);
            if (IgualTextoSinCaso(texto, "TODOS_LOS_ALEMANES")) {
                c.Vacia();
                c.AddTodosLosAlemanes();
            } else {
                // Replacing the whole set also drops the name just stored, which makes the slot
                // unusable.
                c = ConjuntoBichos{};
            }
        } else {
            c = ConjuntoBichos{};
        }
    }
    cargado = 1;
    return 0;
}

void ListasBichos::Libera() {
    conjuntos.clear();
    cargado = 0;
}

ConjuntoBichos* ListasBichos::GetConjunto(int32_t indice) {
    if (!cargado || indice < 0 || size_t(indice) >= conjuntos.size()) return nullptr;
    ConjuntoBichos& c = conjuntos[size_t(indice)];
    return c.nombre.empty() ? nullptr : &c;
}

// An empty name gives -1, as unnamed slots are passed over.
int32_t ListasBichos::FindIndice(const char* nombre) const {
    if (!cargado || !nombre) return -1;
    for (size_t i = 0; i < conjuntos.size(); i++)
        if (!conjuntos[i].nombre.empty() && conjuntos[i].nombre == nombre) return int32_t(i);
    return -1;
}

void ListasBichos::Start() {
    for (ConjuntoBichos& c : conjuntos)
        if (!c.nombre.empty()) c.Start();
}

void ListasBichos::Resolve() {
    for (ConjuntoBichos& c : conjuntos)
        if (!c.nombre.empty()) c.Resolve();
}

void ListasBichos::OnBichoMuerto(const Bicho* b) {
    for (ConjuntoBichos& c : conjuntos)
        if (!c.nombre.empty()) c.OnBichoMuerto(b);
}

// Unnamed slots are told too, unlike in the loops above.
void ListasBichos::OlvidaBicho(const Bicho* b) {
    for (ConjuntoBichos& c : conjuntos) c.OlvidaBicho(b);
}

int ListasBichos::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    Relleno(grabar, 3, s);
    uint32_t n = uint32_t(conjuntos.size());
    // Each set holds at least its two 8-byte words, a count and a presence word.
    if (!Cuenta(grabar, s, n, 24, kMaxConjuntos)) return 1;
    const bool hay = Presencia(grabar, !conjuntos.empty(), s);
    if (s->HayError()) return 1;
    // The old sets go only once the count and presence word have been read without error.
    if (!grabar) conjuntos.assign(hay ? n : 0, ConjuntoBichos{});
    for (ConjuntoBichos& c : conjuntos)
        if (c.Serializa(grabar, s)) return 1;
    return s->HayError() ? 1 : 0;
}
