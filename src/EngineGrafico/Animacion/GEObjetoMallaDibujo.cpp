// Drawing a posed mesh object: depth words, the shadow silhouette, and the polygons either over
// the depth buffer or in painter's order through the rasteriser each variant needs.
#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/Animacion/RecorteMalla.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEEsqueleto_Objetos3d.h"
#include "EngineGrafico/GestorMateriales.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Bit pattern of the float marker, 0xC7800000, so that it can be compared with the integer word in
// a vertex's z. A quantised word has its top bit clear and so can never equal it.
constexpr uint32_t kPalabraSinPosar = std::bit_cast<uint32_t>(GEMallaBuffer::kSinPosar);
// The largest quantised depth. It fits in 16 bits, which lets OrdenaCaras sort on the low half of
// the word alone.
constexpr uint32_t kProfMax = 65499;

// One face to sort. poligono is its position in the object's polygon list and also its index in
// g_caras, so sorting moves these small records and leaves the deltas where they are.
struct EntradaOrden {
    uint32_t poligono = 0;
    uint32_t clave = 0;
};

// Shared by every draw: main thread only.
DeltasCara g_caras[GEObjetoMalla::kMaxCaras];
EntradaOrden g_orden[GEObjetoMalla::kMaxCaras];
EntradaOrden g_ordenAux[GEObjetoMalla::kMaxCaras];
// Written only by a draw that reaches the sort. A depth-buffer draw, or one refused earlier,
// leaves the previous count.
uint32_t g_numOrdenadas = 0;
// Holds the pieces between Corta and PorPiezas, so a cut polygon is drawn before the next one is
// cut.
RecorteMalla g_recorte;

// Stable sort on the low 16 bits of the key, largest first, four bits per pass.
void OrdenaCaras(EntradaOrden* e, EntradaOrden* aux, uint32_t n) {
    // Least significant digit first: each pass must keep the order of the previous one, so the
    // scatter runs forwards through e. Every pass ends by copying back, so the result is in e.
    for (uint32_t desp = 0; desp < 16; desp += 4) {
        uint32_t cuenta[17] = {};
        // Digit d belongs in bucket 15 - d, which puts large digits first. Counting one slot
        // higher makes cuenta[15 - d] the start of that bucket after the running sum: digit 15 is
        // counted in slot 1 and starts at cuenta[0], which is 0.
        for (uint32_t i = 0; i < n; i++) cuenta[16 - ((e[i].clave >> desp) & 15u)]++;
        for (uint32_t b = 1; b < 17; b++) cuenta[b] += cuenta[b - 1];
        for (uint32_t i = 0; i < n; i++) aux[cuenta[15 - ((e[i].clave >> desp) & 15u)]++] = e[i];
        for (uint32_t i = 0; i < n; i++) e[i] = aux[i];
    }
}

// The material of a polygon, its palette row and its texture offset.
struct EstadoMaterial {
    // The material the other fields describe, after remapping. -1 means none chosen yet, and fila
    // is still null then, so a remapped -1 is refused at that point.
    int32_t actual = -1;
    const GEInfoMaterial* info = nullptr;
    const uint16_t* fila = nullptr;
    const uint16_t* ancha = nullptr; // the texels through the row, or null
    float du = 0.0f, dv = 0.0f;
    bool sinFila = false; // a material's palette lacks the row

    // False when the polygon cannot be drawn (no such material, or its palette lacks the row).
    bool Elige(int32_t m, const GEParametrosDibujo3D& params, GestorMateriales& gm, int32_t filaPaleta,
               const GEControlJuntas* control) {
        // Remapped before the comparison, so that two material numbers mapped to the same one
        // share the cached state.
        if (params.remapMateriales) m = params.remapMateriales[m];
        // Consecutive polygons of one material skip the lookup. A refused material is remembered
        // too, through its null row.
        if (m == actual) return fila != nullptr;
        actual = m;
        GEInfoMaterial* mat = gm.GetMaterial(m);
        info = mat;
        fila = mat && mat->paleta && mat->texeles ? mat->paleta->GetFila(filaPaleta) : nullptr;
        ancha = fila ? mat->ancha.Prepara(mat->texeles, int32_t(mat->ancho), int32_t(mat->alto), false, fila,
                                          mat->paleta->GetVersion())
                     : nullptr;
        // Cleared for each new material, or a material without displacement would inherit the
        // offset of the one before.
        du = dv = 0.0f;
        // Never cleared during a draw: the remaining polygons are still drawn, and Dibuja returns
        // 1 at the end. A material with a palette but no texels raises it too; a missing material,
        // or one without a palette, is skipped without raising it.
        if (mat && mat->paleta && !fila) sinFila = true;
        if (control && mat && control->DesplazaMaterial(m)) {
            control->GetDesplazamiento(m, du, dv);
            du *= mat->factorU;
            dv *= mat->factorV;
        }
        return fila != nullptr;
    }
};

