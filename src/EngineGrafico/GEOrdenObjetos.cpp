// The depth sort of visible objects.
#include "EngineGrafico/GEOrdenObjetos.h"

#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEParteObjeto.h"

#include <algorithm>

// GEParteObjeto::Compara, with the pairs of flat point footprints decided on the copied fields
// in the same steps.
[[gnu::always_inline]] inline int GEOrdenObjetos::Puntua(const Huella& p, const Huella& q) {
    // Anything but two flat points goes through the general comparison. A member without a
    // footprint scores 0, so it pushes nobody forward or back.
    if (!p.punto || !q.punto) return p.parte && q.parte ? p.parte->Compara(*q.parte) : 0;
    // Height is decided before ground position: q starts at or above p's top, and FLAG_R on the
    // lower one makes it the earlier of the two. A negative result draws p first.
    if (q.z >= p.tope) return (p.flags & GEParteObjeto::FLAG_R) ? -1 : 1;
    if (p.z >= q.tope) return (q.flags & GEParteObjeto::FLAG_R) ? 1 : -1;
    constexpr uint32_t kMarcas = GEParteObjeto::FLAG_SENTIDO_MAS | GEParteObjeto::FLAG_SENTIDO_MENOS;
    if ((p.flags | q.flags) & kMarcas) {
        const double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
        const double r = double(p.n) + q.n;
        // Direction marks count only while the two circles overlap; squared distances avoid a
        // root. With radii 3 and 4 at distance 5, 49 > 25 and the marks decide; at distance 7 they
        // are ignored. p's mark is read before q's, so it wins when both carry one.
        if (r * r > dx * dx + dy * dy) {
            if (p.flags & GEParteObjeto::FLAG_SENTIDO_MAS) return 1;
            if ((p.flags & GEParteObjeto::FLAG_SENTIDO_MENOS) || (q.flags & GEParteObjeto::FLAG_SENTIDO_MAS)) return -1;
            return 1;
        }
    }
    // A larger y lies farther from the viewer and is drawn first. On equal y the answer is -1
    // whichever way round the pair is given, so each pair must be scored once and its result
    // negated for the other member.
    return p.y >= q.y ? -1 : 1;
}

// The columns are filled only when the answer is true; after a false one they still hold the
// values of an earlier group and must not be read. A member without a footprint has punto false
// and so forces the general path.
bool GEOrdenObjetos::PuntosSimples(size_t n) {
    constexpr uint32_t kMarcas = GEParteObjeto::FLAG_SENTIDO_MAS | GEParteObjeto::FLAG_SENTIDO_MENOS;
    for (size_t k = 0; k < n; k++)
        if (!huellas_[k].punto || (huellas_[k].flags & kMarcas)) return false;
    ejeY_.resize(n);
    base_.resize(n);
    tope_.resize(n);
    signo_.resize(n);
    for (size_t k = 0; k < n; k++) {
        const Huella& h = huellas_[k];
        ejeY_[k] = h.y;
        base_[k] = h.z;
        tope_[k] = h.tope;
        signo_[k] = (h.flags & GEParteObjeto::FLAG_R) ? -1 : 1;
    }
    return true;
}

bool GEOrdenObjetos::Solapan(int32_t a, int32_t b, int slot) const {
    const Registro &p = registros_[size_t(a)], &q = registros_[size_t(b)];
    (void)slot;
    // Two objects that both carry the E mark never count as overlapping, so neither constrains the
    // other directly.
    if (p.marcaE && q.marcaE) return false;
    GEParteObjeto *pp = p.parte, *pq = q.parte;
    if (!pp || !pq) return false;
    // Rectangles apart: the common case, decided before the outlines.
    const GERectangulo &a1 = p.rect, &b1 = q.rect;
    // Sums are widened to 64 bits so that a far position plus a width cannot wrap. Touching edges
    // do not overlap: x = 0 with width 10 and x = 10 are apart.
    if (int64_t(a1.x) >= int64_t(b1.x) + b1.ancho || int64_t(b1.x) >= int64_t(a1.x) + a1.ancho ||
        int64_t(a1.y) >= int64_t(b1.y) + b1.alto || int64_t(b1.y) >= int64_t(a1.y) + a1.alto)
        return false;
    if (!pp->Solapa(*pq)) return false;
    // Although const, the test leaves its mark on both footprints, which is why Ordena clears
    // solapa as each record enters.
    pp->solapa = pq->solapa = 1;
    return true;
}

