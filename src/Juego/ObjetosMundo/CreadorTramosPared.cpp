// The occupant wall-segment builder: collection of the changed occupants, the cylinder cuts, cuts
// to free pieces and the polygon contours.
#include "Juego/ObjetosMundo/CreadorTramosPared.h"
#include "Juego/ObjetosMundo/TramoPared.h"
#include "Juego/Volumenes/VolumenEspecial.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/VolColision.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

namespace {

// Edges shorter than this get no cuts: the circle test divides by the squared length.
constexpr float kLongitudMinima2 = 1e-6f;

// Exact, without tolerance: points one rounding step apart count as different and give a pair in
// the contours.
bool PuntosIguales(const float a[2], const float b[2]) { return a[0] == b[0] && a[1] == b[1]; }

// The occupant's address, character or object, serves as its identity when the cuts of one edge
// are compared.
const void* ClaveCorte(const Corte& c) {
    return c.ocupante.bicho ? static_cast<const void*>(c.ocupante.bicho) : static_cast<const void*>(c.ocupante.objeto);
}

// First sizes of the builder's buffers: a handful of cuts, pieces and pairs each, so that they
// seldom grow again once made.
constexpr size_t kCapacidadInicial = 8;

template <class T> void ReservaInicial(std::vector<T>& v) {
    if (v.capacity() < kCapacidadInicial) v.reserve(kCapacidadInicial);
}

// Occupant entries reserved over a map's polygons at load, shared out evenly: a small map's
// polygons get room for this many occupants each, a large one's at least the initial size.
constexpr size_t kOcupantesReservados = 16384;
constexpr size_t kMaxOcupantesPoligono = 64;

// Stable by t, in place: a pass sorts a handful of cuts per edge and allocates nothing.
void OrdenaCortes(std::vector<Corte>& cortes) {
    // Insertion sort; a cut already in place is passed over without being copied.
    for (size_t i = 1; i < cortes.size(); i++) {
        if (!(cortes[i].t < cortes[i - 1].t)) continue;
        Corte c = cortes[i];
        size_t j = i;
        // The strict comparison stops at an equal t, which keeps such cuts in the order they were
        // added.
        for (; j > 0 && c.t < cortes[j - 1].t; j--) cortes[j] = cortes[j - 1];
        cortes[j] = c;
    }
}

// The contours' pair buffers go to the spare list, the contours themselves are dropped.
void GuardaPares(OcupacionPoligono& o, std::vector<std::vector<std::array<float, 4>>>& libres) {
    for (ContornoOcupante& c : o.contornos)
        if (c.pares.capacity() > 0) {
            // Clearing keeps the capacity, and that is what the spare list is for:
            // ConstruyeContornos hands these buffers to new contours.
            c.pares.clear();
            libres.push_back(std::move(c.pares));
        }
    o.contornos.clear();
}

size_t HashArista(const AristaPoligono* e) {
    // The lowest address bits say little because of alignment, so they are dropped; the
    // multiplication spreads the rest, and the shift brings higher bits down to where the caller's
    // mask reads them.
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(e)) >> 4) * 0x9E3779B97F4A7C15ull >> 20);
}

} // namespace

void BorraOcupacion::operator()(OcupacionPoligono* o) const { delete o; }

// The work on one edge during a pass. Entries from numTrabajo on are left over from earlier passes
// and kept for their cut buffers. When cubierta is set the cuts are ignored and the edge gets no
// free piece.
struct CreadorTramosPared::Trabajo {
    AristaPoligono* arista = nullptr;
    bool cubierta = false;
    std::vector<Corte> cortes;
};

CreadorTramosPared::CreadorTramosPared() : trabajo(std::make_unique<std::vector<Trabajo>>()) {}

CreadorTramosPared::~CreadorTramosPared() {
    // The spare records are owned through plain pointers, so they are deleted by hand.
    for (OcupacionPoligono* o : ocupacionesLibres) delete o;
}

