// Facade climbing queries: landing points on the wall, passing corners, the top edge above or the
// base below a character and what stands on the top edge.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Volumenes/VolColision.h"

#include <cmath>

namespace {

// Looked up once at start-up.
ID_ANIMACION(FACHADA_ENCARAMARSE_A_VALLA);
ID_ANIMACION(SAL_MURO_POR_VALLA);

// Same distance that AMundoFrente puts between a point and the wall, here also used along the
// base.
constexpr float kFrente = 12.0f;

// A character that climbs onto fences, or cannot leave a wall over one, stops just below the top.
bool BajaPocoEnValla(const Bicho* b) {
    // A missing character counts as one that stops just below the top.
    return !b || b->HasAnimacion(FACHADA_ENCARAMARSE_A_VALLA) || !b->HasAnimacion(SAL_MURO_POR_VALLA);
}

bool Cruza(const float* p, const float* d, const float* a, const float* b, float& s) {
    // Line p + t d against the segment a..b seen from above; s is the parameter along the segment.
    const float ex = b[0] - a[0], ey = b[1] - a[1];
    // Zero means the line runs parallel to the segment or the segment has no length seen from
    // above. Only s is limited, so the line extends both ways from p.
    const float den = d[0] * ey - d[1] * ex;
    if (den == 0) return false;
    s = (d[0] * (p[1] - a[1]) - d[1] * (p[0] - a[0])) / den;
    return s >= 0 && s <= 1;
}

} // namespace

const ElementoSobreFachada* DescFachada::PrimerElemento(int32_t arista) const {
    // With several elements on one edge, the earliest in elementos_ wins. The result points into
    // that container, so it must not outlive a change to it.
    for (const ElementoSobreFachada& e : elementos_)
        if (e.arista == arista) return &e;
    return nullptr;
}

float DescFachada::BajadaElemento(const ElementoSobreFachada* e, const Bicho* b, float z) const {
    if (!e) return z;
    switch (e->tipo) {
        case ELEMENTO_VALLA: return BajaPocoEnValla(b) ? z - kBajadaValla : z - kBajadaVallaSalida;
        // Lowers by the full height of the character's volume; without a character or volume the
        // height stays at the edge.
        case ELEMENTO_CANALON: return z - (b && b->volumen ? b->volumen->GetAltura() : 0.0f);
        case ELEMENTO_SALIDA: return z - kBajadaSalida;
        default: return z;
    }
}

void DescFachada::ProyectaPunto(const float* p, float* salida, bool forzado) const {
    if (!p || !salida || !mapa_) return;
    Vertice2D w;
    mapa_->GetDistanciaAltura(p, w);
    // The map moves the point sideways out of any open span. A forced call then places it in front
    // of the wall even if nothing moved; an unforced one puts a moved point on the base plane, and
    // an untouched point is copied exactly, keeping its distance from the wall.
    const bool movido = mapa_->SacaDeTramo(w);
    if (forzado)
        mapa_->AMundoFrente(w, salida);
    else if (movido)
        mapa_->ProyectaEnBase(w, salida);
    else
        for (int k = 0; k < 3; k++) salida[k] = p[k];
}

int DescFachada::ProyectaSegmento(const float* desde, const float* hasta, float* salida) const {
    if (!desde || !hasta || !salida || !mapa_) return 1;
    Vertice2D a, b, objetivo;
    mapa_->GetDistanciaAltura(desde, a);
    mapa_->GetDistanciaAltura(hasta, b);
    // When no way round is found the result is 1 and objetivo is the original target, so salida is
    // still written. Missing arguments also return 1 but leave salida alone.
    const int r = mapa_->BuscaDesvio(a, b, objetivo);
    mapa_->AMundoFrente(objetivo, salida);
    return r;
}