void GEOrdenObjetos::Ordena(GEObjeto3D* const* objetos, int32_t n, int slot, std::vector<GEObjeto3D*>& salida) {
    salida.clear();
    if (n <= 0) return;
    // Every record is reset and the pool gets its full size here, so the references and indices
    // taken during grouping stay valid: nothing grows it inside the loop.
    registros_.assign(size_t(n), Registro{});
    int32_t grupos = -1;
    for (int32_t i = 0; i < n; i++) {
        Registro& r = registros_[size_t(i)];
        r.objeto = objetos[i];
        r.parte = r.objeto->GetParte(slot);
        r.marcaE = (r.objeto->flags & GEObjeto3D::FLAG_MARCA_E) ? 1 : 0;
        if (r.parte) {
            r.parte->solapa = 0;
            r.rect = r.parte->rect;
        }
        const int64_t x0 = r.rect.x, y0 = r.rect.y, x1 = x0 + r.rect.ancho, y1 = y0 + r.rect.alto;
        // The first group with an overlapping member takes the record; later ones merge into it.
        // A group whose bounds the rectangle misses has no member it overlaps.
        int32_t destino = -1, anterior = -1;
        for (int32_t g = grupos; g >= 0;) {
            const Registro& cabeza = registros_[size_t(g)];
            int32_t siguiente = cabeza.siguienteGrupo;
            bool toca = false;
            // The bounds are only a filter, since a group's box can cover ground that no member
            // occupies. The chain is then walked until one real overlap is found.
            if (r.parte && x0 < cabeza.x1 && cabeza.x0 < x1 && y0 < cabeza.y1 && cabeza.y0 < y1)
                for (int32_t m = g; m >= 0 && !toca; m = registros_[size_t(m)].siguiente) toca = Solapan(i, m, slot);
            if (toca && destino < 0) {
                destino = g;
                // Only the first record's bounds and tail are kept up to date. Those of record i
                // stay at their initial values and are not read, because it is not a group's head.
                Registro& d = registros_[size_t(g)];
                registros_[size_t(d.ultimo)].siguiente = i;
                d.ultimo = i;
                d.x0 = std::min(d.x0, x0);
                d.y0 = std::min(d.y0, y0);
                d.x1 = std::max(d.x1, x1);
                d.y1 = std::max(d.y1, y1);
                anterior = g;
            } else if (toca) {
                // The whole chain of g is hung behind the target's tail in one step. With groups
                // A, B, C and a rectangle touching A and C, A receives the record and then C's
                // chain, and B's link skips C. anterior stays on B because g has left the list.
                Registro& d = registros_[size_t(destino)];
                const Registro& o = registros_[size_t(g)];
                registros_[size_t(d.ultimo)].siguiente = g;
                d.ultimo = o.ultimo;
                d.x0 = std::min(d.x0, o.x0);
                d.y0 = std::min(d.y0, o.y0);
                d.x1 = std::max(d.x1, o.x1);
                d.y1 = std::max(d.y1, o.y1);
                registros_[size_t(anterior)].siguienteGrupo = siguiente;
            } else {
                anterior = g;
            }
            g = siguiente;
        }
        if (destino < 0) {
            // Without a footprint the bounds stay inverted (x0 at the maximum, x1 at the minimum),
            // so no later rectangle meets them and the object remains a group of its own.
            if (r.parte) {
                r.x0 = x0;
                r.y0 = y0;
                r.x1 = x1;
                r.y1 = y1;
            }
            r.ultimo = i;
            r.siguienteGrupo = grupos;
            grupos = i;
        }
    }
    salida.reserve(size_t(n));
    // No pair that Solapan accepts is split between two groups, so the groups can be emitted in
    // any order; this walk starts with the newest.
    for (int32_t g = grupos; g >= 0; g = registros_[size_t(g)].siguienteGrupo) OrdenaGrupo(g, slot, salida);
}

