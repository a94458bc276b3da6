// The world's door registers.
#include "Juego/ObjetosMundo/ListasMundo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/MundoGrabacionComun.h"

#include <algorithm>
#include <cstring>

using namespace grabacion_mundo;

namespace {

// The two edges a ladder (or a door) closes: the ladder record's edge pair; false when the entity
// is neither.
bool AristasPuerta(Bicho* puerta, AristaPoligono*& a, AristaPoligono*& b) {
    // Cleared before anything else, so callers that ignore the result, such as Release and
    // AbrePuerta, see null edges for an entity of another kind.
    a = b = nullptr;
    Compor* c = puerta ? puerta->GetComportamiento() : nullptr;
    if (auto* e = dynamic_cast<ComporEscala*>(c)) {
        a = e->registro.aristaAbajo;
        b = e->registro.aristaArriba;
        return true;
    }
    if (auto* p = dynamic_cast<ComporPuerta*>(c)) {
        a = p->aristas[0];
        b = p->aristas[1];
        return true;
    }
    return false;
}

// Edges that are not each other's twin are opened one by one.
bool AristasSeparadas(const AristaPoligono* a, const AristaPoligono* b) { return a && b && a->gemela != b; }

// A missing edge counts as not closed, so callers need no null test of their own.
bool Cerrada(const AristaPoligono* a) { return a && (a->flags & AristaPoligono::kPuertaCerrada); }

int32_t IndiceSector(const PoligonoSuelo* p) { return p && p->GetSector() ? p->GetSector()->GetIndice() : -1; }

// Compares indices, not pointers. Polygon indices are told apart by sector: polygon 5 of sector 2
// is not polygon 5 of sector 3. A null polygon matches nothing, not even another null.
bool MismoPoligono(const PoligonoSuelo* a, const PoligonoSuelo* b) {
    return a && b && a->GetIndice() == b->GetIndice() && IndiceSector(a) == IndiceSector(b);
}

// A missing token is treated as an empty one, so two characters without a token count as the same.
bool MismoToken(const Bicho* a, const Bicho* b) {
    const char* x = a->GetNombreToken();
    const char* y = b->GetNombreToken();
    return std::strcmp(x ? x : "", y ? y : "") == 0;
}

// The active byte and, when set, the count and one character reference per element.
int SerializaListaBichos(int grabar, uint8_t& activo, ListaEnlazada<Bicho*>& lista, StreamGrabacion* s) {
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) return 1;
    if (!activo) return 0;
    int32_t n = lista.GetNumElementos();
    // A character reference takes at least 4 bytes, the least that each counted element must
    // occupy.
    if (!Cuenta(grabar, s, n, 4)) return 1;
    if (grabar) {
        for (NodoLista* nodo = lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
            if (SerializaRefBicho(grabar, b, s)) return 1;
        }
        return s->HayError() ? 1 : 0;
    }
    lista.Vacia();
    for (int32_t i = 0; i < n; i++) {
        Bicho* b = nullptr;
        if (SerializaRefBicho(grabar, b, s)) return 1;
        // A reference that resolves to nothing fails the whole load, so a loaded list holds no
        // null and its users can follow the pointers.
        if (!b) return Falla(s, "saved world list names an unknown character");
        if (!lista.Add(b)) return Falla(s, "a world list refused a character");
    }
    return 0;
}

} // namespace

// ---- ListaMundoC

int ListaMundoC::Init() {
    lista.Vacia();
    pendientes.clear();
    activo = 1;
    return 0;
}

// Unlike Init, which just drops the entries, this opens the edges that the registered doors still
// hold. Waiting doors are merged first, because the loop walks only the main list.
void ListaMundoC::Release() {
    Incorpora();
    for (NodoLista* nodo = lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
        AristaPoligono *a = nullptr, *e = nullptr;
        AristasPuerta(b, a, e);
        // Opens an edge only while its puerta still names this entity, so an edge held by another
        // door, or already let go, is left alone.
        for (AristaPoligono* x : {a, e})
            if (x && x->puerta == b) x->AbrePuerta();
    }
    lista.Vacia();
    pendientes.clear();
}

void ListaMundoC::Incorpora() {
    // While the list is locked by a walk the waiting doors stay where they are; the next call made
    // after the walk moves them.
    if (lista.GetBloqueos()) return;
    for (Bicho* b : pendientes)
        if (!lista.Contiene(b)) lista.Add(b);
    pendientes.clear();
}

bool ListaMundoC::Contiene(Bicho* puerta) const {
    return lista.Contiene(puerta) || std::find(pendientes.begin(), pendientes.end(), puerta) != pendientes.end();
}

