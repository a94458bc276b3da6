// The per-scenario mask and noise tables.
#include "Juego/ObjetosMundo/TablaEscenarios.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/MundoGrabacionComun.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRuidos.h"

#include <algorithm>
#include <new>

using namespace grabacion_mundo;

namespace {

// Fills, queries and saves a table indexed by scenario that holds either kind masks or noise
// bytes, as its type decides. Init or a load must size the array first, because the update calls
// only write entries that already exist. The two static tests look a character's scenario up in
// the world's own tables through TablaMundo, and use a fixed rule when that table is absent or
// inactive. Scenarios out of range, including the -1 given for a missing polygon or sector, are
// ignored on writing and read as 0.
constexpr int32_t kMaxEscenariosTabla = 4096;

const TablaEscenarios* TablaMundo(TablaEscenarios::Tipo tipo) {
    const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    const TablaEscenarios* t = g ? (tipo == TablaEscenarios::MASCARAS ? g->mascaras.get() : g->ruidos.get()) : nullptr;
    return t && t->IsActiva() ? t : nullptr;
}

} // namespace

int32_t TablaEscenarios::EscenarioDe(const void* p) {
    const Sector* s = p ? static_cast<const PoligonoSuelo*>(p)->GetSector() : nullptr;
    return s ? s->GetIndice() : -1;
}

int TablaEscenarios::Init(int32_t n) {
    // Emptying first means that a refused count or a failed allocation leaves the table inactive
    // with no elements.
    Free();
    if (n < 0 || n > kMaxEscenariosTabla) return 1;
    try {
        if (tipo == MASCARAS)
            mascaras.assign(size_t(n) * 2, 0u);
        else
            ruidos.assign(size_t(n), uint8_t(0));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    numElementos = n;
    activa = 1;
    return 0;
}

int TablaEscenarios::InitMascaras(int32_t n) {
    tipo = MASCARAS;
    return Init(n);
}

int TablaEscenarios::InitRuidos(int32_t n) {
    tipo = RUIDOS;
    return Init(n);
}

void TablaEscenarios::Free() {
    mascaras.clear();
    ruidos.clear();
    numElementos = 0;
    activa = 0;
}

void TablaEscenarios::Update(const ListaEnlazada<Bicho*>& bichos) {
    std::fill(mascaras.begin(), mascaras.end(), 0u);
    const size_t n = mascaras.size() / 2;
    // The low 32 bits go to the even word and the high 32 to the odd one: for scenario 3, bit 33
    // of m sets bit 1 of word 7.
    auto Marca = [&](int32_t escenario, uint64_t m) {
        if (escenario < 0 || size_t(escenario) >= n) return;
        mascaras[size_t(escenario) * 2] |= uint32_t(m);
        mascaras[size_t(escenario) * 2 + 1] |= uint32_t(m >> 32);
    };
    for (NodoLista* nodo = bichos.GetPrimerNodo(); nodo; nodo = bichos.GetSiguiente(nodo)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
        const uint64_t m = GetMascaraTiposBicho(b);
        Marca(b->escenario, m);
        if (b->dummy && (b->dummy->flags & Dummy::FL_DUMMY_VISIBLE) && b->dummy->poligono)
            Marca(EscenarioDe(b->dummy->poligono), m);
    }
}

void TablaEscenarios::UpdateRuidos(const std::vector<Ruido*>& lista) {
    std::fill(ruidos.begin(), ruidos.end(), uint8_t(0));
    for (const Ruido* r : lista) {
        if (!r) continue;
        if (r->IsContinuo()) {
            // Stopping here matters: a later ordinary noise in the list would overwrite its
            // scenario's 2 with 1.
            std::fill(ruidos.begin(), ruidos.end(), uint8_t(2));
            return;
        }
        const int32_t i = EscenarioDe(r->poligono);
        if (i >= 0 && size_t(i) < ruidos.size()) ruidos[size_t(i)] = 1;
    }
}

uint32_t TablaEscenarios::GetMascara(int32_t escenario, int palabra) const {
    if (escenario < 0 || palabra < 0 || palabra > 1 || size_t(escenario) * 2 + size_t(palabra) >= mascaras.size())
        return 0;
    return mascaras[size_t(escenario) * 2 + size_t(palabra)];
}

uint8_t TablaEscenarios::GetRuido(int32_t escenario) const {
    return escenario >= 0 && size_t(escenario) < ruidos.size() ? ruidos[size_t(escenario)] : 0;
}

bool TablaEscenarios::TestMascaraBicho(const Bicho* b) {
    if (!b || !b->vista || !b->vista->IsActiva()) return false;
    const TablaEscenarios* t = TablaMundo(MASCARAS);
    if (!t) return b->vista->mascara != 0;
    int32_t escenario = b->escenario;
    if (b->dummy && (b->dummy->flags & Dummy::FL_DUMMY_ACTIVO)) escenario = EscenarioDe(b->dummy->poligono);
    const uint64_t m = b->vista->mascara;
    return ((t->GetMascara(escenario, 0) & uint32_t(m)) | (t->GetMascara(escenario, 1) & uint32_t(m >> 32))) != 0;
}

uint8_t TablaEscenarios::TestEscenarioBicho(const Bicho* b, const Bicho** oyente) {
    // The listener is written out before the hearing checks, so the caller gets it, possibly null,
    // even when the result is 0.
    const Bicho* o = b ? (b->poligono ? b : b->dentroDe) : nullptr;
    if (oyente) *oyente = o;
    if (!o || !o->poligono || !o->oido || !o->oido->IsActivo()) return 0;
    const TablaEscenarios* t = TablaMundo(RUIDOS);
    return t ? t->GetRuido(EscenarioDe(o->poligono)) : 1;
}

// The type is not part of the stream, so a load reads elements of the width that the table's
// current type gives.
int TablaEscenarios::Serializa(int grabar, StreamGrabacion* s) {
    const Tipo t = tipo;
    const size_t ancho = t == MASCARAS ? 8 : 1;
    uint8_t a = activa;
    s->SerializaUint8(grabar, a);
    if (s->HayError()) return 1;
    if (!grabar) Free();
    if (!a) return 0;
    int32_t n = numElementos;
    if (!Cuenta(grabar, s, n, 0, kMaxEscenariosTabla)) return 1;
    const bool hay = t == MASCARAS ? !mascaras.empty() : !ruidos.empty();
    // With no array in the stream, as for a table of zero scenarios, a load restores just the
    // count and the active state, and lookups then return 0.
    if (!Presencia(grabar, hay, s)) {
        if (s->HayError()) return 1;
        if (!grabar) {
            numElementos = n;
            activa = 1;
        }
        return 0;
    }
    if (!grabar) {
        // Tested before allocating: 4096 mask scenarios need 4096 * 8 = 32768 bytes still left in
        // the stream.
        if (int64_t(n) * int64_t(ancho) > s->GetRestante()) return Falla(s, "saved scenario table too long");
        if (Init(n)) return Falla(s, "no memory for a scenario table");
        // Init has just switched the table on; it stays off until all its elements have been read
        // without error.
        activa = 0;
    }
    if (t == MASCARAS)
        for (uint32_t& m : mascaras) s->SerializaUint32(grabar, m);
    else
        for (uint8_t& r : ruidos) s->SerializaUint8(grabar, r);
    if (s->HayError()) {
        if (!grabar) Free();
        return 1;
    }
    if (!grabar) activa = 1;
    return 0;
}
