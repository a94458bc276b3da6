// A named set of creatures of the mission.
#include "Juego/Mision/ConjuntoBichos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

using namespace grabacion_mision;

namespace {

// Passed to Cuenta in Serializa as the upper bound for the member count, next to 32, the size of
// one saved name.
constexpr int32_t kMaxMiembros = 65536;

// Keeps the name beside the pointer because Serializa saves only names and Resolve binds by them
// again. A name longer than the buffer is cut by snprintf.
RefNombreBicho Referencia(Bicho* b) {
    RefNombreBicho r;
    r.bicho = b;
    if (b && b->GetNombreToken()) std::snprintf(r.nombre, sizeof r.nombre, "%s", b->GetNombreToken());
    return r;
}

// Any one of the three links is enough. The null test on the carrier matters: without it, a
// creature with an empty link would count as carried by null. The creature itself is dereferenced
// unchecked, so callers skip absent members first.
bool EsPortador(const Bicho* portador, const Bicho* b) {
    return portador && (b->dentroDe == portador || b->contenedor == portador || b->portador == portador);
}

} // namespace

// The mask covers two bits and either one is enough: flags 0x20 give true, and so do flags 0x01.
bool ConjuntoBichos::IsFueraDeCombate(const Bicho* b) { return (b->flagsEstado & kFueraDeCombate) != 0; }

bool ConjuntoBichos::IsIncapacitado(const Bicho* b) {
    return (b->flagsEstado & kIncapacitado) || (b->flagsEstado & kAmordazado);
}

// A missing element still adds a member, with an empty name, so GetNumMiembros equals the length
// of the list. The pointers stay null until Start or Resolve runs. The name of the set is not
// touched.
int ConjuntoBichos::Load(const NodoMsb* bichos) {
    Vacia();
    const int32_t n = bichos ? bichos->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        RefNombreBicho r;
        if (const NodoMsb* e = bichos->GetElemento(i)) e->CopyCadena(r.nombre, sizeof r.nombre);
        miembros.push_back(r);
    }
    // Counts listed names, not creatures found, so names that later match nothing are included.
    vivosNotificados = n > 0 ? n : 0;
    cargado = 1;
    return 0;
}

// The flag has to be set before the pending call: while it is 0, AddTodosLosAlemanes only
// postpones itself, and the request would then be cleared with nobody added. Resolve comes last
// and so also passes over the members just added.
void ConjuntoBichos::Start() {
    resuelto = 1;
    if (pendienteTodos == 1) {
        AddTodosLosAlemanes();
        pendienteTodos = 0;
    }
    Resolve();
}

// Clears each pointer before the lookup, so a binding from an earlier world is not carried over.
void ConjuntoBichos::Resolve() {
    for (RefNombreBicho& m : miembros) {
        m.bicho = nullptr;
        m.Resolve();
    }
}

// Duplicates are not filtered: a creature added twice is two members and counts twice in
// CuentaVivos.
void ConjuntoBichos::Add(Bicho* b) {
    miembros.push_back(Referencia(b));
    vivosNotificados++;
}

void ConjuntoBichos::AddConjunto(const ConjuntoBichos& otro) {
    // Adding a set to itself would grow the vector while it is being iterated, which invalidates
    // the iterators.
    if (&otro == this) return;
    for (const RefNombreBicho& m : otro.miembros) Add(m.bicho);
}

// Before Start the request is only noted in pendienteTodos, and Start carries it out. Afterwards
// the creatures are added at once, judged by the side they are on at that moment.
void ConjuntoBichos::AddTodosLosAlemanes() {
    if (!resuelto) {
        pendienteTodos = 1;
        return;
    }
    if (!g_Mundo) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (b && (b->tipo == TPB_SOLDADO || b->tipo == TPB_PATRULLERO) && b->bando == BANDO_ALEMAN) Add(b);
    }
}

// The set keeps its name and counts as loaded, though empty. With resuelto back at 0, a later
// AddTodosLosAlemanes waits for Start again.
void ConjuntoBichos::Vacia() {
    miembros.clear();
    vivosNotificados = 0;
    resuelto = 0;
    pendienteTodos = 0;
    cargado = 1;
}

// With one member dead, one gagged and one unharmed, the result is 2, or 1 when sinIncapacitados
// is set.
uint32_t ConjuntoBichos::CuentaVivos(bool sinIncapacitados) const {
    uint32_t n = 0;
    for (const RefNombreBicho& m : miembros)
        if (m.bicho && !IsFueraDeCombate(m.bicho) && !(sinIncapacitados && IsIncapacitado(m.bicho))) n++;
    return n;
}