// Packs 8-bit channels into 5, 6 and 5 bits by dropping the low ones: {255, 128, 0} gives 31 << 11
// plus 32 << 5, which is 0xFC00.
uint16_t Color565(const uint8_t c[3]) {
    return uint16_t((uint32_t(c[0] >> 3) << 11) | (uint32_t(c[1] >> 2) << 5) | uint32_t(c[2] >> 3));
}

} // namespace

int GEObjetoMalla::CuantizaProfundidad(const float minimo[3], const float maximo[3], const GEParametrosDibujo3D* params,
                                       const GEBufferNodos& nodos, GEMallaBuffer& buf, int32_t objeto) const {
    return Cuantiza(minimo, maximo, params, nodos, buf, objeto, false);
}

int GEObjetoMalla::CuantizaProfundidadAltura(const float minimo[3], const float maximo[3],
                                             const GEParametrosDibujo3D* params, const GEBufferNodos& nodos,
                                             GEMallaBuffer& buf, int32_t objeto) const {
    return Cuantiza(minimo, maximo, params, nodos, buf, objeto, true);
}

// Replaces each posed vertex's float depth with an integer word, in place. It must therefore run
// once after each transform and before Dibuja, since a second run would take the words for depths.
int GEObjetoMalla::Cuantiza(const float minimo[3], const float maximo[3], const GEParametrosDibujo3D*,
                            const GEBufferNodos& nb, GEMallaBuffer& buf, int32_t objeto, bool altura) const {
    if (!geometria || geometria->numObjetos == 0 || objeto < 0 || uint32_t(objeto) >= geometria->numObjetos) return 1;
    const GEObjetoEsqueleto& ob = geometria->objetos[size_t(objeto)];
    if (ob.numVertices == 0 || buf.vertices.size() < ob.numVertices) return 1;
    // Widened to whole units. With minimo z 10.2 and maximo z 109.5 the range is 10 to 110 and g
    // is 654.99, so a vertex at depth 60 gets 32749. Models sharing an image need the same limits,
    // or their depths could not be compared.
    const float lo = std::floor(minimo[2]), hi = std::ceil(maximo[2]);
    buf.minimo[2] = minimo[2];
    buf.maximo[2] = maximo[2];
    // A flat range (or a broken box) puts every vertex at depth 0.
    const float g = hi > lo ? float(kProfMax) / (hi - lo) : 0.0f;
    // A bone needs a geometry record, a pose record and a vertex range, so the shortest of the
    // three lists sets the limit.
    const uint32_t nh = std::min(std::min(geometria->numHuesos, nb.capacidad), uint32_t(ob.rangos.size()));
    for (uint32_t b = 0; b < nh; b++) {
        // The vertices of a bone that was not posed keep their word, so the marker survives for
        // Dibuja to test.
        if (!nb.EnMascara(b)) continue;
        const GERangoHueso& rg = ob.rangos[b];
        const uint32_t fin = std::min(rg.fin, ob.numVertices);
        const TransformNodo& n = nb.nodos[b];
        const GEHueso& h = geometria->huesos[b];
        for (uint32_t v = rg.primero; v < fin; v++) {
            VerticePantalla& vp = buf.vertices[v];
            float d = g * (vp.GetProf() - lo);
            // Vertices outside the box would spill into the auxiliary bits.
            if (!(d > 0.0f)) d = 0.0f;
            // The test before this one is written as a negation so that a NaN depth also becomes
            // 0.
            if (d > float(kProfMax)) d = float(kProfMax);
            uint32_t aux = 10;
            // The height is cut to a whole number and kept in 7 bits: 130.7 becomes 130 and then
            // 2. Heights up to 1, NaN and values too large for an int32_t give 1; the upper bound
            // keeps the conversion defined.
            if (altura) {
                const float* p = &ob.vertices[size_t(v) * 3];
                // The buffer's vertex is already in screen space, so the height is worked out
                // again from the rest vertex: its offset from the bone, through the third row of
                // the bone's matrix, plus the bone's posed z.
                const float H = (p[0] - h.x) * n.matriz[6] + (p[1] - h.y) * n.matriz[7] + (p[2] - h.z) * n.matriz[8] +
                                n.posicion[2];
                // Heights of 128 and more wrap.
                aux = H > 1.0f && H < 2147483520.0f ? uint32_t(int32_t(H)) & 127u : 1u;
            }
            // Depth takes bits 0 to 15 and the auxiliary value bits 23 to 29; the clamp above
            // keeps the two from overlapping. Depth 32749 with value 10 gives 83886080 + 32749.
            vp.z = uint32_t(d) + (aux << 23);
        }
    }
    return 0;
}