bool ListaMundoC::CierraPuerta(Bicho* puerta) {
    AristaPoligono *a = nullptr, *b = nullptr;
    // Needs a first edge, and neither edge may be closed already. A missing second edge is
    // accepted, since Cerrada gives false for null.
    if (!AristasPuerta(puerta, a, b) || !a || Cerrada(a) || Cerrada(b)) return false;
    Incorpora();
    // While the list is walked the ladder waits beside it, so that opening still finds it.
    if (!Contiene(puerta) && !lista.Add(puerta)) pendientes.push_back(puerta);
    return a->CierraPuerta(puerta);
}

// The result says whether the edges were opened, not whether the door was registered: a door found
// with its edges not both closed still leaves the register, and false is returned.
bool ListaMundoC::AbrePuerta(Bicho* puerta) {
    Incorpora();
    NodoLista* nodo = puerta ? lista.Find(puerta) : nullptr;
    auto pendiente = std::find(pendientes.begin(), pendientes.end(), puerta);
    // Past this line, a null nodo means that pendiente is valid, which the removal at the end
    // relies on.
    if (!nodo && (!puerta || pendiente == pendientes.end())) return false;
    AristaPoligono *a = nullptr, *b = nullptr;
    AristasPuerta(puerta, a, b);
    bool abierta = false;
    if (Cerrada(a) && Cerrada(b)) {
        if (AristasSeparadas(a, b)) {
            // Both results are stored before they are combined, because joining the two calls
            // directly with && would skip the second edge when the first fails to open. Twin edges
            // take a single call instead.
            const bool primera = a->AbrePuerta();
            const bool segunda = b->AbrePuerta();
            abierta = primera && segunda;
        } else {
            abierta = a->AbrePuerta();
        }
        // Sent whenever both edges were found closed, even if opening them then failed.
        GetAvisosCaminos().AvisaPuertaTodos(puerta);
    }
    if (nodo)
        lista.Remove(nodo);
    else
        pendientes.erase(pendiente);
    return abierta;
}

int ListaMundoC::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    // Only the main list is written, so waiting doors must join it before a save.
    Incorpora();
    if (!grabar) lista.Vacia(), pendientes.clear();
    if (SerializaListaBichos(grabar, activo, lista, s) == 0) {
        // The restored doors close their edges again.
        for (NodoLista* nodo = grabar ? nullptr : lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
            AristaPoligono *a = nullptr, *e = nullptr;
            // An edge that already has a door is not closed again, so of two restored doors
            // sharing a first edge, the one earlier in the list takes it.
            if (AristasPuerta(b, a, e) && a && !a->puerta) a->CierraPuerta(b);
        }
        return 0;
    }
    if (!grabar) {
        lista.Vacia();
        activo = 0;
    }
    return 1;
}

// ---- ListaMundoA

int ListaMundoA::Init() {
    Release();
    activo = 1;
    return 0;
}

// The polygon's back link is cleared only if it still names this door, so a link that now belongs
// to another door survives.
void ListaMundoA::Release() {
    for (NodoLista* nodo = lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
        if (b && b->poligono && b->poligono->puertaRegistrada == b) b->poligono->puertaRegistrada = nullptr;
    }
    lista.Vacia();
}

// A floor polygon holds at most one registered door, and puertaRegistrada records which. The link
// is set only after the list has accepted the door, so a refusal leaves the polygon untouched.
bool ListaMundoA::AddPuerta(Bicho* puerta) {
    if (!puerta || !puerta->poligono || puerta->poligono->puertaRegistrada || lista.GetBloqueos()) return false;
    if (!lista.Add(puerta)) return false;
    puerta->poligono->puertaRegistrada = puerta;
    return true;
}

bool ListaMundoA::QuitaPuerta(Bicho* puerta) {
    // The door must still stand on the polygon that names it; if its poligono has changed since
    // AddPuerta, the removal is refused.
    if (!puerta || !puerta->poligono || puerta->poligono->puertaRegistrada != puerta) return false;
    NodoLista* nodo = lista.Find(puerta);
    if (!nodo) return false;
    // The notice goes out while the polygon still names the door and the list still holds it.
    PathTool::AvisaCambioTodos(puerta);
    puerta->poligono->puertaRegistrada = nullptr;
    return lista.Remove(nodo);
}

// The save holds only character references, so after a load the link from each polygon to its door
// is rebuilt here.
void ListaMundoA::Reenlaza() {
    for (NodoLista* nodo = lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
        if (b && b->poligono) b->poligono->puertaRegistrada = b;
    }
}

int ListaMundoA::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    // The world's load let go of the doors before they went.
    if (!grabar) lista.Vacia();
    if (SerializaListaBichos(grabar, activo, lista, s) == 0) {
        if (!grabar) Reenlaza();
        return 0;
    }
    // Reenlaza runs only after a complete read, so a failed load has set no polygon links and just
    // the list has to be emptied.
    if (!grabar) {
        lista.Vacia();
        activo = 0;
    }
    return 1;
}

