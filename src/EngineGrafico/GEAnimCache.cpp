// The animation cache's entries, keys and look-up.
#include "EngineGrafico/GEAnimCache.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"

#include <cmath>

namespace {

// Track sets, mesh objects: compared whole, folded to 32 bits for the hash.
uint32_t Pliega(uintptr_t p) {
    uint64_t v = uint64_t(p);
    return uint32_t(v) ^ uint32_t(v >> 32);
}

// Steps past 31 would shift the whole value out.
int32_t Paso(int32_t paso) { return paso < 0 ? 0 : paso > 31 ? 31 : paso; }

int32_t FrameClave(float f, int32_t paso) {
    // The negated test also catches NaN; larger values would not fit the int32_t cast. Frame 13.7
    // with paso 2 gives 3, the key shared by frames 12 up to 16.
    if (!(std::fabs(f) < 2.0e9f)) return 0;
    return int32_t(f) >> Paso(paso);
}

uint32_t U(int32_t v) { return uint32_t(v); }

} // namespace

// Turns a binary angle into whole degrees and drops the low paso bits. 0x40000000 gives 90, and
// paso 3 makes that 11, shared by 88 to 95 degrees. The product needs 64 bits.
int32_t GradosClave(uint32_t angulo, int32_t paso) {
    const int32_t grados = int32_t((uint64_t(angulo) * 180u) >> 31);
    return grados >> Paso(paso);
}

// The hash is cleared first because CalculaClave may return without setting it, and 0 means that
// the entry cannot be matched. valida also stays 0, so Busca does not count the entry as a hit
// until valida has been set.
bool GEEntradaAnimCache::Set(const ClaveAnimCache& c, int32_t d, int32_t paso, bool, uint32_t s, int32_t h) {
    imagen.Libera();
    valida = 0;
    hash = 0;
    hueco = h;
    detalle = d;
    sello = s;
    if (d != -1) CalculaClave(c, paso);
    return d != -1;
}

void GEEntradaAnimCache::Libera() {
    if (IsLibre()) return;
    imagen.Libera();
    detalle = -1;
    hash = 0;
    sello = 0;
}

// Copies the key but not the picture, hence valida = 0. hueco is left as it was.
bool GEEntradaAnimCache::CopiaClave(const GEEntradaAnimCache& o) {
    if (IsLibre()) {
        imagen.Libera();
        sello = 0;
    }
    valida = 0;
    hash = o.hash;
    detalle = o.detalle;
    flags = o.flags;
    anguloObjeto = o.anguloObjeto;
    giro = o.giro;
    inclinacion = o.inclinacion;
    frame1 = o.frame1;
    direccionSombra = o.direccionSombra;
    filaObjeto = o.filaObjeto;
    filaSombra = o.filaSombra;
    malla = o.malla;
    pistas1 = o.pistas1;
    return o.detalle != -1;
}

void GEEntradaAnimCache::SetDetalle(int32_t d) {
    if (IsLibre()) return;
    valida = 0;
    detalle = d;
}

void GEEntradaAnimCache::ClaveComun(const ClaveAnimCache& c, int32_t paso) {
    anguloObjeto = GradosClave(c.angulo, paso);
    giro = GradosClave(c.giro, paso);
    inclinacion = GradosClave(c.inclinacion, paso);
    frame1 = c.params ? FrameClave(c.params->frame1, paso) : 0;
    // Entries are reused, so fields that a derived key may not fill are cleared of their former
    // values.
    direccionSombra = filaObjeto = filaSombra = 0;
    malla = pistas1 = 0;
}

bool GEEntradaAnimCache::IgualComun(const GEEntradaAnimCache& o) const {
    return flags == o.flags && anguloObjeto == o.anguloObjeto && giro == o.giro && inclinacion == o.inclinacion &&
           frame1 == o.frame1;
}

void GEEntradaCacheFrame::CalculaClave(const ClaveAnimCache& c, int32_t paso) {
    ClaveComun(c, paso);
    flags = (c.conModo ? 1u : 0u) | (c.otraEscena ? 2u : 0u);
    const GEParametrosDibujo3D* p = c.params;
    if (!p) return;
    direccionSombra = GradosClave(p->direccionSombra, paso);
    filaObjeto = p->filaObjeto;
    pistas1 = reinterpret_cast<uintptr_t>(p->pistas1);
    // A transition or blend, or a cut model: not cacheable.
    if (p->pistas2 || p->numPlanosCorte != 0) return;
    // Unsigned sums may wrap without harm. Different keys can share a hash: giro 256 with flags 0
    // adds the same as giro 0 with flags 1. That is why Busca also calls IgualClave.
    const uint32_t a = (U(inclinacion) << 16) + (flags << 8) + U(giro) + U(filaObjeto);
    const uint32_t b = ((U(direccionSombra) + U(frame1)) << 8) + Pliega(pistas1) + U(anguloObjeto);
    hash = int32_t(a ^ b);
    // 0 is reserved for keys that cannot be cached, so a computed 0 becomes 1.
    if (hash == 0) hash = 1;
}

bool GEEntradaCacheFrame::IgualClave(const GEEntradaAnimCache& o) const {
    return IgualComun(o) && direccionSombra == o.direccionSombra && filaObjeto == o.filaObjeto && pistas1 == o.pistas1;
}