// Looks for a counterexample, so a set with no present members gives true. With soloVivos, a
// member out of action is excused for being outside. With null zones everyone is outside, and only
// such excused members keep the answer true.
bool ConjuntoBichos::TodosEnZona(const ListaZonasMapa* zonas, uint32_t zona, bool soloVivos) const {
    for (const RefNombreBicho& m : miembros) {
        if (!m.bicho) continue;
        const bool dentro = zonas && zonas->ContieneBicho(m.bicho, zona);
        if (!dentro && (!soloVivos || !IsFueraDeCombate(m.bicho))) return false;
    }
    return true;
}

// Needs one present member inside, so an empty set gives false. With soloVivos, that member must
// not be out of action.
bool ConjuntoBichos::AlgunoEnZona(const ListaZonasMapa* zonas, uint32_t zona, bool soloVivos) const {
    for (const RefNombreBicho& m : miembros)
        if (m.bicho && zonas && zonas->ContieneBicho(m.bicho, zona) && (!soloVivos || !IsFueraDeCombate(m.bicho)))
            return true;
    return false;
}

bool ConjuntoBichos::Contiene(const Bicho* b) const {
    for (const RefNombreBicho& m : miembros)
        if (b && m.bicho == b) return true;
    return false;
}

// Only the contenedor link counts here, unlike in ContieneAlgunPortador. The container must belong
// to the other set and be neither incapacitated, gagged nor out of action. With no present members
// the answer is true.
bool ConjuntoBichos::DentroDeConjunto(const ConjuntoBichos& otro) const {
    for (const RefNombreBicho& m : miembros) {
        if (!m.bicho) continue;
        const Bicho* c = m.bicho->contenedor;
        if (!c || !otro.Contiene(c) || IsIncapacitado(c) || IsFueraDeCombate(c)) return false;
    }
    return true;
}

bool ConjuntoBichos::ContieneAlgunPortador(const Bicho* b) const {
    if (!b) return false;
    for (const Bicho* p : {b->dentroDe, b->contenedor, b->portador})
        if (p && Contiene(p)) return true;
    return false;
}

bool ConjuntoBichos::ConjuntoDentro(const ConjuntoBichos& otro, bool todos) const {
    for (const RefNombreBicho& m : otro.miembros) {
        if (!m.bicho) continue;
        const bool pasa = ContieneAlgunPortador(m.bicho);
        if (todos && !pasa) return false;
        if (!todos && pasa) return true;
    }
    return todos;
}

bool ConjuntoBichos::TienenObjeto(uint32_t tipo, bool todos) const {
    for (const RefNombreBicho& m : miembros) {
        if (!m.bicho) continue;
        const bool tiene = m.bicho->HasContenidoTipo(tipo);
        if (todos && !tiene) return false;
        if (!todos && tiene) return true;
    }
    return todos;
}

bool ConjuntoBichos::DentroDe(const Bicho* b, bool todos) const {
    for (const RefNombreBicho& m : miembros) {
        if (!m.bicho) continue;
        const bool dentro = EsPortador(b, m.bicho);
        if (todos && !dentro) return false;
        if (!todos && dentro) return true;
    }
    return todos;
}

// Lowers the counter once, even if the creature is listed twice. It matches by pointer, so it must
// run before OlvidaBicho clears that pointer.
void ConjuntoBichos::OnBichoMuerto(const Bicho* b) {
    for (const RefNombreBicho& m : miembros)
        if (b && m.bicho == b) {
            vivosNotificados--;
            return;
        }
}

// Goes through the whole list so that duplicates are cleared too. The entry and its name remain,
// and GetNumMiembros does not change.
void ConjuntoBichos::OlvidaBicho(const Bicho* b) {
    for (RefNombreBicho& m : miembros)
        if (b && m.bicho == b) m.bicho = nullptr;
}

// The order and widths of these calls are the saved format, shared by writing and reading.
// Pointers are not saved, so after reading the members are absent until Resolve binds them.
int ConjuntoBichos::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    Relleno(grabar, 3, s);
    s->SerializaInt32(grabar, vivosNotificados);
    int32_t n = int32_t(miembros.size());
    if (!Cuenta(grabar, s, n, 32, kMaxMiembros)) return 1;
    if (!grabar) miembros.assign(size_t(n), RefNombreBicho{});
    for (RefNombreBicho& m : miembros) {
        // Starting from zeros makes the bytes after the name zero in the saved block. At most 31
        // characters are copied, which leaves room for the terminator.
        char nombreFijo[32] = {};
        std::memcpy(nombreFijo, m.nombre, strnlen(m.nombre, 31));
        s->Serializa(grabar, nombreFijo, 32);
        if (!grabar) {
            std::memcpy(m.nombre, nombreFijo, 31);
            m.nombre[31] = 0;
            m.bicho = nullptr;
        }
    }
    s->SerializaUint8(grabar, resuelto);
    Relleno(grabar, 3, s);
    s->SerializaInt32(grabar, pendienteTodos);
    bool hay = !nombre.empty();
    if (SerializaTexto(grabar, nombre, hay, s)) return 1;
    return s->HayError() ? 1 : 0;
}
