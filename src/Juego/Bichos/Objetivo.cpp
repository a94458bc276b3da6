// Targets.
#include "Juego/Bichos/Objetivo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

namespace {

// Keeps a target as two references, one to an entity and one to a handling point, beside copies of
// their positions. Storing a new target clears the old one first, and readers try the entity, then
// the point, then a bare position. posicion goes with the entity, posPunto and posDueno with the
// point, and posPunto alone with a bare position. The copies do not follow their source by
// themselves; Update takes them again while a reference still holds.
PosMundo PosicionDe(const Bicho* b) {
    PosMundo p;
    if (!b) return p;
    p.x = b->pos[0], p.y = b->pos[1], p.z = b->pos[2];
    p.poligono = b->poligono;
    return p;
}

void EnlazaPunto(RefSegura& ref, PuntoManejo* p) { RefSegura::SetPlano(&ref, p); }

} // namespace

void Objetivo::Clear() {
    RefSegura::Reset(&bicho);
    RefSegura::Reset(&punto);
    posicion = posPunto = posDueno = PosMundo{};
    tipo = 0;
}

void Objetivo::SetBicho(Bicho* b) {
    Clear();
    if (!b) return;
    RefSegura::Set(&bicho, b);
    posicion = PosicionDe(b);
}

void Objetivo::SetPuntoManejo(PuntoManejo* p) {
    Clear();
    if (!p) return;
    EnlazaPunto(punto, p);
    posPunto = p->pos;
    posDueno = PosicionDe(p->dueno);
}

void Objetivo::SetBichoPos(Bicho* b, const PosMundo& pos) {
    Clear();
    if (!b) return;
    RefSegura::Set(&bicho, b);
    posicion = pos;
}

void Objetivo::SetPuntoManejoPos(PuntoManejo* p, const PosMundo& pos) {
    Clear();
    if (!p) return;
    EnlazaPunto(punto, p);
    posPunto = pos;
    posDueno = PosicionDe(p->dueno);
}

void Objetivo::SetPosicion(const PosMundo& pos) {
    Clear();
    if (!pos.poligono) return;
    posPunto = pos;
}

void Objetivo::SetFromRefBicho(const RefSegura& ref, const PosMundo& pos) {
    // Given this target's own reference, Clear would empty it before it could be read, so only the
    // position is replaced and the kind stays.
    if (&ref == &bicho) {
        posicion = pos;
        return;
    }
    Clear();
    RefSegura::Asigna(&bicho, &ref);
    posicion = pos;
}

void Objetivo::SetFromRefPunto(const RefSegura& ref, const PosMundo& pp, const PosMundo& pd) {
    if (&ref == &punto) {
        posPunto = pp, posDueno = pd;
        return;
    }
    Clear();
    RefSegura::AsignaAnclaInicio(&punto, &ref);
    posPunto = pp;
    posDueno = pd;
}

void Objetivo::SetFromOrdenBicho(const RegistroVisto& r) {
    // An empty record returns before Clear, so the previous target survives, whereas a null passed
    // to SetBicho empties it.
    if (!r.ref.objetivo) return;
    Clear();
    RefSegura::Asigna(&bicho, &r.ref);
    posicion = r.pos;
    tipo = r.tipo;
}

void Objetivo::SetFromOrdenPunto(const RegistroVisto& r) {
    if (!r.ref.objetivo) return;
    Clear();
    RefSegura::AsignaAnclaInicio(&punto, &r.ref);
    posPunto = r.pos;
    // The record carries a single position, the point's, so the owner's is read from the point
    // linked just above.
    posDueno = PosicionDe(GetPuntoManejo() ? GetPuntoManejo()->dueno : nullptr);
    tipo = r.tipo;
}