void GEEntradaCacheMezcla::CalculaClave(const ClaveAnimCache& c, int32_t paso) {
    ClaveComun(c, paso);
    flags = (c.conModo ? 0x100u : 0u) | (c.otraEscena ? 1u : 0u);
    malla = reinterpret_cast<uintptr_t>(c.malla);
    const GEParametrosDibujo3D* p = c.params;
    if (!p) return;
    filaObjeto = p->filaObjeto;
    filaSombra = p->filaSombra;
    pistas1 = reinterpret_cast<uintptr_t>(p->pistas1);
    // Any of these settings leaves the hash at 0, so the entry is filled but not found again.
    if (p->pistas2 || p->conEsfera || p->conCuadro || p->umbralAltura != 0 || p->numPlanosCorte != 0) return;
    const uint32_t k1 = c.otraEscena ? 0x2000000u : 0u, k2 = c.conModo ? 0x1000000u : 0u;
    const uint32_t a = ((((U(inclinacion) << 8) + U(frame1)) << 8) + k1 + k2 + Pliega(pistas1) + U(giro));
    const uint32_t b = (U(filaSombra) << 16) + Pliega(malla) + U(anguloObjeto) + U(filaObjeto);
    hash = int32_t(a ^ b);
    if (hash == 0) hash = 1;
}

bool GEEntradaCacheMezcla::IgualClave(const GEEntradaAnimCache& o) const {
    return IgualComun(o) && filaObjeto == o.filaObjeto && filaSombra == o.filaSombra && malla == o.malla &&
           pistas1 == o.pistas1;
}

// Without params the hash is still computed, with frame1 as 0, unlike in the two classes above.
// Mesh, tracks and rows take no part in this key.
void GEEntradaCacheVista::CalculaClave(const ClaveAnimCache& c, int32_t paso) {
    ClaveComun(c, paso);
    flags = (c.conModo ? 0x100u : 0u) | (c.otraEscena ? 1u : 0u);
    if (c.params && c.params->numPlanosCorte != 0) return;
    const uint32_t k1 = c.otraEscena ? 0x2000000u : 0u, k2 = c.conModo ? 0x1000000u : 0u;
    const uint32_t a = k1 + k2 + (U(frame1) << 8) + U(anguloObjeto);
    hash = int32_t(a ^ (U(giro) + (U(inclinacion) << 16)));
    if (hash == 0) hash = 1;
}

bool GEEntradaCacheVista::IgualClave(const GEEntradaAnimCache& o) const { return IgualComun(o); }

void GEAnimCacheBase::Libera() {
    entradas.clear();
    cursor = 0;
    lista = 0;
}

// Returns either a hit, whose valida is set, or an entry just given this key with valida 0, whose
// picture the caller has to make. The entries are held by pointer, so the result stays put when
// the list grows.
GEEntradaAnimCache* GEAnimCacheBase::Busca(const ClaveAnimCache& c, int32_t detalle, uint32_t ahora, bool soltarCursor,
                                           int32_t clave) {
    // The probe is built once by Nueva and runs the same CalculaClave as the stored entries, so
    // the hashes are comparable.
    if (!sonda) sonda = Nueva();
    GEEntradaAnimCache* t = sonda.get();
    if (!t || !t->Set(c, detalle, paso, true, 0, clave)) return nullptr;
    const int32_t n = GetNumEntradas();
    // Freeing clears the hash, so the entry returned last cannot be the hit of this search.
    if (soltarCursor && cursor >= 0 && cursor < n) entradas[size_t(cursor)]->Libera();

    const int32_t inicio = cursor >= 0 && cursor < n ? cursor : 0;
    int32_t candidata = n > 0 ? inicio : -1, hallada = -1;
    uint32_t mejorHueco = 0, mejorSello = 0xFFFFFFFFu;
    const uint32_t limite = ahora - kTicksVida; // wraps in the first ticks: every idle entry goes
    // Starts at the cursor, so the last entry returned is tested first: with 4 entries and inicio
    // 2 the order is 2, 3, 0, 1. A hit does not end the loop, because the remaining entries must
    // still be aged.
    for (int32_t i = 0; i < n; i++) {
        const int32_t idx = (inicio + i) % n;
        GEEntradaAnimCache& e = *entradas[size_t(idx)];
        if (hallada < 0 && e.hash != 0 && t->hash != 0 && e.GetTipo() == t->GetTipo() && e.hash == t->hash &&
            e.IgualClave(*t) && e.valida) {
            hallada = idx;
            cursor = idx;
            e.sello = ahora;
            continue;
        }
        if (e.sello < limite) e.Libera();
        if (clave < 0) continue;
        if (e.IsLibre()) {
            // Among entries in use the largest hueco is given up first and the older sello breaks
            // ties: huecos 2, 5, 5 with sellos 10, 40, 30 choose the third.
            candidata = idx;
        } else if (uint32_t(e.hueco) > mejorHueco || (uint32_t(e.hueco) == mejorHueco && e.sello < mejorSello)) {
            candidata = idx;
            mejorHueco = uint32_t(e.hueco);
            mejorSello = e.sello;
        }
    }
    if (hallada >= 0) return entradas[size_t(hallada)].get();

    int32_t elegida = -1;
    if (clave < 0) {
        // A negative clave names a fixed slot, whatever capacidad says: -1 is slot 2, -63 is slot
        // 64, and -64 is refused. 64 bits keep the negation of the smallest int32_t from
        // overflowing.
        const int64_t fija = 1 - int64_t(clave);
        if (fija > 64) return nullptr;
        while (GetNumEntradas() <= fija) entradas.push_back(Nueva());
        elegida = int32_t(fija);
    } else if (n < capacidad) {
        entradas.push_back(Nueva());
        // n was taken before the push, so it is the new entry's index.
        elegida = n;
    } else {
        elegida = candidata;
    }
    if (elegida < 0) return nullptr;
    cursor = elegida;
    GEEntradaAnimCache* e = entradas[size_t(elegida)].get();
    // Empties the old picture and stamps the entry with the current tick, so that it does not
    // expire at once.
    e->Set(c, detalle, paso, false, ahora, clave);
    return e;
}
