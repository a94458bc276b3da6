// The world's traces.
#include "Juego/ObjetosMundo/ListaRastros.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Efectos/Rastro.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/MundoGrabacionComun.h"
#include "utils/TextoSinCaso.h"

#include <cstring>
#include <memory>

using namespace grabacion_mundo;

namespace {

// A trace as it lies: active byte, three padding bytes, name, life, two words, position.
constexpr int32_t kBytesRastro = 60;

} // namespace

int ListaRastros::Init() {
    Release();
    activo = 1;
    return 0;
}

void ListaRastros::Borra(ListaEnlazada<Rastro*>& l) {
    Rastro* r = nullptr;
    while (l.PopPrimero(&r)) delete r;
}

void ListaRastros::Release() {
    Borra(lista);
    Borra(espera);
}

Rastro* ListaRastros::Add(Bicho* dueno, const float (&pos)[3], PoligonoSuelo* poligono, int32_t valor1, int32_t valor2,
                          int32_t vida) {
    auto r = std::make_unique<Rastro>();
    r->Init(dueno, pos, poligono, valor1, valor2, vida);
    // During the walk in Update a new trace goes to espera, so a Tick that adds traces does not
    // change the list being walked. If the list refuses the trace, r frees it on return.
    if (!(recorriendo ? espera : lista).Add(r.get())) return nullptr;
    return r.release();
}

Rastro* ListaRastros::Add(Bicho* dueno, int32_t vida) {
    if (!dueno) return nullptr;
    return Add(dueno, dueno->pos, dueno->poligono, dueno->tipoTraza, dueno->valorTraza, vida);
}

void ListaRastros::Update() {
    Rastro* r = nullptr;
    while (espera.PopPrimero(&r)) {
        // A trace with life 0 is deleted without reaching the main list, and so is one the list
        // refuses; an endless one, with life -1, passes the test.
        if (r->vida != 0 && lista.Add(r)) continue;
        delete r;
    }
    recorriendo = true;
    for (NodoLista* n = lista.GetPrimerNodo(); n;) {
        // Taken first, because the node may be removed below and could then no longer lead to the
        // next.
        NodoLista* siguiente = lista.GetSiguiente(n);
        Rastro* t = ListaEnlazada<Rastro*>::GetElemento(n);
        if (t->vida == 0) {
            lista.Remove(n);
            delete t;
        } else {
            // The test for 0 comes before the tick, so a trace whose life runs out in Tick stays
            // listed until the next Update.
            t->Tick();
        }
        n = siguiente;
    }
    recorriendo = false;
}

// When names repeat, the first in list order wins; a trace in espera is not found until Update
// moves it.
Rastro* ListaRastros::FindPorNombre(const char* nombre) const {
    if (!nombre) return nullptr;
    for (NodoLista* n = lista.GetPrimerNodo(); n; n = lista.GetSiguiente(n)) {
        Rastro* r = ListaEnlazada<Rastro*>::GetElemento(n);
        if (IgualTextoSinCaso(r->nombre, nombre)) return r;
    }
    return nullptr;
}

int ListaRastros::SerializaLista(int grabar, ListaEnlazada<Rastro*>& l, StreamGrabacion* s) {
    int32_t n = l.GetNumElementos();
    // A trace takes its 60 fixed bytes and at least 12 more for the polygon and owner references,
    // so 72 is the least per element.
    if (!Cuenta(grabar, s, n, kBytesRastro + 12)) return 1;
    NodoLista* nodo = grabar ? l.GetPrimerNodo() : nullptr;
    for (int32_t i = 0; i < n; i++) {
        std::unique_ptr<Rastro> nuevo;
        Rastro* r = nullptr;
        if (grabar) {
            r = ListaEnlazada<Rastro*>::GetElemento(nodo);
            nodo = l.GetSiguiente(nodo);
        } else {
            nuevo = std::make_unique<Rastro>();
            r = nuevo.get();
        }
        uint8_t relleno[3] = {};
        s->SerializaUint8(grabar, r->activo);
        s->Serializa(grabar, relleno, 3);
        if (grabar) {
            // At most 31 characters go into a zeroed buffer, so what lies after the terminator in
            // memory does not reach the save: a name of 4 letters is written as those 4 and 28
            // zeros.
            char nombre[32] = {};
            std::memcpy(nombre, r->nombre, strnlen(r->nombre, sizeof nombre - 1));
            s->Serializa(grabar, nombre, sizeof nombre);
        } else {
            s->Serializa(grabar, r->nombre, sizeof r->nombre);
            // The bytes read may fill the array without a terminator, which FindPorNombre needs.
            r->nombre[sizeof r->nombre - 1] = 0;
        }
        s->SerializaInt32(grabar, r->vida);
        for (int32_t& v : r->valores) s->SerializaInt32(grabar, v);
        for (float& p : r->pos) s->SerializaFloat(grabar, p);
        if (SerializaRefSector(grabar, r->poligono, s) || SerializaRefSeguraBicho(grabar, r->bicho, s)) return 1;
        if (!grabar) {
            if (!l.Add(r)) return Falla(s, "the trace list refused a trace");
            // From here the list owns the trace; on any earlier return nuevo deletes it.
            nuevo.release();
        }
    }
    return s->HayError() ? 1 : 0;
}

int ListaRastros::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    if (!grabar) Release();
    s->SerializaUint8(grabar, activo);
    if (!s->HayError() &&
        (!activo || (SerializaLista(grabar, lista, s) == 0 && SerializaLista(grabar, espera, s) == 0)))
        return 0;
    // A load can fail after some traces have joined, so both lists are emptied; a failed save
    // leaves them as they are.
    if (!grabar) {
        Release();
        activo = 0;
    }
    return 1;
}