void Objetivo::Copy(const Objetivo& otro) {
    if (&otro == this) return;
    Clear();
    if (otro.HasBicho()) {
        RefSegura::Asigna(&bicho, &otro.bicho);
        posicion = otro.posicion;
        tipo = otro.tipo;
    } else if (otro.HasPunto()) {
        RefSegura::AsignaAnclaInicio(&punto, &otro.punto);
        posPunto = otro.posPunto;
        posDueno = otro.posDueno;
        tipo = otro.tipo;
    } else if (otro.HasPosicion()) {
        // posDueno stays as Clear left it, because HasPosicion accepts a bare position only when
        // no polygon is stored there.
        posPunto = otro.posPunto;
        tipo = otro.tipo;
    }
}

void Objetivo::CopyBicho(const Objetivo& otro) {
    if (&otro == this) {
        // Copying onto itself still drops the point's half and the kind, which leaves what a copy
        // from another target would give.
        RefSegura::Reset(&punto);
        posPunto = posDueno = PosMundo{};
        tipo = 0;
        return;
    }
    Clear();
    if (!otro.HasBicho()) return;
    RefSegura::Asigna(&bicho, &otro.bicho);
    posicion = otro.posicion;
}

void Objetivo::CopiaCompleta(const Objetivo& otro) {
    // Clear runs with no test for the same object, so a caller must rule that out first, as
    // operator= does; otherwise the source would be emptied before it is copied.
    Clear();
    RefSegura::Asigna(&bicho, &otro.bicho);
    RefSegura::AsignaAnclaInicio(&punto, &otro.punto);
    posicion = otro.posicion;
    posPunto = otro.posPunto;
    posDueno = otro.posDueno;
    tipo = otro.tipo;
}

void Objetivo::Update() {
    if (HasBicho()) {
        // An entity that has gone away no longer counts here, so its last position is kept. A bare
        // position has nothing to be refreshed from and stays too.
        posicion = PosicionDe(GetObjetivo<Bicho>(bicho));
    } else if (PuntoManejo* p = GetPuntoManejo()) {
        posPunto = p->pos;
        posDueno = PosicionDe(p->dueno);
    }
}

Bicho* Objetivo::GetBicho() const {
    if (HasBicho()) return GetObjetivo<Bicho>(bicho);
    PuntoManejo* p = GetPuntoManejo();
    return p ? p->dueno : nullptr;
}

// static_cast checks nothing at run time, so punto must only be bound to a PuntoManejo.
PuntoManejo* Objetivo::GetPuntoManejo() const { return static_cast<PuntoManejo*>(punto.objetivo); }

int32_t Objetivo::GetEscenario() const {
    if (!HasAlgo()) return -1;
    const PoligonoSuelo* p = HasBicho() ? posicion.poligono : posPunto.poligono;
    const TablaSectores* t = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    if (!p || !t) return -1;
    for (int32_t i = 0; i < t->GetNumSectores(); i++)
        if (t->GetSector(i) == p->GetSector()) return i;
    return -1;
}

bool Objetivo::IsMismo(const Objetivo& otro) const {
    // With a reference held, only the object counts: two targets on one entity are the same even
    // if their stored positions or kinds differ. Bare positions must match exactly in all
    // coordinates and in the polygon.
    if (HasBicho()) return otro.bicho.objetivo == bicho.objetivo;
    if (HasPunto()) return otro.punto.objetivo == punto.objetivo;
    if (HasPosicion())
        return otro.HasPosicion() && otro.posPunto.x == posPunto.x && otro.posPunto.y == posPunto.y &&
               otro.posPunto.z == posPunto.z && otro.posPunto.poligono == posPunto.poligono;
    return otro.IsVacio() && !otro.HasPosicion();
}

int Objetivo::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Clear();
    // The same calls save and load, so their order is the saved layout; moving one would misread
    // existing data.
    if (SerializaRefSeguraBicho(grabar, bicho, s) || SerializaPosMundo(grabar, posicion, s)) return 1;
    if (SerializaRefSeguraPuntoManejo(grabar, punto, s) || SerializaPosMundo(grabar, posPunto, s) ||
        SerializaPosMundo(grabar, posDueno, s))
        return 1;
    s->SerializaUint8(grabar, tipo);
    return s->HayError() ? 1 : 0;
}
