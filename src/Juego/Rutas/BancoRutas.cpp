// The routes of one patrolling owner and its cursors.
#include "Juego/Rutas/BancoRutas.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstring>

// Keeps one owner's routes in a single array and moves the cursors that point into it. Load or
// SerializaRutas fills the array and picks the default route; the Find methods then put a cursor
// on a route's start, and AvanzaCursor and InvierteCursor move it from there. The rutaFijada flag,
// raised by SetCursor and dropped by GetCursorDefecto, decides where SerializaCursor looks up a
// saved name, so the bank must be loaded before its cursors.
void BancoRutas::Init() {
    Libera();
    rutaFijada = 0;
}

// Cursors hold plain pointers into this array and are not cleared here, so their owner must reset
// them before using them again. The default route points into it too and goes with it.
void BancoRutas::Libera() {
    rutas.reset();
    numRutas = 0;
    rutaDefecto = nullptr;
}

void BancoRutas::Vacia() {
    if (!inicializado) return;
    Libera();
    inicializado = 0;
}

void BancoRutas::PonAlInicio(Ruta* ruta, EstadoRuta& cursor) {
    cursor = EstadoRuta{};
    cursor.ruta = ruta;
}

int BancoRutas::Load(const NodoMsb* nodo, EstadoRuta& cursor) {
    Libera();
    inicializado = 0;
    rutaFijada = 0;
    PonAlInicio(nullptr, cursor);
    if (!nodo) {
        inicializado = 1;
        return 1;
    }
    char defecto[32] = {};
    nodo->GetCadenaTag("RUTA_POR_DEFECTO", defecto, sizeof defecto, "");
    const NodoMsb* lista = nodo->FindTag("RUTAS");
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    // Unlike a missing node, an empty or absent list leaves inicializado at 0, so SerializaRutas
    // then saves a single byte for this bank.
    if (n <= 0) return 1;
    rutas = std::make_unique<Ruta[]>(size_t(n));
    numRutas = n;
    for (int32_t i = 0; i < n; i++) {
        Ruta& r = rutas[size_t(i)];
        // One route that fails drops the whole bank, including a default already chosen among the
        // earlier ones.
        if (r.Load(lista->GetElemento(i))) {
            Libera();
            return 1;
        }
        // The first match is kept; when none matches, the first route of the list becomes the
        // default.
        if (!rutaDefecto && IgualTextoSinCaso(r.nombre, defecto)) rutaDefecto = &r;
    }
    if (!rutaDefecto) rutaDefecto = &rutas[0];
    PonAlInicio(rutaDefecto, cursor);
    inicializado = 1;
    return 0;
}

int BancoRutas::FindRuta(const char* nombre, EstadoRuta& cursor) {
    for (int32_t i = 0; nombre && i < numRutas; i++) {
        Ruta* r = &rutas[size_t(i)];
        if (std::strcmp(r->nombre, nombre) != 0) continue;
        // Asking again for the route being followed keeps its step and direction, so a repeated
        // call does not restart the patrol.
        if (cursor.ruta != r) PonAlInicio(r, cursor);
        return 0;
    }
    return 1;
}

int BancoRutas::SigueRutaAlFinal(EstadoRuta& cursor) {
    if (!cursor.ruta) return 1;
    char siguiente[32];
    std::memcpy(siguiente, cursor.ruta->rutaAlFinal, sizeof siguiente);
    // A route that names itself is found and gives 0, but FindRuta leaves the cursor where it
    // stands.
    return FindRuta(siguiente, cursor);
}

int BancoRutas::FindRutaPorCodigo(int32_t codigo, EstadoRuta& cursor) {
    for (int32_t i = 0; i < numRutas; i++) {
        Ruta* r = &rutas[size_t(i)];
        // A route whose name is not flagged as a code is skipped even if its codigoNombre happens
        // to be equal.
        if (!r->nombreEsCodigo || r->codigoNombre != codigo) continue;
        if (cursor.ruta != r) PonAlInicio(r, cursor);
        return 0;
    }
    return 1;
}

int BancoRutas::FindRutaDe(const Bicho* b, EstadoRuta& cursor) {
    const char* nombre = b ? b->GetNombreToken() : nullptr;
    if (!nombre || !nombre[0]) return 1;
    for (int32_t i = 0; i < numRutas; i++) {
        Ruta* r = &rutas[size_t(i)];
        if (!IgualTextoSinCaso(r->nombre, nombre)) continue;
        if (cursor.ruta != r) PonAlInicio(r, cursor);
        return 0;
    }
    return 1;
}