// Draws the shadow first so that the object lands on top of it, then takes either the depth-buffer
// path or the painter's path. The object's buffer must already hold quantised words, because both
// paths read z as an integer. A return of 1 does not mean that nothing was drawn: the shadow may
// already be in the image.
int GEObjetoMalla::Dibuja(int32_t filaPaleta, const GEParametrosDibujo3D* params, const GEMallaBuffer* buf,
                          const GEMallaBuffer* bufSombra, GEDibujante3D* dib, int32_t objeto, int32_t objetoSombra,
                          int32_t calidad, GEControlJuntas* control) {
    if (!params || !geometria || geometria->numObjetos == 0 || !dib) return 1;
    // Models read while a world exists have four palette rows, others two.
    if (filaPaleta < 0 || filaPaleta > 3) return 1;
    uint16_t* destino = dib->GetDestino();
    uint32_t* zbuffer = dib->GetZBuffer();
    const int32_t pitch = dib->GetPitch();
    if (!destino || (dib->modoProfundidad && !zbuffer)) return 1;
    const GEPoolPoligonos& pools = geometria->pools;
    // Filled again for each polygon, by the shadow loop and then by Prepara; the rasterisers and
    // Corta read it.
    const VerticePantalla* pv[kMaxVerticesPoligono];

    if (objetoSombra >= 0) {
        if (uint32_t(objetoSombra) >= geometria->numObjetos || !bufSombra) return 1;
        const GEObjetoEsqueleto& ob = geometria->objetos[size_t(objetoSombra)];
        if (bufSombra->vertices.size() < ob.numVertices) return 1;
        const uint16_t c = Color565(params->colorSombra);
        // Without a depth buffer the polygons write kMarcaSilueta instead of a colour, and the
        // real colour is left with the drawer. A later shadow in the same image replaces it for
        // the whole silhouette.
        if (!dib->modoProfundidad) dib->colorSilueta = c;
        for (const GEPoligonoMalla& p : ob.poligonos) {
            const uint16_t* idx = pools.GetIndices(p);
            const uint32_t n = p.numVertices;
            if (!idx || n < 3 || n > kMaxVerticesPoligono) continue;
            // Only the first vertex decides whether a polygon counts as posed; the object's loops
            // below use the same test.
            if (bufSombra->vertices[idx[0]].z == kPalabraSinPosar) continue;
            for (uint32_t k = 0; k < n; k++) pv[k] = &bufSombra->vertices[idx[k]];
            if (dib->modoProfundidad) {
                RasterizaPoligonoColorZFondoIndirecto(n, pv, destino, pitch, c, zbuffer);
            } else {
                RasterizaPoligonoColorProfIndirecto(n, pv, destino, pitch, GEDibujante3D::kMarcaSilueta, 1, nullptr, 0);
            }
        }
    }
    // A shadow alone is a complete draw, so this comes before the checks on buf and the materials.
    if (objeto < 0) return 0;
    if (uint32_t(objeto) >= geometria->numObjetos || !buf || !materiales) return 1;
    const GEObjetoEsqueleto& ob = geometria->objetos[size_t(objeto)];
    if (buf->vertices.size() < ob.numVertices) return 1;

    const bool offsets = control && control->UsaDesplazamiento();
    // Bit 8 is depth-buffer mode, 4 the fast rasterisers, 2 a mesh made of triangles and 1 texture
    // displacement. A calidad other than 0 keeps bit 4 clear whatever the fast level.
    const uint32_t flags = (dib->modoProfundidad ? 8u : 0u) | (offsets ? 1u : 0u) | (geometria->triangulos ? 2u : 0u) |
                           (GetNivelRapido() >= 1 && calidad == 0 ? 4u : 0u);
    const int32_t filtro = (flags & 4u) ? 0 : 2;
    // The global setting keeps this value after the draw returns.
    g_AjustesDibujo.nivelFiltro = filtro;
    const int32_t modo = g_AjustesDibujo.modo;
    const bool triangulos = flags & 2u;
    // 11 and 15 are triangle meshes over the depth buffer, filtered and fast: these are drawn
    // without displacement. In painter's order triangles do receive it.
    const bool conDesplazamiento = (flags & 1u) && !(flags == 11u || flags == 15u);
    // Lives for the whole draw, so the cached material carries over from polygon to polygon and
    // sinFila gathers failures from all of them.
    EstadoMaterial em;
    // Copies, so that the displacement is never added to the geometry's own coordinates.
    CoordTextura coords[kMaxVerticesPoligono];
    const CoordTextura* pc[kMaxVerticesPoligono];
    VerticePantalla copia[kMaxVerticesPoligono];

    // The polygon's pointers (and texture offset); false when it cannot be drawn.
    auto Prepara = [&](const GEPoligonoMalla& p, uint32_t& n) {
        const uint16_t* idx = pools.GetIndices(p);
        const CoordPoligono* cp = pools.GetCoords(p);
        n = p.numVertices;
        if (!idx || !cp || n < 3 || n > kMaxVerticesPoligono) return false;
        if (!em.Elige(int32_t(p.material), *params, *materiales, filaPaleta, conDesplazamiento ? control : nullptr))
            return false;
        for (uint32_t k = 0; k < n; k++) {
            pv[k] = &buf->vertices[idx[k]];
            coords[k].u = cp[k].u + em.du;
            coords[k].v = cp[k].v + em.dv;
            pc[k] = &coords[k];
        }
        return true;
    };
    // With a cut region: the pieces of the prepared polygon outside it, or whether it is whole.
    const uint32_t planos = buf->numPlanosCorte <= RecorteMalla::kMaxPlanos &&
                                    buf->corte.size() >= size_t(ob.numVertices) * buf->numPlanosCorte
                                ? buf->numPlanosCorte
                                : 0u;
    const float* distancias[kMaxVerticesPoligono];
    // Must follow Prepara for the same polygon, since it cuts what pv and pc point to. If the
    // distances do not cover every vertex, planos is 0 and the object is drawn whole.
    auto Corta = [&](const GEPoligonoMalla& p, uint32_t n) {
        if (planos == 0) return RecorteMalla::kEntero;
        const uint16_t* idx = pools.GetIndices(p);
        // Distances are stored vertex by vertex, planos floats each: with 4 planes those of vertex
        // 7 start at 28.
        for (uint32_t k = 0; k < n; k++) distancias[k] = &buf->corte[size_t(idx[k]) * planos];
        return g_recorte.Corta(n, pv, pc, distancias, planos);
    };
    // Each piece's vertices through the rasteriser of whole polygons, or as a fan of triangles.
    auto PorPiezas = [&](auto dibujaPoligono, auto dibujaTriangulo) {
        for (uint32_t i = 0; i < g_recorte.GetNumPiezas(); i++) {
            const uint32_t m = g_recorte.PreparaPieza(i);
            const VerticePantalla* const* qv = g_recorte.GetVertices();
            const CoordTextura* const* qc = g_recorte.GetCoords();
            if (!triangulos) {
                dibujaPoligono(m, qv, qc);
                continue;
            }
            // A piece of 5 vertices gives the triangles 0 1 2, 0 2 3 and 0 3 4. Writing j + 1 < m
            // instead of j < m - 1 avoids unsigned wrap when m is 0.
            for (uint32_t j = 1; j + 1 < m; j++) {
                const VerticePantalla* tv[3] = {qv[0], qv[j], qv[j + 1]};
                const CoordTextura* tc[3] = {qc[0], qc[j], qc[j + 1]};
                dibujaTriangulo(tv, tc);
            }
        }
    };
    // A piece's own face deltas, as a whole polygon's; false for a sliver facing away.
    auto Deltas = [](uint32_t m, const VerticePantalla* const* qv, DeltasCara& c) {
        c.dx1 = qv[m - 1]->x - qv[0]->x;
        c.dy1 = qv[m - 1]->y - qv[0]->y;
        c.dx2 = qv[1]->x - qv[0]->x;
        c.dy2 = qv[1]->y - qv[0]->y;
        // Twice the signed area of the corner at vertex 0. With vertex 0 at (0, 0), the next at
        // (0, 10) and the last at (10, 0) it is 100, a front face; swapping those two gives -100.
        c.area = c.dy2 * c.dx1 - c.dx2 * c.dy1;
        return c.area > 0.0f;
    };

    // The depth buffer settles which surface is visible, so polygons go in stored order without
    // sorting or face deltas.
    if (flags & 8u) {
        for (const GEPoligonoMalla& p : ob.poligonos) {
            const uint16_t* idx = pools.GetIndices(p);
            // The vertex count is tested before idx[0] is read, and unposed polygons leave before
            // any material is looked up.
            if (!idx || p.numVertices == 0 || buf->vertices[idx[0]].z == kPalabraSinPosar) continue;
            uint32_t n = 0;
            if (!Prepara(p, n)) continue;
            const GEInfoMaterial& m = *em.info;
            const int32_t tw = int32_t(m.ancho), th = int32_t(m.alto);
            const RecorteMalla::Resultado r = Corta(p, n);
            // Nothing of the polygon lies outside the cut region.
            if (r == RecorteMalla::kCortado) continue;
            if (r == RecorteMalla::kPiezas) {
                PorPiezas(
                    [&](uint32_t k, const VerticePantalla* const* qv, const CoordTextura* const* qc) {
                        RasterizaPoligonoTexturaZIndirecto(k, qv, qc, destino, pitch, m.texeles, tw, th, em.fila,
                                                           filtro, modo, zbuffer, em.ancha);
                    },
                    [&](const VerticePantalla* const* tv, const CoordTextura* const* tc) {
                        if (flags & 4u)
                            RasterizaTrianguloTexturaZ(tv, tc, destino, pitch, m.texeles, tw, th, em.fila, filtro,
                                                       zbuffer, em.ancha);
                        else
                            RasterizaTrianguloTexturaZFiltrado(tv, tc, destino, pitch, m.texeles, tw, th, em.fila,
                                                               filtro, zbuffer, em.ancha);
                    });
                continue;
            }
            // The triangle rasterisers take no vertex count, so this path relies on the geometry's
            // triangulos flag being true of every polygon.
            if (triangulos) {
                if (flags & 4u) {
                    RasterizaTrianguloTexturaZ(pv, pc, destino, pitch, m.texeles, tw, th, em.fila, filtro, zbuffer,
                                               em.ancha);
                } else {
                    RasterizaTrianguloTexturaZFiltrado(pv, pc, destino, pitch, m.texeles, tw, th, em.fila, filtro,
                                                       zbuffer, em.ancha);
                }
            } else if (conDesplazamiento) {
                // This rasteriser takes vertices and coordinates as plain arrays rather than
                // arrays of pointers, so the vertices are gathered in the order of coords, which
                // already include the displacement.
                for (uint32_t k = 0; k < n; k++) copia[k] = *pv[k];
                RasterizaPoligonoTexturaZ(n, copia, coords, destino, pitch, m.texeles, tw, th, em.fila, filtro, modo,
                                          zbuffer, em.ancha);
            } else {
                RasterizaPoligonoTexturaZIndirecto(n, pv, pc, destino, pitch, m.texeles, tw, th, em.fila, filtro, modo,
                                                   zbuffer, em.ancha);
            }
        }
        return em.sinFila ? 1 : 0;
    }

    // Painter's order: front faces sorted far to near.
    if (ob.poligonos.size() > kMaxCaras) return 1;
    // Polygon numbers index g_caras directly, so the size check above covers the whole list and
    // not just the front faces.
    uint32_t numOrden = 0;
    for (uint32_t k = 0; k < uint32_t(ob.poligonos.size()); k++) {
        const GEPoligonoMalla& p = ob.poligonos[k];
        const uint16_t* idx = pools.GetIndices(p);
        const uint32_t n = p.numVertices;
        if (!idx || n < 3 || n > kMaxVerticesPoligono) continue;
        const VerticePantalla& v0 = buf->vertices[idx[0]];
        if (v0.z == kPalabraSinPosar) continue;
        const VerticePantalla& v1 = buf->vertices[idx[1]];
        const VerticePantalla& vn = buf->vertices[idx[n - 1]];
        DeltasCara& c = g_caras[k];
        c.dx1 = vn.x - v0.x;
        c.dy1 = vn.y - v0.y;
        c.dx2 = v1.x - v0.x;
        c.dy2 = v1.y - v0.y;
        c.area = c.dy2 * c.dx1 - c.dx2 * c.dy1;
        // Drops back faces by sign bit, so an area of exactly +0 stays in, unlike in Deltas, where
        // pieces of zero area are dropped.
        if (std::signbit(c.area)) continue;
        // The key is the smallest word among the vertices. When they all carry auxiliary value 10,
        // that is the face's nearest depth.
        uint32_t clave = v0.z;
        for (uint32_t j = 1; j < n; j++) clave = std::min(clave, buf->vertices[idx[j]].z);
        g_orden[numOrden++] = {k, clave};
    }
    // Because the sort is stable, faces of equal depth are drawn in the model's own order.
    OrdenaCaras(g_orden, g_ordenAux, numOrden);
    g_numOrdenadas = numOrden;
    for (uint32_t i = 0; i < numOrden; i++) {
        const uint32_t k = g_orden[i].poligono;
        uint32_t n = 0;
        // The sort has scattered the polygons, so pointers and material are prepared again for
        // each face as its turn comes.
        if (!Prepara(ob.poligonos[k], n)) continue;
        const GEInfoMaterial& m = *em.info;
        const int32_t tw = int32_t(m.ancho), th = int32_t(m.alto);
        const RecorteMalla::Resultado r = Corta(ob.poligonos[k], n);
        if (r == RecorteMalla::kCortado) continue;
        if (r == RecorteMalla::kPiezas) {
            // A piece has other corners than its polygon, so the deltas in g_caras do not fit it
            // and are computed per piece or fan triangle.
            DeltasCara d;
            PorPiezas(
                [&](uint32_t q, const VerticePantalla* const* qv, const CoordTextura* const* qc) {
                    if (!Deltas(q, qv, d)) return;
                    if (flags & 4u)
                        RasterizaPoligonoTextura(q, qv, qc, destino, pitch, m.texeles, tw, th, em.fila, &d, &d.dx2,
                                                 d.area, filtro, em.ancha);
                    else
                        RasterizaPoligonoTexturaFiltrado(q, qv, qc, destino, pitch, m.texeles, tw, th, em.fila, &d,
                                                         &d.dx2, d.area, filtro, em.ancha);
                },
                [&](const VerticePantalla* const* tv, const CoordTextura* const* tc) {
                    if (!Deltas(3, tv, d)) return;
                    if (flags & 4u)
                        RasterizaTrianguloTextura(tv, tc, destino, pitch, m.texeles, tw, th, em.fila, &d, &d.dx2,
                                                  d.area, filtro, em.ancha);
                    else
                        RasterizaTrianguloTexturaFiltrado(tv, tc, destino, pitch, m.texeles, tw, th, em.fila, &d,
                                                          &d.dx2, d.area, filtro, em.ancha);
                });
            continue;
        }
        // Looked up by polygon number, not by position in the sorted list.
        DeltasCara& c = g_caras[k];
        // 0 is filtered polygons, 2 filtered triangles, 4 fast polygons and 6, the default case,
        // fast triangles.
        switch (flags & 6u) {
            case 0:
                RasterizaPoligonoTexturaFiltrado(n, pv, pc, destino, pitch, m.texeles, tw, th, em.fila, &c, &c.dx2,
                                                 c.area, filtro, em.ancha);
                break;
            case 2:
                RasterizaTrianguloTexturaFiltrado(pv, pc, destino, pitch, m.texeles, tw, th, em.fila, &c, &c.dx2,
                                                  c.area, filtro, em.ancha);
                break;
            case 4:
                RasterizaPoligonoTextura(n, pv, pc, destino, pitch, m.texeles, tw, th, em.fila, &c, &c.dx2, c.area,
                                         filtro, em.ancha);
                break;
            default:
                RasterizaTrianguloTextura(pv, pc, destino, pitch, m.texeles, tw, th, em.fila, &c, &c.dx2, c.area,
                                          filtro, em.ancha);
                break;
        }
    }
    return em.sinFila ? 1 : 0;
}

// The count is taken before drawing, so it includes faces later skipped for their material or for
// lying inside the cut region.
uint32_t GetNumCarasOrdenadas() { return g_numOrdenadas; }