int CreadorTramosPared::Reset() {
    LiberaConstruidos();
    try {
        numTrabajo = 0;
        // Empties the edge index without touching it: an entry with an older stamp counts as free.
        selloIndice++;
        trabajo->reserve(200);
        construidos.clear();
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

void CreadorTramosPared::Release() {
    // Has to come before the spare records are deleted below, since it moves the polygons' records
    // into that list.
    LiberaConstruidos();
    trabajo->clear();
    trabajo->shrink_to_fit();
    numTrabajo = 0;
    indiceTrabajo = {};
    cambiados = {};
    recogidos = {};
    quedan = {};
    colaCilindro = {};
    hechas = {};
    paresLibres = {};
    for (OcupacionPoligono* o : ocupacionesLibres) delete o;
    ocupacionesLibres = {};
    construidos = {};
    tocados = {};
    movidos = {};
    bichosPendientes = {};
    listaBichos = {};
    objetosPendientes = {};
    estados.clear();
}

void CreadorTramosPared::ReservaOcupantes(const TablaSectores& tabla) {
    size_t poligonos = 0;
    for (int32_t i = 0; i < tabla.GetNumSectores(); i++) {
        const Sector* s = tabla.GetSector(i);
        poligonos += size_t(s->GetNumPoligonos1()) + size_t(s->GetNumPoligonos2());
    }
    // No polygons, nothing to reserve, and no division by zero below.
    if (poligonos == 0) return;
    // 100 polygons would give 163 each and are held to 64, 1000 get 16, and 10000 would give 1 and
    // are raised to 8.
    const size_t n = std::clamp(kOcupantesReservados / poligonos, kCapacidadInicial, kMaxOcupantesPoligono);
    try {
        for (int32_t i = 0; i < tabla.GetNumSectores(); i++) {
            const Sector* s = tabla.GetSector(i);
            for (int32_t k = 0; k < s->GetNumPoligonos1(); k++)
                if (PoligonoSuelo* p = s->GetPoligono(k)) p->ocupantes.reserve(n);
            for (int32_t k = 0; k < s->GetNumPoligonos2(); k++)
                if (PoligonoSuelo* p = s->GetPoligono2(k)) p->ocupantes.reserve(n);
        }
    } catch (const std::bad_alloc&) {
        // Lists without room grow in play, as they did.
    }
}

void CreadorTramosPared::LiberaPoligono(PoligonoSuelo* p) {
    p->ocupantes.clear();
    if (p->ocupacion) {
        try {
            // The slot is made before the record is released. If growing the list throws, the
            // polygon still owns the record and the handler deletes it; releasing first could lose
            // it.
            ocupacionesLibres.push_back(nullptr);
            ocupacionesLibres.back() = p->ocupacion.release();
        } catch (const std::bad_alloc&) {
            p->ocupacion.reset();
        }
    }
    // Without the flag Prepara treats the polygon as not built and gives it a record again.
    p->flags &= ~PoligonoSuelo::kConOcupantes;
}

// The polygons in the list must still exist, because each one is written to.
void CreadorTramosPared::LiberaConstruidos() {
    for (PoligonoSuelo* p : construidos) LiberaPoligono(p);
    construidos.clear();
}

int CreadorTramosPared::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    // Saving writes a single 0, as no wall piece is stored; loading accepts nothing else and marks
    // the stream as failed.
    uint8_t a = 0;
    s->SerializaUint8(grabar, a);
    if (!grabar && !s->HayError() && a) s->MarcaError("saved wall-segment state that cannot be restored");
    return s->HayError() ? 1 : 0;
}

void CreadorTramosPared::AddBicho(Bicho* b) {
    Ocupante o;
    o.SetBicho(b);
    auto it = estados.find(Clave(o));
    if (it != estados.end()) {
        // Shifts the remembered x so that Recoge sees a move and builds the occupant again even if
        // it stands still: 50 becomes 51 while the real position stays 50. An occupant without a
        // state needs no such shift, as Recoge always takes it for changed.
        it->second.pos[0] += 1.0f;
        it->second.fuera = false;
    }
    // Back again before the next pass, so it no longer counts as gone. The list is left alone
    // while Recoge walks it, since an erase would invalidate that loop.
    if (!recorriendoPendientes) std::erase(bichosPendientes, b);
}

void CreadorTramosPared::QuitaBicho(Bicho* b) {
    Ocupante o;
    o.SetBicho(b);
    auto it = estados.find(Clave(o));
    if (it == estados.end()) return; // never built: no polygon holds it
    it->second.pos[0] += 1.0f;
    // Neither added twice nor added while Recoge walks the list.
    if (recorriendoPendientes ||
        std::find(bichosPendientes.begin(), bichosPendientes.end(), b) != bichosPendientes.end())
        return;
    bichosPendientes.push_back(b);
}

// The counterpart of AddBicho, with objetosPendientes as the list.
void CreadorTramosPared::AddObjeto(VolumenEspecial* t) {
    Ocupante o;
    o.SetObjeto(t);
    auto it = estados.find(Clave(o));
    if (it != estados.end()) {
        it->second.pos[0] += 1.0f;
        it->second.fuera = false;
    }
    if (!recorriendoPendientes) std::erase(objetosPendientes, t);
}

// The counterpart of QuitaBicho: an object never built is ignored, any other waits for the next
// Update.
void CreadorTramosPared::QuitaObjeto(VolumenEspecial* t) {
    Ocupante o;
    o.SetObjeto(t);
    auto it = estados.find(Clave(o));
    if (it == estados.end()) return;
    it->second.pos[0] += 1.0f;
    if (recorriendoPendientes ||
        std::find(objetosPendientes.begin(), objetosPendientes.end(), t) != objetosPendientes.end())
        return;
    objetosPendientes.push_back(t);
}

void CreadorTramosPared::MarcaCambiado(const Ocupante& o) {
    EstadoOcupante& e = Estado(o);
    // The stamp lets an occupant into movidos once per pass, however many polygons lead to it.
    if (e.sello == pasada) return;
    e.sello = pasada;
    movidos.push_back(o);
}

// A changed occupant: recorded, and every occupant of the polygons it now covers with it.
void CreadorTramosPared::RecogeDe(const Ocupante& o, bool fuera) {
    EstadoOcupante& e = Estado(o);
    if (e.sello == pasada) {
        // Already recorded in this pass: a departure is added to the record, and once noted it is
        // not taken back.
        e.fuera = e.fuera || fuera;
        return;
    }
    e.fuera = fuera;
    MarcaCambiado(o);
    // An occupant that left may be gone already: only its key and remembered polygons are used.
    if (fuera) return;
    VolColision* v = o.GetVolumen();
    PoligonoSuelo* inicio = o.GetPoligono();
    // Without a floor polygon the occupant is recorded but brings in no others.
    if (!inicio) return;
    std::vector<PoligonoSuelo*>& lista = recogidos;
    lista.clear();
    float pos[3];
    o.GetPosicion(pos);
    if (v && v->IsValido())
        VolColision::RecogePoligonos(v, pos, inicio, o.GetAngulo(), lista);
    else
        lista.push_back(inicio);
    // The pieces of a polygon are built from all its occupants together, so those already standing
    // there have to be built again along with the newcomer.
    for (PoligonoSuelo* p : lista)
        for (size_t i = 0; i < p->ocupantes.size(); i++) MarcaCambiado(p->ocupantes[i]);
}

bool CreadorTramosPared::Recoge(const std::vector<Bicho*>& bichos, const std::vector<VolumenEspecial*>& objetos) {
    // A new number makes the stamps of earlier passes stale without visiting the states.
    pasada++;
    movidos.clear();
    // True for an occupant never seen or never built, and otherwise for any difference from the
    // remembered position or angle, however small.
    auto haMovido = [&](const Ocupante& o) {
        auto it = estados.find(Clave(o));
        if (it == estados.end()) return true;
        float pos[3];
        o.GetPosicion(pos);
        return !it->second.construido || pos[0] != it->second.pos[0] || pos[1] != it->second.pos[1] ||
               pos[2] != it->second.pos[2] || o.GetAngulo() != it->second.angulo;
    };
    Ocupante o;
    for (Bicho* b : bichos) {
        if (!b || !b->volumen || !b->volumen->IsValido()) continue;
        o.SetBicho(b);
        if (haMovido(o)) RecogeDe(o, false);
    }
    // Until this is cleared, the Add and Quita methods leave the pending lists as they are.
    recorriendoPendientes = true;
    for (Bicho* b : bichosPendientes) {
        o.SetBicho(b);
        RecogeDe(o, true);
    }
    for (VolumenEspecial* t : objetos) {
        if (!t || !(t->flags & VolumenEspecial::kEnEventos) || !t->forma.IsValido()) continue;
        o.SetObjeto(t);
        if (haMovido(o)) RecogeDe(o, false);
    }
    for (VolumenEspecial* t : objetosPendientes) {
        o.SetObjeto(t);
        RecogeDe(o, true);
    }
    recorriendoPendientes = false;
    // Nothing changed, so Update stops here and the existing pieces stay valid.
    if (movidos.empty()) return false;

    // Close the set over the polygons each changed occupant held at its last build.
    Sector* sector = nullptr;
    for (const Ocupante& m : movidos) {
        const EstadoOcupante& e = Estado(m);
        // If no changed occupant remembers a polygon, as on a first build, sector stays null and
        // both the closing and the freeing are skipped.
        if (!e.poligonos.empty()) sector = e.poligonos.front()->GetSector();
        if (sector) break;
    }
    if (sector) {
        sector->NuevaMarcaVisita();
        // movidos grows during this loop, hence the index and the copy of the entry. With A on
        // polygon 1, B on 1 and 2, and C on 2, a move of A brings in B and then C, and both
        // polygons are freed.
        for (size_t i = 0; i < movidos.size(); i++) {
            const Ocupante m = movidos[i];
            // Map entries stay put while MarcaCambiado adds others.
            const std::vector<PoligonoSuelo*>& poligonos = Estado(m).poligonos;
            for (PoligonoSuelo* p : poligonos) {
                // The visit mark makes each polygon contribute once; below, the same mark tells
                // which polygons to free.
                if (p->marca == p->GetSector()->marcaVisita) continue;
                p->marca = p->GetSector()->marcaVisita;
                for (size_t k = 0; k < p->ocupantes.size(); k++) MarcaCambiado(p->ocupantes[k]);
            }
        }
    }
    // MarcaOcupado fills these lists anew during the build.
    for (const Ocupante& m : movidos) Estado(m).poligonos.clear();
    if (sector) {
        quedan.clear();
        for (PoligonoSuelo* p : construidos) {
            // Marked polygons lose their pieces and occupants; the others keep theirs and stay in
            // the list.
            if (p->marca == p->GetSector()->marcaVisita)
                LiberaPoligono(p);
            else
                quedan.push_back(p);
        }
        construidos.swap(quedan);
    }
    return true;
}

void CreadorTramosPared::Update(const std::vector<Bicho*>& bichos, const std::vector<VolumenEspecial*>& objetos) {
    if (!Recoge(bichos, objetos)) return;
    // Emptied only after Recoge has read them.
    bichosPendientes.clear();
    objetosPendientes.clear();
    numTrabajo = 0;
    selloIndice++;
    tocados.clear();

    // Built in list order (characters, then objects), whatever order the collection found them in;
    // those in neither list last, in the order they were found.
    cambiados.clear();
    auto enOrden = [&](const Ocupante& o) {
        auto it = estados.find(Clave(o));
        // Passes over occupants untouched in this pass and those already placed, so the last call,
        // over movidos, adds just the ones found in neither list.
        if (it == estados.end() || it->second.sello != pasada || it->second.selloOrden == pasada) return;
        it->second.selloOrden = pasada;
        cambiados.push_back(o);
    };
    Ocupante clave;
    for (Bicho* b : bichos) {
        clave.SetBicho(b);
        enOrden(clave);
    }
    for (VolumenEspecial* t : objetos) {
        clave.SetObjeto(t);
        enOrden(clave);
    }
    for (const Ocupante& m : movidos) enOrden(m);
    for (const Ocupante& o : cambiados) {
        EstadoOcupante& e = Estado(o);
        if (e.fuera) {
            // Recoge has already freed the polygons it held, so forgetting its state completes the
            // departure.
            estados.erase(Clave(o));
            continue;
        }
        // The occupant that MarcaOcupado and AddCorte will write down until the next turn.
        cursor = o;
        VolColision* v = o.GetVolumen();
        PoligonoSuelo* inicio = o.GetPoligono();
        const bool construye = !o.objeto || (o.objeto->flags & VolumenEspecial::kEnEventos);
        if (construye && v && v->IsValido() && inicio && inicio->GetSector()) {
            float pos[3];
            o.GetPosicion(pos);
            if (v->GetTipo() == VolColision::kCilindro)
                ConstruyeCilindro(pos, static_cast<ColisionCilindro*>(v)->radio, inicio);
            else
                ConstruyeVolumen(inicio);
        }
        EstadoOcupante& ee = Estado(o);
        // Remembered even when nothing could be built, for instance without a floor polygon, so
        // the occupant is not taken for changed again until it moves.
        o.GetPosicion(ee.pos);
        ee.angulo = o.GetAngulo();
        ee.construido = true;
    }

    // Pieces are made only after the last occupant has added its cuts, since overlapping occupants
    // on one edge have to be weighed together.
    for (size_t k = 0; k < numTrabajo; k++) {
        Trabajo& w = (*trabajo)[k];
        AristaPoligono* a = w.arista;
        PoligonoSuelo* p = a->GetPoligono();
        const int32_t i = p->GetIndiceArista(a);
        if (i < 0) continue;
        Prepara(p);
        ListaTramos& l = p->ocupacion->aristas[size_t(i)];
        l.construida = true;
        l.tramos.clear();
        // Marked as built but left without pieces, which means that the whole edge is blocked.
        if (w.cubierta) continue;
        OrdenaCortes(w.cortes);
        // Cuts are fractions of this vector from v0: t = 0 is the edge's start and t = 1 its end.
        const float p0[2] = {a->v0->x, a->v0->y}, d[2] = {a->dx, a->dy};
        CortesATramos(p0, d, w.cortes, l.tramos);
    }
    numTrabajo = 0;
    selloIndice++;

    construcciones++;
    for (PoligonoSuelo* p : tocados) {
        for (int32_t i = 0; i < p->GetNumAristas(); i++) {
            ListaTramos& l = p->ocupacion->aristas[size_t(i)];
            // An edge that got neither a cut nor a cover is free from end to end and becomes one
            // piece.
            if (l.construida) continue;
            const AristaPoligono* a = p->GetArista(i);
            Tramo t;
            t.inicio[0] = a->v0->x, t.inicio[1] = a->v0->y;
            t.fin[0] = a->v1->x, t.fin[1] = a->v1->y;
            l.construida = true;
            l.tramos.assign(1, t);
        }
        // Has to follow the loop above, because the contours join the pieces of every edge.
        ConstruyeContornos(p, p->GetSector() ? p->GetSector()->marcaVisita : 0, &paresLibres);
        // A polygon may still be listed from an earlier pass; a second entry would have it
        // released twice.
        if (std::find(construidos.begin(), construidos.end(), p) == construidos.end()) construidos.push_back(p);
    }
    tocados.clear();
}

void CreadorTramosPared::Prepara(PoligonoSuelo* p) {
    if (!(p->flags & PoligonoSuelo::kConOcupantes) || !p->ocupacion) {
        p->flags |= PoligonoSuelo::kConOcupantes;
        if (!p->ocupacion) {
            if (ocupacionesLibres.empty()) {
                p->ocupacion.reset(new OcupacionPoligono);
            } else {
                // A released record, emptied as a new one; its buffers stay. One of as many edges
                // keeps every edge list's buffer, so a steady tick allocates nothing.
                const size_t aristas = size_t(p->GetNumAristas());
                // The last spare record serves when none has the same number of edges.
                size_t k = ocupacionesLibres.size() - 1;
                for (size_t j = ocupacionesLibres.size(); j-- > 0;)
                    if (ocupacionesLibres[j]->aristas.size() == aristas) {
                        k = j;
                        break;
                    }
                OcupacionPoligono* o = ocupacionesLibres[k];
                ocupacionesLibres.erase(ocupacionesLibres.begin() + std::ptrdiff_t(k));
                p->ocupacion.reset(o);
                // The old pieces belong to another polygon or an earlier pass, so each list starts
                // empty and not built.
                for (ListaTramos& l : o->aristas) {
                    l.construida = false;
                    l.tramos.clear();
                }
                GuardaPares(*o, paresLibres);
            }
            // Adjusts a reused record with another edge count, and gives a new one its lists.
            p->ocupacion->aristas.resize(p->GetNumAristas());
        }
    }
    // Update completes and joins just the polygons in this list, so each one that is prepared must
    // be in it, once.
    if (std::find(tocados.begin(), tocados.end(), p) == tocados.end()) tocados.push_back(p);
}

// Links both ways: the polygon lists the occupant and the occupant's state lists the polygon.
// Recoge follows both directions to find what must be built again, so neither may be written
// without the other.
void CreadorTramosPared::MarcaOcupado(PoligonoSuelo* p) {
    Prepara(p);
    if (!cursor.IsValido()) return;
    if (std::find(p->ocupantes.begin(), p->ocupantes.end(), cursor) == p->ocupantes.end()) {
        ReservaInicial(p->ocupantes);
        p->ocupantes.push_back(cursor);
    }
    std::vector<PoligonoSuelo*>& mios = Estado(cursor).poligonos;
    if (std::find(mios.begin(), mios.end(), p) == mios.end()) {
        ReservaInicial(mios);
        mios.push_back(p);
    }
}

// Finds the edge's entry for this pass or makes one. The reference holds only until the next call,
// which may enlarge the list and move the entries.
CreadorTramosPared::Trabajo& CreadorTramosPared::EntradaTrabajo(AristaPoligono* e) {
    // At most half full.
    if (indiceTrabajo.size() < 2 * (numTrabajo + 1)) {
        // From 64 it doubles, so the size stays a power of two and size - 1 works as a mask. With
        // 32 edges entered, the next call grows it to 128.
        std::vector<EntradaIndice> nuevo(std::max<size_t>(64, indiceTrabajo.size() * 2));
        indiceTrabajo.swap(nuevo);
        // Positions depend on the table's size, so the edges in use are entered again.
        for (size_t k = 0; k < numTrabajo; k++) {
            size_t h = HashArista((*trabajo)[k].arista) & (indiceTrabajo.size() - 1);
            while (indiceTrabajo[h].sello == selloIndice) h = (h + 1) & (indiceTrabajo.size() - 1);
            indiceTrabajo[h] = {(*trabajo)[k].arista, uint32_t(k), selloIndice};
        }
    }
    const size_t mascara = indiceTrabajo.size() - 1;
    size_t h = HashArista(e) & mascara;
    // Linear probing: a slot with an old stamp ends the search, and as the table is at most half
    // full there is always one.
    for (; indiceTrabajo[h].sello == selloIndice; h = (h + 1) & mascara)
        if (indiceTrabajo[h].arista == e) return (*trabajo)[indiceTrabajo[h].indice];
    indiceTrabajo[h] = {e, uint32_t(numTrabajo), selloIndice};
    // The list grows only when no entry from an earlier pass is left to reuse.
    if (numTrabajo == trabajo->size()) ReservaInicial(trabajo->emplace_back().cortes);
    Trabajo& w = (*trabajo)[numTrabajo++];
    w.arista = e;
    w.cubierta = false;
    w.cortes.clear();
    return w;
}

// t runs from 0 at v0 to 1 at v1. sale is 1 where someone walking the edge comes out of the
// occupant and 0 where they enter it. Outline cuts also carry the index and ends of the outline
// edge; cylinder cuts leave them out.
void CreadorTramosPared::AddCorte(AristaPoligono* e, float t, uint8_t sale, int32_t vertice, const float arista[4]) {
    Corte c;
    c.t = t;
    c.ocupante = cursor;
    c.sale = sale;
    c.vertice = vertice;
    if (arista) std::copy(arista, arista + 4, c.arista);
    EntradaTrabajo(e).cortes.push_back(c);
}

void CreadorTramosPared::Cubre(AristaPoligono* e) {
    // Edge and twin are the same stretch seen from two polygons, so both have to be blocked.
    EntradaTrabajo(e).cubierta = true;
    if (e->gemela) EntradaTrabajo(e->gemela).cubierta = true;
}

// Spreads from the starting polygon through each edge that the circle covers or crosses, marking
// every polygon reached as occupied.
void CreadorTramosPared::ConstruyeCilindro(const float c[3], float r, PoligonoSuelo* inicio) {
    Sector* s = inicio->GetSector();
    s->NuevaMarcaVisita();
    const float r2 = r * r;
    // First in, first out: the queue's head walks the buffer.
    std::vector<PoligonoSuelo*>& cola = colaCilindro;
    cola.assign(1, inicio);
    for (size_t cabeza = 0; cabeza < cola.size();) {
        PoligonoSuelo* p = cola[cabeza++];
        // Several neighbours may queue the same polygon before its turn comes; only the first turn
        // counts.
        if (p->marca == p->GetSector()->marcaVisita) continue;
        p->marca = p->GetSector()->marcaVisita;
        MarcaOcupado(p);
        for (int32_t i = 0; i < p->GetNumAristas(); i++) {
            AristaPoligono* e = p->GetArista(i);
            const float px = e->v0->x - c[0], py = e->v0->y - c[1];
            const float qx = e->v1->x - c[0], qy = e->v1->y - c[1];
            PoligonoSuelo* vecino = e->vecino;
            const bool vecinoLibre = vecino && vecino->marca != vecino->GetSector()->marcaVisita;
            // A circle is convex, so with both ends inside it the whole edge is inside.
            if (px * px + py * py <= r2 && qx * qx + qy * qy <= r2) {
                Cubre(e);
                if (vecinoLibre) cola.push_back(vecino);
                continue;
            }
            const float v = e->dx * e->dx + e->dy * e->dy;
            if (!(v > kLongitudMinima2)) continue;
            // Solves for the t at which the edge is r away from the centre. From (-10, 3) to (10,
            // 3) around the centre with r = 5: v = 400, B = -200, D = 100 - 84 = 16 and raiz =
            // 0.2, so t is 0.3 and 0.7, which are x = -4 and x = 4.
            const float B = e->dx * px + e->dy * py;
            const float D = B * B / v - (px * px + py * py - r2);
            // The edge's line misses the circle or only touches it.
            if (!(D > 0)) continue;
            const float raiz = std::sqrt(D / v);
            const float t1 = -B / v - raiz, t2 = -B / v + raiz;
            // The crossed stretch must overlap the edge. If the neighbour has been visited, its
            // turn already cut both this edge and its twin, and cutting again would double them;
            // an edge without a neighbour gets no cuts here.
            if (!(t2 >= 0 && t1 < 1) || !vecinoLibre) continue;
            // A root outside the edge gives no cut: with t1 at or below 0 the edge starts inside
            // the circle and only the way out is noted. The twin runs backwards, so 0.3 entering
            // becomes 0.7 leaving.
            if (t1 > 0) {
                AddCorte(e, t1, 0);
                if (e->gemela) AddCorte(e->gemela, 1 - t1, 1);
            }
            if (t2 < 1) {
                AddCorte(e, t2, 1);
                if (e->gemela) AddCorte(e->gemela, 1 - t2, 0);
            }
            cola.push_back(vecino);
        }
    }
}

// An outline occupant: marked on every polygon it covers; the edges of those polygons lying wholly
// inside the outline are covered, and each crossing with an outline edge cuts the edge and its twin.
void CreadorTramosPared::ConstruyeVolumen(PoligonoSuelo* inicio) {
    std::vector<PoligonoSuelo*>& lista = recogidos;
    lista.clear();
    float pos[3];
    cursor.GetPosicion(pos);
    VolColision* v = cursor.GetVolumen();
    VolColision::RecogePoligonos(v, pos, inicio, cursor.GetAngulo(), lista);
    if (std::find(lista.begin(), lista.end(), inicio) == lista.end()) lista.push_back(inicio);
    for (PoligonoSuelo* p : lista) MarcaOcupado(p);
    // Other shapes mark their polygons as occupied but cut no edges.
    if (v->GetTipo() != VolColision::kPoligono) return;
    const PoligonoAristas& contorno = static_cast<Poligono*>(v)->GetContornoMundo(pos, cursor.GetAngulo());
    const int32_t n = contorno.GetNumVertices();
    if (n < 3) return;
    const VerticeArista* q = contorno.GetVertices();
    float area = 0;
    for (int32_t i = 0; i < n; i++) {
        const VerticeArista& a = q[(i + n - 1) % n];
        // Adds up to twice the signed area, of which only the sign is used.
        area += a.x * q[i].y - q[i].x * a.y;
    }
    // Inside lies left of each outline edge when the outline turns anticlockwise.
    const float lado = area > 0 ? 1.0f : -1.0f;

    hechas.clear();
    for (size_t k = 0; k < lista.size(); k++) {
        PoligonoSuelo* p = lista[k];
        for (int32_t j = 0; j < p->GetNumAristas(); j++) {
            AristaPoligono* e = p->GetArista(j);
            // Edge and twin are handled together, so meeting the twin later from its own polygon
            // must not add the cuts again.
            if (std::find(hechas.begin(), hechas.end(), e) != hechas.end()) continue;
            hechas.push_back(e);
            if (e->gemela) hechas.push_back(e->gemela);
            if (contorno.IsInside(e->v0->x, e->v0->y) && contorno.IsInside(e->v1->x, e->v1->y)) {
                Cubre(e);
                // The cover reaches the neighbour's edge too, so the neighbour has to count this
                // occupant.
                if (e->vecino) MarcaOcupado(e->vecino);
                continue;
            }
            if (!(e->dx * e->dx + e->dy * e->dy > kLongitudMinima2)) continue;
            for (int32_t i = 0; i < n; i++) {
                const VerticeArista& a = q[(i + n - 1) % n];
                const float ex = q[i].x - a.x, ey = q[i].y - a.y;
                // Solves v0 + t * edge = a + u * outline edge. For the edge (0, 0) to (10, 0) and
                // the outline edge (4, -2) to (4, 2): den = 40, numT = 16 and numU = 20, so t =
                // 0.4 and u = 0.5.
                const float den = e->dx * ey - e->dy * ex;
                // Parallel lines have no single crossing.
                if (den == 0) continue;
                const float wx = a.x - e->v0->x, wy = a.y - e->v0->y;
                const float numT = wx * ey - wy * ex, numU = wx * e->dy - wy * e->dx;
                const float t = numT / den, u = numU / den;
                // The end values are left out so that a crossing at an outline corner counts for
                // the edge that starts there and not also for the one that ends there.
                if (!(t >= 0 && t < 1 && u >= 0 && u < 1)) continue;
                // Along the polygon edge, crossing to the outer side of the outline edge leaves it.
                const uint8_t sale = lado * (ex * e->dy - ey * e->dx) < 0 ? 1 : 0;
                const float puntos[4] = {a.x, a.y, q[i].x, q[i].y};
                AddCorte(e, t, sale, i, puntos);
                if (e->gemela) {
                    // Walked the other way, the same point lies at 1 - t, and entering becomes
                    // leaving.
                    AddCorte(e->gemela, 1 - t, uint8_t(!sale), i, puntos);
                    MarcaOcupado(e->gemela->GetPoligono());
                }
            }
        }
    }
}

// The cuts must come sorted by t. A count of the occupants covering the current point opens a
// piece when it falls to 0 and closes it when it rises from 0. With A from 0.2 to 0.6 and B from
// 0.4 to 0.8, the pieces are 0 to 0.2 and 0.8 to 1.
void CortesATramos(const float p0[2], const float d[2], const std::vector<Corte>& cortes, std::vector<Tramo>& tramos) {
    tramos.clear();
    ReservaInicial(tramos);
    // Occupants whose first cut on the edge leaves it hold the edge's start.
    int32_t dentro = 0;
    for (size_t i = 0; i < cortes.size(); i++) {
        const void* k = ClaveCorte(cortes[i]);
        bool visto = false;
        for (size_t j = 0; j < i && !visto; j++) visto = ClaveCorte(cortes[j]) == k;
        // A lone cut at 0.4 that leaves makes dentro 1, and the only piece is 0.4 to 1.
        if (!visto && cortes[i].sale) dentro++;
    }
    auto punto = [&](float t, float out[2]) { out[0] = p0[0] + t * d[0], out[1] = p0[1] + t * d[1]; };
    bool abierto = dentro == 0;
    Tramo actual;
    // This piece begins at the edge's own start, so no occupant is noted for that end.
    if (abierto) punto(0, actual.inicio);
    for (const Corte& c : cortes) {
        if (c.sale) {
            if (dentro > 0) dentro--;
            // Leaving one occupant frees the edge only if no other still covers it.
            if (dentro == 0 && !abierto) {
                abierto = true;
                actual = Tramo{};
                punto(c.t, actual.inicio);
                actual.ocupanteInicio = c.ocupante;
                actual.verticeInicio = c.vertice;
                std::copy(std::begin(c.arista), std::end(c.arista), actual.aristaInicio);
            }
        } else {
            if (dentro == 0 && abierto) {
                punto(c.t, actual.fin);
                actual.ocupanteFin = c.ocupante;
                actual.verticeFin = c.vertice;
                std::copy(std::begin(c.arista), std::end(c.arista), actual.aristaFin);
                tramos.push_back(actual);
                abierto = false;
            }
            dentro++;
        }
    }
    if (abierto) {
        // The last piece runs to the edge's end; with no cuts at all it is the whole edge.
        punto(1, actual.fin);
        tramos.push_back(actual);
    }
}

void ConstruyeContornos(PoligonoSuelo* p, int32_t marca, std::vector<std::vector<std::array<float, 4>>>* libres) {
    if (!p->ocupacion) return;
    OcupacionPoligono& o = *p->ocupacion;
    if (libres)
        GuardaPares(o, *libres);
    else
        o.contornos.clear();
    ReservaInicial(o.contornos);
    // Each group once, in the order its first piece comes; its pieces joined in that order, the last
    // to the first.
    auto GrupoVisto = [&](const Tramo& t) {
        for (const ListaTramos& m : o.aristas)
            for (const Tramo& u : m.tramos) {
                // Compares addresses, so t has to be a reference into these lists. Reaching t
                // itself before an equal group proves that it is the first of its group.
                if (&u == &t) return false;
                if (u.grupo == t.grupo) return true;
            }
        return false;
    };
    const Tramo* primero = nullptr;
    for (const ListaTramos& l : o.aristas)
        for (const Tramo& t : l.tramos) {
            if (GrupoVisto(t)) continue;
            const int32_t g = t.grupo;
            o.contornos.emplace_back();
            ContornoOcupante& c = o.contornos.back();
            if (libres && !libres->empty()) {
                c.pares = std::move(libres->back());
                libres->pop_back();
            }
            ReservaInicial(c.pares);
            c.grupo = g;
            c.marca = marca;
            primero = nullptr;
            const Tramo* anterior = nullptr;
            for (const ListaTramos& m : o.aristas)
                for (const Tramo& b : m.tramos) {
                    if (b.grupo != g) continue;
                    if (!primero) primero = &b;
                    // A gap between two pieces becomes a pair from the end of one to the start of
                    // the next. Pieces 0 to 0.3 and 0.7 to 1 of one edge give the pair that spans
                    // 0.3 to 0.7.
                    if (anterior && !PuntosIguales(anterior->fin, b.inicio))
                        c.pares.push_back({anterior->fin[0], anterior->fin[1], b.inicio[0], b.inicio[1]});
                    anterior = &b;
                }
            // Closes the contour round to its first piece; primero is set whenever anterior is.
            if (anterior && !PuntosIguales(anterior->fin, primero->inicio))
                c.pares.push_back({anterior->fin[0], anterior->fin[1], primero->inicio[0], primero->inicio[1]});
        }
}