void BancoRutas::SetCursor(Ruta* ruta, EstadoRuta& cursor) {
    PonAlInicio(ruta, cursor);
    // The flag belongs to the bank, not to the cursor: it governs how every cursor loaded through
    // this bank is resolved.
    rutaFijada = 1;
}

void BancoRutas::GetCursorDefecto(EstadoRuta& cursor) {
    PonAlInicio(rutaDefecto, cursor);
    rutaFijada = 0;
}

int BancoRutas::AvanzaCursor(EstadoRuta& cursor) const {
    return cursor.ruta ? cursor.ruta->AvanzaCursor(cursor) : AVANCE_PARADO;
}

void BancoRutas::InvierteCursor(EstadoRuta& cursor) const {
    const int64_t d = cursor.sentido;
    cursor.sentido = int32_t(-d);
    const int64_t ultimo = cursor.ruta ? int64_t(cursor.ruta->numPasos) - 1 : 0;
    // At step 3 of 5 with direction +1, the direction becomes -1 and the step 2. A cursor at the
    // start (-1, +1) would reach -2 and is held at 0, as is one without a route or with no steps.
    // The 64-bit sums keep extreme saved values from overflowing.
    cursor.paso = int32_t(std::max<int64_t>(0, std::min<int64_t>(ultimo, int64_t(cursor.paso) - d)));
}

Ruta* BancoRutas::FindUltimaSinCaso(const char* nombre) const {
    // An empty name is how a save says "no route", so it must not match a route without a name.
    if (!nombre[0]) return nullptr;
    for (int32_t i = numRutas - 1; i >= 0; i--)
        if (IgualTextoSinCaso(rutas[size_t(i)].nombre, nombre)) return &rutas[size_t(i)];
    return nullptr;
}

int BancoRutas::Serializa(int grabar, StreamGrabacion* s) {
    char nombre[32] = {};
    if (grabar && rutaDefecto) std::memcpy(nombre, rutaDefecto->nombre, sizeof nombre);
    if (SerializaNombreFijo(grabar, nombre, s)) return 1;
    if (!grabar) rutaDefecto = FindUltimaSinCaso(nombre);
    return 0;
}

int BancoRutas::SerializaRutas(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Libera();
    // A failed save changes nothing in the bank. A failed load keeps the stream's first error, if
    // it has one, and empties the bank so that no half-read route remains.
    auto falla = [&](const char* motivo) {
        if (!grabar) {
            if (!s->HayError()) s->MarcaError(motivo);
            Libera();
            inicializado = rutaFijada = 0;
        }
        return 1;
    };
    s->SerializaUint8(grabar, inicializado);
    if (s->HayError()) return falla("saved route bank does not load");
    // A bank never read saves its loaded byte alone.
    if (!inicializado) {
        if (!grabar) rutaFijada = 0;
        return 0;
    }
    // Any nonzero byte read counts as 1.
    if (!grabar) inicializado = 1;
    int32_t n = numRutas;
    // A route's block is at least its valid byte.
    if (!SerializaCuenta(grabar, s, n, 1, kMaxRutas)) return falla("saved route count does not fit");
    uint32_t presente = rutas ? 1u : 0u;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return falla("saved route bank does not load");
    if (!grabar) {
        // The array is there only when announced; a count without it keeps no routes.
        if (presente && n > 0) {
            rutas = std::make_unique<Ruta[]>(size_t(n));
            numRutas = n;
        }
    }
    if (presente)
        for (int32_t i = 0; i < numRutas; i++)
            if (rutas[size_t(i)].Serializa(grabar, s)) return falla("saved route does not load");
    s->SerializaUint8(grabar, rutaFijada);
    if (!grabar) rutaFijada = rutaFijada ? 1 : 0;
    // The default route is saved by name and searched for in the array, so it has to come after
    // the routes.
    if (Serializa(grabar, s)) return falla("saved default route does not load");
    return 0;
}

int BancoRutas::SerializaCursor(int grabar, StreamGrabacion* s, EstadoRuta& cursor) {
    char nombre[32] = {};
    if (grabar && cursor.ruta) std::memcpy(nombre, cursor.ruta->nombre, sizeof nombre);
    if (SerializaNombreFijo(grabar, nombre, s)) return 1;
    if (grabar) return 0;
    // Only the route pointer is restored: step and direction are left as they were. A route set
    // from outside becomes null when there is no world, no mission or no name.
    if (rutaFijada)
        cursor.ruta = g_Mundo && g_Mundo->mision && nombre[0] ? g_Mundo->mision->rutas.FindRuta(nombre) : nullptr;
    else
        cursor.ruta = FindUltimaSinCaso(nombre);
    return 0;
}