// ---- ListaMundoB

int ListaMundoB::Init() {
    Release();
    activo = 1;
    return 0;
}

// The records are owned by the list and deleted one by one; the characters they name are not.
void ListaMundoB::Release() {
    Registro* r = nullptr;
    while (registros.PopPrimero(&r)) delete r;
}

ListaMundoB::Registro* ListaMundoB::FindRegistro(const PoligonoSuelo* poligono) const {
    for (NodoLista* nodo = registros.GetPrimerNodo(); nodo; nodo = registros.GetSiguiente(nodo)) {
        Registro* r = ListaEnlazada<Registro*>::GetElemento(nodo);
        if (MismoPoligono(r->poligono, poligono)) return r;
    }
    return nullptr;
}

// Keeps one record per polygon and, within it, one character per token: a second character with an
// equal token is refused even if it is a different object.
bool ListaMundoB::Add(PoligonoSuelo* poligono, Bicho* b) {
    if (!activo || !poligono || !b) return false;
    if (Registro* r = FindRegistro(poligono)) {
        for (NodoLista* nodo = r->bichos.GetPrimerNodo(); nodo; nodo = r->bichos.GetSiguiente(nodo))
            if (MismoToken(ListaEnlazada<Bicho*>::GetElemento(nodo), b)) return false;
        return r->bichos.Add(b);
    }
    // A locked register refuses only new records; a polygon that already has one could still take
    // a character above.
    if (registros.GetBloqueos()) return false;
    auto r = std::make_unique<Registro>();
    r->poligono = poligono;
    // If either list refuses, r still owns the record and frees it on return.
    if (!r->bichos.Add(b) || !registros.Add(r.get())) return false;
    r.release();
    return true;
}

bool ListaMundoB::Quita(PoligonoSuelo* poligono, Bicho* b) {
    Registro* r = b ? FindRegistro(poligono) : nullptr;
    if (!r) return false;
    // Matches by token, so the entry removed may be another object with the same token. The record
    // stays when its last character goes, and Find then gives an empty list, not null.
    for (NodoLista* nodo = r->bichos.GetPrimerNodo(); nodo; nodo = r->bichos.GetSiguiente(nodo))
        if (MismoToken(ListaEnlazada<Bicho*>::GetElemento(nodo), b)) return r->bichos.Remove(nodo);
    return false;
}

ListaEnlazada<Bicho*>* ListaMundoB::Find(const PoligonoSuelo* poligono) {
    Registro* r = FindRegistro(poligono);
    return r ? &r->bichos : nullptr;
}

int ListaMundoB::SerializaEntrada(int grabar, Registro& r, StreamGrabacion* s) {
    if (SerializaRefSector(grabar, r.poligono, s)) return 1;
    int32_t n = r.bichos.GetNumElementos();
    if (!Cuenta(grabar, s, n, 4)) return 1;
    if (grabar) {
        for (NodoLista* nodo = r.bichos.GetPrimerNodo(); nodo; nodo = r.bichos.GetSiguiente(nodo)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
            if (SerializaRefBicho(grabar, b, s)) return 1;
        }
        return s->HayError() ? 1 : 0;
    }
    // Checked only on load: FindRegistro never matches a null polygon, so such a record could not
    // be reached.
    if (!r.poligono) return Falla(s, "saved polygon register without its polygon");
    for (int32_t i = 0; i < n; i++) {
        Bicho* b = nullptr;
        if (SerializaRefBicho(grabar, b, s)) return 1;
        if (!b) return Falla(s, "saved polygon register names an unknown character");
        if (!r.bichos.Add(b)) return Falla(s, "the polygon register refused a character");
    }
    return 0;
}

int ListaMundoB::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    auto cuerpo = [&]() -> int {
        s->SerializaUint8(grabar, activo);
        if (s->HayError()) return 1;
        if (!activo) return 0;
        int32_t n = registros.GetNumElementos();
        if (!Cuenta(grabar, s, n, 12)) return 1;
        if (grabar) {
            for (NodoLista* nodo = registros.GetPrimerNodo(); nodo; nodo = registros.GetSiguiente(nodo))
                if (SerializaEntrada(grabar, *ListaEnlazada<Registro*>::GetElemento(nodo), s)) return 1;
            return s->HayError() ? 1 : 0;
        }
        for (int32_t i = 0; i < n; i++) {
            auto r = std::make_unique<Registro>();
            if (SerializaEntrada(grabar, *r, s)) return 1;
            // Each record joins only once it has been read whole; one that fails midway is freed
            // by its unique_ptr, and those already added are left to the Release passed to
            // SerializaOVacia.
            if (!registros.Add(r.get())) return Falla(s, "the polygon register refused a record");
            r.release();
        }
        return 0;
    };
    return SerializaOVacia(
        grabar, activo, [&] { Release(); }, cuerpo);
}