void GEOrdenObjetos::OrdenaGrupo(int32_t primero, int slot, std::vector<GEObjeto3D*>& salida) {
    miembros_.clear();
    for (int32_t m = primero; m >= 0; m = registros_[size_t(m)].siguiente) miembros_.push_back(m);
    const size_t n = miembros_.size();
    for (size_t k = 0; k < n; k++) {
        Registro& r = registros_[size_t(miembros_[k])];
        r.indice = int32_t(k);
        r.puntos = 0;
        r.predecesores = 0;
        r.numPredecesores = 0;
    }
    auto Parte = [&](size_t k) { return registros_[size_t(miembros_[k])].parte; };
    // Up to 24 members fit as bits in the 32-bit predecessor masks. Larger groups use scores,
    // which weigh every pair, overlapping or not.
    if (n > size_t(kMaxPredecesores)) {
        huellas_.resize(n);
        puntos_.assign(n, 0);
        for (size_t k = 0; k < n; k++) {
            GEParteObjeto* p = Parte(k);
            Huella& h = huellas_[k];
            h = Huella{};
            h.parte = p;
            if (!p) continue;
            h.x = p->base.x;
            h.y = p->base.y;
            h.z = p->base.z;
            // A flat plane has c = 1, so its height is -d: base z 10 with altura 5 stores d = -15
            // and gives a top of 15. Sloped tops leave punto false and never use this value.
            h.tope = -p->plano.d;
            h.flags = p->flags;
            h.n = p->n;
            h.punto = p->GetTipo() == GEParteObjeto::TIPO_PUNTO && !(p->flags & GEParteObjeto::FLAG_INCLINADO);
        }
        if (PuntosSimples(n)) {
            const float* __restrict y = ejeY_.data(), * __restrict z = base_.data(), * __restrict t = tope_.data();
            const int32_t* __restrict sg = signo_.data();
            int32_t* __restrict pt = puntos_.data();
            for (size_t q = 0; q < n; q++) {
                const float yq = y[q], zq = z[q], tq = t[q];
                const int32_t sq = sg[q];
                int32_t suma = 0;
                // Puntua's steps on two such points, as selects: above, below, then by y.
                for (size_t r = q + 1; r < n; r++) {
                    // The selects run in reverse priority, because the last one to apply wins. If
                    // r starts at z 20 over q's top of 15, the final line replaces whatever y had
                    // chosen with q's sign.
                    int32_t c = yq >= y[r] ? -1 : 1;
                    c = zq >= t[r] ? -sg[r] : c;
                    c = z[r] >= tq ? sq : c;
                    suma += c;
                    pt[r] -= c;
                }
                // Added rather than assigned: earlier rounds have already subtracted their results
                // from this score.
                pt[q] += suma;
            }
        } else {
            for (size_t q = 0; q < n; q++) {
                const Huella& a = huellas_[q];
                int32_t suma = 0;
                for (size_t r = q + 1; r < n; r++) {
                    const int c = Puntua(a, huellas_[r]);
                    // -1: the earlier goes down and is drawn sooner.
                    suma += c;
                    puntos_[r] -= c;
                }
                puntos_[q] += suma;
            }
        }
        for (size_t k = 0; k < n; k++) registros_[size_t(miembros_[k])].puntos = puntos_[k];
        // The lowest score is drawn first. Three members in clear order A, B, C score -2, 0 and 2.
        // Stability keeps equal scores in chain order.
        std::stable_sort(miembros_.begin(), miembros_.end(), [this](int32_t a, int32_t b) {
            return registros_[size_t(a)].puntos < registros_[size_t(b)].puntos;
        });
        for (int32_t m : miembros_) salida.push_back(registros_[size_t(m)].objeto);
        return;
    }
    for (size_t q = 0; q < n; q++)
        for (size_t r = q + 1; r < n; r++) {
            if (!Solapan(miembros_[q], miembros_[r], slot)) continue;
            // Both footprints exist here, since Solapan rejects a null one. A result of 0 records
            // no dependency.
            int c = Parte(q)->Compara(*Parte(r));
            Registro& a = registros_[size_t(miembros_[q])];
            Registro& b = registros_[size_t(miembros_[r])];
            if (c < 0) {
                b.predecesores |= 1u << q;
                b.numPredecesores++;
            } else if (c > 0) {
                a.predecesores |= 1u << r;
                a.numPredecesores++;
            }
        }
    // The member with the fewest open predecessors goes next; cycles break there.
    uint32_t hechos = 0;
    for (size_t paso = 0; paso < n; paso++) {
        size_t mejor = n;
        for (size_t k = 0; k < n; k++) {
            if (hechos & (1u << k)) continue;
            // The strict comparison gives ties to the lowest index. In a cycle where A precedes B,
            // B precedes C and C precedes A, all have one predecessor; A is taken, which frees B
            // and then C.
            if (mejor == n ||
                registros_[size_t(miembros_[k])].numPredecesores < registros_[size_t(miembros_[mejor])].numPredecesores)
                mejor = k;
        }
        hechos |= 1u << mejor;
        salida.push_back(registros_[size_t(miembros_[mejor])].objeto);
        for (size_t k = 0; k < n; k++) {
            Registro& r = registros_[size_t(miembros_[k])];
            // Only members still waiting are decremented, so each count equals the predecessors
            // not yet drawn.
            if (!(hechos & (1u << k)) && (r.predecesores & (1u << mejor))) r.numPredecesores--;
        }
    }
}