// Probes sideways to the wall's side edge, finds the neighbour joined there at that height, and
// places one point on each side of the corner. A return of 0 alone does not mean there is a corner
// to pass: the caller must also look at vecina and pasable.
int DescFachada::BuscaPasoEsquina(bool derecha, const float* p, float* puntoAqui, float* puntoVecina,
                                  DescFachada** vecina, bool* pasable, bool* pasado) {
    if (!p || !puntoAqui || !puntoVecina || !vecina || !pasable || !pasado || !mapa_) return 1;
    *vecina = nullptr;
    *pasable = *pasado = false;
    Vertice2D w, corte;
    mapa_->GetDistanciaAltura(p, w);
    int32_t alcanzaContorno = 0;
    bool enLado = false;
    const int r = mapa_->SondeoHorizontal(w, derecha, &corte, &alcanzaContorno, &enLado);
    mapa_->AMundoFrente(corte, puntoAqui);
    // An opening in the way, or an outline edge that is not one of the two sides, ends the search
    // with puntoAqui at the place reached and no neighbour.
    if (r || !alcanzaContorno || !enLado) return r;
    float enPared[3];
    // The joint is matched and both corner points are built from the wall position itself, without
    // the offset to the front.
    mapa_->ProyectaEnBase(corte, enPared);
    std::vector<ConexionFachada>& lado = derecha ? conexDer_ : conexIzq_;
    DescFachada* otra = nullptr;
    for (const ConexionFachada& c : lado) {
        if (!c.vecina) continue;
        // The ends of a joint may come in either height order, so they are sorted before testing.
        // Several neighbours can share one side at different heights; the first whose range holds
        // the point is taken.
        const float lo = std::fmin(c.juntaInf[2], c.juntaSup[2]), hi = std::fmax(c.juntaInf[2], c.juntaSup[2]);
        if (enPared[2] >= lo && enPared[2] <= hi) {
            otra = c.vecina;
            break;
        }
    }
    if (!otra) return r;
    const ConexionFachada* conexion = nullptr;
    // The corner data comes from the first record with the neighbour's id, right-hand list first,
    // which need not be the record matched by height.
    for (const auto* lista : {&conexDer_, &conexIzq_}) {
        for (const ConexionFachada& c : *lista)
            if (c.idVecina == otra->GetId()) {
                conexion = &c;
                break;
            }
        if (conexion) break;
    }
    *vecina = otra;
    // Without a record the corner stays impassable. For an outer corner 0x60000000 leaves
    // 0x20000000, above the limit, so it passes; 0x70000000 leaves 0x10000000 and does not.
    if (conexion) {
        *pasable = conexion->esquinaInterior ? conexion->anguloEsquina > 0x20000000u
                                             : 0x80000000u - conexion->anguloEsquina > 0x15555555u;
    }
    // An impassable corner still reports its neighbour, but puntoVecina is not written and
    // puntoAqui keeps the probe's result.
    if (!*pasable) return r;
    auto unitario = [](const float* desdeP, const float* hastaP, float* v) {
        for (int k = 0; k < 3; k++) v[k] = hastaP[k] - desdeP[k];
        const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // Coincident points leave a zero vector instead of dividing by zero.
        if (l > 0)
            for (int k = 0; k < 3; k++) v[k] /= l;
    };
    float izq[3], der[3], v[3];
    GetBase3D(izq, der);
    // Away from the side edge reached: toward the base's other end.
    derecha ? unitario(der, izq, v) : unitario(izq, der, v);
    for (int k = 0; k < 3; k++) puntoAqui[k] = enPared[k] + kFrente * v[k];
    puntoAqui[0] += kFrente * normalFrente_[0];
    puntoAqui[1] += kFrente * normalFrente_[1];
    float oIzq[3], oDer[3];
    otra->GetBase3D(oIzq, oDer);
    // The right side of this wall meets the left side of the neighbour, so moving away from the
    // joint runs from the neighbour's left to its right, and the reverse for the other side.
    derecha ? unitario(oIzq, oDer, v) : unitario(oDer, oIzq, v);
    for (int k = 0; k < 3; k++) puntoVecina[k] = enPared[k] + kFrente * v[k];
    puntoVecina[0] += kFrente * otra->normalFrente_[0];
    puntoVecina[1] += kFrente * otra->normalFrente_[1];
    // d points along the base toward the side being approached. On a base from x 0 to 100 going
    // right, with the corner at 100, puntoAqui lies at x 88: a character at 95 has passed it, one
    // at 50 has not.
    float d[2] = {der[0] - izq[0], der[1] - izq[1]};
    if (!derecha) d[0] = -d[0], d[1] = -d[1];
    *pasado = (puntoAqui[0] - p[0]) * d[0] + (puntoAqui[1] - p[1]) * d[1] < 0;
    return r;
}

int DescFachada::BuscaBordeVertical(const Bicho* b, const float* p, bool arriba, float* salida, int32_t* tipo,
                                    const void** objeto, bool* alcanzado, bool* debajo) const {
    if (!p || !salida || !mapa_) return 1;
    if (arriba) {
        // Going up needs tipo and objeto. It also needs alcanzado to be null, because
        // SondeoVertical rejects that argument in this direction.
        if (!tipo || !objeto) return 1;
        *tipo = 0;
        *objeto = nullptr;
    }
    if (debajo) *debajo = false;
    Vertice2D w, corte;
    mapa_->GetDistanciaAltura(p, w);
    int32_t arista = -1;
    const int r = mapa_->SondeoVertical(w, arriba, &corte, arriba ? &arista : nullptr, alcanzado);
    mapa_->AMundoFrente(corte, salida);
    // arista stays -1 when an opening stopped the probe, so elements are looked up only after
    // reaching the top edge.
    if (!arriba || arista < 0) return r;
    // An outline of n points has n - 3 top edges, numbered from 0.
    const ElementoSobreFachada* e = arista < GetNumPuntos() - 3 ? PrimerElemento(arista) : nullptr;
    if (e) {
        *tipo = e->tipo;
        *objeto = e->GetObjeto();
    }
    salida[2] = BajadaElemento(e, b, salida[2]);
    // Set when the character is already level with or above the lowered stopping point.
    if (debajo) *debajo = p[2] >= salida[2];
    return r;
}

void DescFachada::AjustaPuntoElemento(const Bicho* b, const float* p, float* salida, int32_t* tipo, const void** objeto,
                                      bool bajado) const {
    if (tipo) *tipo = 0;
    if (objeto) *objeto = nullptr;
    if (!cargada_ || !mapa_ || !p || !salida) return;
    int32_t arista = -1;
    // arista becomes 0 or more only if the point lay above the top and was brought down to an
    // edge; in the other cases this first adjustment is final.
    mapa_->AjustaPunto(p, salida, &arista, bajado);
    if (arista < 0) return;
    const ElementoSobreFachada* e = arista < GetNumPuntos() - 3 ? PrimerElemento(arista) : nullptr;
    if (!e) return;
    if (tipo) *tipo = e->tipo;
    if (objeto) *objeto = e->GetObjeto();
    float bajada[3] = {salida[0], salida[1], salida[2]};
    // A fence with its own object is measured from that object's height instead of from the wall's
    // edge.
    if (e->tipo == ELEMENTO_VALLA && e->valla && BajaPocoEnValla(b))
        bajada[2] = e->valla->pos[2] - kBajadaValla;
    else
        bajada[2] = BajadaElemento(e, b, salida[2]);
    // The lowered point may fall into an opening or under the base, so it is adjusted again. With
    // bajado the extra drop is taken from the lowered height, since the first drop was lost when
    // the point was set on the edge.
    mapa_->AjustaPunto(bajada, salida, nullptr, bajado);
}

void DescFachada::CalculaSalida(const Bicho* b, const float* p, float* salida, int32_t* tipo, Bicho** valla,
                                Cable** cable, bool bajado) const {
    int32_t t = 0;
    const void* objeto = nullptr;
    AjustaPuntoElemento(b, p, salida, &t, &objeto, bajado);
    // Other element types are reported as 0 and hand out no object. An exit keeps its type, but
    // valla and cable are both null for it.
    if (t != ELEMENTO_VALLA && t != ELEMENTO_CANALON && t != ELEMENTO_SALIDA) t = 0;
    if (tipo) *tipo = t;
    if (valla) *valla = t == ELEMENTO_VALLA ? static_cast<Bicho*>(const_cast<void*>(objeto)) : nullptr;
    if (cable) *cable = t == ELEMENTO_CANALON ? static_cast<Cable*>(const_cast<void*>(objeto)) : nullptr;
}

void DescFachada::GetBordeSobreBicho(const Bicho* b, float* salida) const {
    if (!b || !salida || !mapa_) return;
    Vertice2D w, borde;
    mapa_->GetDistanciaAltura(b->pos, w);
    // Looks at the character's position along the base and not at its height, ignoring openings
    // and elements. salida is untouched if no edge covers that position.
    if (mapa_->AlturaBordeEn(w, true, borde, nullptr)) return;
    mapa_->AMundoFrente(borde, salida);
}

const ElementoSobreFachada* DescFachada::FindElementoEnFrente(const float* p, float* salida) const {
    const int32_t n = GetNumPuntos();
    if (!p || !salida || n < 4) return nullptr;
    const float d[2] = {normalFrente_[0], normalFrente_[1]};
    // The first top edge crossed by the line through p along the front normal decides. If it holds
    // an element, salida is the crossing; otherwise the search moves to the nearest end of an edge
    // that does hold one.
    for (int32_t i = 2; i <= n - 2; i++) {
        const float* a = GetPunto(i);
        const float* bb = GetPunto(i + 1);
        float s = 0;
        if (!Cruza(p, d, a, bb, s)) continue;
        const float cruce[3] = {a[0] + s * (bb[0] - a[0]), a[1] + s * (bb[1] - a[1]), a[2] + s * (bb[2] - a[2])};
        if (const ElementoSobreFachada* e = PrimerElemento(i - 2)) {
            for (int k = 0; k < 3; k++) salida[k] = cruce[k];
            return e;
        }
        if (n <= 3) return nullptr;
        const ElementoSobreFachada* mejor = nullptr;
        float mejorD = 0;
        for (int32_t j = 2; j <= n - 2; j++) {
            const ElementoSobreFachada* e = PrimerElemento(j - 2);
            if (!e) continue;
            for (const float* q : {GetPunto(j), GetPunto(j + 1)}) {
                const float dd = (q[0] - cruce[0]) * (q[0] - cruce[0]) + (q[1] - cruce[1]) * (q[1] - cruce[1]) +
                                 (q[2] - cruce[2]) * (q[2] - cruce[2]);
                // Distances are squared, which keeps the order. On a tie the earlier edge stays,
                // and salida always matches the element held in mejor.
                if (!mejor || dd < mejorD) {
                    mejor = e;
                    mejorD = dd;
                    for (int k = 0; k < 3; k++) salida[k] = q[k];
                }
            }
        }
        return mejor;
    }
    return nullptr;
}
