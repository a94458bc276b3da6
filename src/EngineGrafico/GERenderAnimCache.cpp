// The animation cache's render on a miss through the shared 3D drawer.
#include "EngineGrafico/GERenderAnimCache.h"

#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEClaveBytes.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GERasterizador.h"
#include "EngineGrafico/GestorMateriales.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GETexturaAncha.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <vector>

namespace {

// A null g_Opciones counts as the option being off.
bool QuitaPintadoAdaptativo() { return g_Opciones && g_Opciones->quitaPintadoBichosAdaptativo; }

// Skips m[2] and takes the z terms of x and y away in the depth row, so out[2] is m[5] * z less
// the horizontal part, plus the offset. Subtracting two points put through the same projection
// cancels the offsets, which DibujaVolumen relies on.
void EnVista(const GEProyeccion& pr, const float v[3], float out[3]) {
    const float* m = pr.m;
    out[0] = m[0] * v[0] + m[1] * v[1] + pr.ox;
    out[1] = m[6] * v[0] + m[7] * v[1] + m[8] * v[2] + pr.oy;
    out[2] = m[5] * v[2] - (m[3] * v[0] + m[4] * v[1]) + pr.oz;
}

// Converting a float outside the int32_t range is undefined behaviour, so large values give 0, and
// so does NaN, whose comparison is false. The rest drop their fraction towards zero: -3.7 gives
// -3.
int32_t Trunca(float v) { return std::fabs(v) < 2.0e9f ? int32_t(v) : 0; }

// The members go in one by one, so any padding inside the box cannot make two equal boxes give
// different keys.
void PonCaja(std::vector<uint8_t>& clave, const CajaRender& c) {
    PonClave(clave, c.minimo);
    PonClave(clave, c.maximo);
    PonClave(clave, c.vacia);
}

void PonVertices(std::vector<uint8_t>& clave, const GEMallaBuffer& m) { PonClaveVector(clave, m.vertices); }

} // namespace

// Built on the first call and shared by all callers, together with its drawer and scratch key
// buffers, so one render must end before another begins.
GERenderAnimCache& GetRenderAnimCacheMotor() {
    static GERenderAnimCache r;
    return r;
}

// Any one of these conditions is enough to ask for depth. Renderiza hands the answer to Encuadra,
// so it has to be known before the frame is set up.
bool GERenderAnimCache::UsaProfundidad(const GEObjetoAnimCache& raiz) {
    const GEAnimacion3d* a = raiz.GetModelo();
    if (!a) return false;
    const GEParametrosDibujo3D& prm = a->params;
    return raiz.deAnimador || raiz.GetNumHijos() > 0 || GetNivelRapido() <= 1 || prm.conEsfera || prm.conCuadro ||
           raiz.dibujoCompleto || prm.umbralAltura != 0 || QuitaPintadoAdaptativo();
}

void GERenderAnimCache::LiberaCompartidos() {
    dibujante.Libera();
    LiberaBitmapsEngine2();
}

// Writes the inputs that both the key taken before posing and the one taken after it begin with.
// An input added to the drawing must reach these keys, or an old packing would be put for a
// changed picture.
void GERenderAnimCache::ClaveComun(const GEObjetoAnimCache& raiz, const VistaDibujo& vista, const PeticionRender& p,
                                   std::vector<uint8_t>& k) const {
    // The count changes when widened textures are invalidated, so packings made before that stop
    // matching.
    PonClave(k, GETexturaAncha::GetInvalidaciones());
    PonClave(k, GetNivelRapido());
    PonClave(k, g_AjustesDibujo);
    PonClave(k, QuitaPintadoAdaptativo());
    PonClave(k, p);
    PonClave(k, vista.giro);
    PonClave(k, vista.inclinacion);
    // The presence flag goes in before the optional data, so a key without a projection differs
    // from one with it.
    PonClave(k, vista.proyeccion != nullptr);
    if (vista.proyeccion) PonClave(k, *vista.proyeccion);
    PonClave(k, raiz.zoom);
}

// Leaves the shared state as a real drawing would: the filter level and silhouette colour saved
// after packing are set again, since later renders read and key them. As after a drawing, any
// result but 1 empties the image and the drawer is released.
void GERenderAnimCache::PonMemorizado(const MemoRenderAnim& memo, GEBitmapRLE16& imagen) {
    const int r = GEDibujante3D::PonPaquete(memo.paquete, &imagen);
    g_AjustesDibujo.nivelFiltro = memo.nivelFiltro;
    dibujante.colorSilueta = memo.colorSilueta;
    if (r != 1) imagen.Libera();
    dibujante.Libera();
}

// Returns false only when CalculaCaja reports a cut, and then leaves the image untouched; an empty
// or failed picture still returns true with the image released. There are two chances of reuse: a
// key of the inputs before posing, and a key of the posed and quantised result.
bool GERenderAnimCache::Renderiza(GEObjetoAnimCache& raiz, const VistaDibujo& vista, const PeticionRender& p,
                                  GEBitmapRLE16& imagen) {
    const GEAnimacion3d* a = raiz.GetModelo();
    if (!a || !GEObjetoAnimCache::GetBuffers()) {
        imagen.Libera();
        return true;
    }
    // The pose and all after it follow from the inputs taken here, a joint controller's included
    // when it can give them all: equal to last time's, the kept packing is put without posing.
    MemoRenderAnim* memo = raiz.GetMemo(p.slot);
    bool conPrevia = false;
    if (memo) {
        std::vector<uint8_t>& k = previa;
        k.clear();
        ClaveComun(raiz, vista, p, k);
        PonClave(k, raiz.deAnimador);
        // The silhouette colour left by an earlier render is an input of this one, so it belongs
        // in the key.
        PonClave(k, dibujante.colorSilueta);
        PonClave(k, GetBitmapColorEngine().datos != nullptr);
        PonClave(k, GEObjetoAnimCache::GetBuffers() != nullptr);
        int32_t sitio = 0;
        ClavePrevia(raiz, sitio, raiz.modo, k);
        // Without a controller the key is already complete. When the controller cannot give its
        // whole pose, the key is neither compared nor kept, and reuse rests on the key taken after
        // posing.
        conPrevia = !p.control || p.control->ClavePose(k);
        if (conPrevia && memo->valido && !memo->previa.empty() && memo->previa == k) {
            // ClavePrevia keyed the whole tree with the root's mode, so a hit that skips posing
            // still has to hand that mode to the children.
            PonModos(raiz);
            PonMemorizado(*memo, imagen);
            return true;
        }
        // The old key goes now and comes back only when this render ends in a hit or a finished
        // packing. An early return leaves it empty, which the test above rejects.
        memo->previa.clear();
    }
    CajaRender caja;
    bool cortado = false;
    const bool conVolumen = raiz.CalculaCaja(vista, p, caja, cortado);
    if (cortado) return false;
    // TransformaArbol receives the box and may change it, so the volume is copied first.
    // DibujaVolumen needs both: this one for the sphere's centre, the posed one for the depth
    // range.
    const CajaRender volumen = caja;
    numPoses++;
    raiz.TransformaArbol(vista, p, caja, conVolumen);
    if (!GetBitmapColorEngine().datos && CreaBitmapsEngine() != 0) {
        imagen.Libera();
        return true;
    }
    // Encuadra sets the drawer's size and origin, which the key and both passes read, so it must
    // come before them.
    if (caja.vacia || dibujante.Encuadra(caja.minimo, caja.maximo, UsaProfundidad(raiz)) != 0) {
        dibujante.Libera();
        imagen.Libera();
        return true;
    }
    int32_t lugar = 0;
    // This pass only quantises the depths in the shared vertices. It must run before ClaveArbol,
    // which keys those vertices, and before the drawing pass, which uses them.
    Rasteriza(raiz, lugar, caja, p, false);
    const GEParametrosDibujo3D& prm = a->params;
    const int32_t d = std::clamp<int32_t>(p.detalle, 0, 8);
    // Thresholds 0 and 1 give 1; others are halved once per detail level, so 12 at detail 2 gives
    // 3. The unsigned comparison sends negative values to the shift as well.
    const int32_t umbral = uint32_t(prm.umbralAltura) < 2u ? 1 : (prm.umbralAltura >> d);

    // Everything the drawing and the packing read, but the mesh data, which stays put.
    bool memorizable = memo != nullptr;
    if (memo) {
        std::vector<uint8_t>& k = clave;
        k.clear();
        ClaveComun(raiz, vista, p, k);
        PonClave(k, raiz.posicion);
        PonClave(k, conVolumen);
        PonCaja(k, volumen);
        PonCaja(k, caja);
        PonClave(k, dibujante.ancho);
        PonClave(k, dibujante.alto);
        PonClave(k, dibujante.origenX);
        PonClave(k, dibujante.origenY);
        PonClave(k, dibujante.modoProfundidad);
        // Packing in colour mode turns the shadow's marks into the drawer's silhouette colour.
        if (!dibujante.modoProfundidad) PonClave(k, dibujante.colorSilueta);
        // DibujaVolumen takes the sphere's depth step from this projection's matrix, so it is part
        // of the picture's inputs.
        PonClave(k, GEObjetoAnimCache::GetBuffers()->proyecciones[0]);
        PonClave(k, umbral);
        int32_t sitio = 0;
        memorizable = ClaveArbol(raiz, sitio, p, k);
        if (memorizable && memo->valido && memo->clave == k) {
            PonMemorizado(*memo, imagen);
            // The result matched although the earlier key did not. Keeping the new earlier key
            // lets the same inputs match before posing next time.
            if (conPrevia) memo->previa.swap(previa);
            return true;
        }
        // The memo stays invalid until the new packing is complete, so a drawing that fails to
        // pack cannot be reused.
        memo->valido = false;
    }

    numDibujos++;
    lugar = 0;
    Rasteriza(raiz, lugar, caja, p, true);
    // Works on the depths the model has just written, so it must come after the drawing pass and
    // before the packing.
    if (conVolumen && dibujante.modoProfundidad) DibujaVolumen(raiz, volumen, caja, p, vista);
    const int r = dibujante.CreaBitmap(&imagen, prm.detalle - d, umbral, memorizable ? &memo->paquete : nullptr);
    if (memorizable && memo->paquete.hecho) {
        memo->valido = true;
        // Swapping hands the key over without copying it; the scratch buffer left with the old
        // bytes is cleared before its next use.
        memo->clave.swap(clave);
        // Saved after drawing and packing, because PonMemorizado must restore the values as they
        // stand at this point.
        memo->nivelFiltro = g_AjustesDibujo.nivelFiltro;
        memo->colorSilueta = dibujante.colorSilueta;
        if (conPrevia) memo->previa.swap(previa);
    }
    if (r != 1) imagen.Libera();
    dibujante.Libera();
    return true;
}

// Walks the tree in the same order and with the same drawing conditions as Rasteriza, so each
// place finds the same buffers. A root at 0 with two children, the first having one of its own,
// numbers them 1, 2 and 3. False means the picture must not be kept.
bool GERenderAnimCache::ClaveArbol(GEObjetoAnimCache& o, int32_t& lugar, const PeticionRender& p,
                                   std::vector<uint8_t>& k) {
    const int32_t aqui = lugar++;
    BuffersAnimCache* b = GEObjetoAnimCache::GetBuffers();
    GEAnimacion3d* a = o.GetModelo();
    GEObjetoMalla* malla = a ? a->malla : nullptr;
    const GEDatosEsqueleto* g = malla ? malla->GetGeometria() : nullptr;
    const bool dibujado = o.enUso && b && aqui < GEObjetoAnimCache::kMaxArbol && g && dibujante.listo;
    PonClave(k, &o);
    PonClave(k, aqui);
    PonClave(k, dibujado);
    if (dibujado) {
        const GEParametrosDibujo3D& prm = a->params;
        PonClave(k, malla);
        PonClave(k, g);
        PonClave(k, prm);
        PonClave(k, o.modo);
        PonClave(k, o.dibujoCompleto);
        if (prm.filaObjeto >= 0 || prm.filaSombra >= 0) {
            // Texture offsets move with the controller, which the key does not hold.
            if (p.control && p.control->UsaDesplazamiento()) return false;
            if (prm.filaSombra >= 0) PonVertices(k, b->sombras[aqui]);
            GestorMateriales* gm = malla->GetMateriales();
            PonClave(k, gm);
            if (prm.filaObjeto >= 0) {
                PonVertices(k, b->vertices[aqui]);
                if (gm && uint32_t(prm.filaObjeto) < g->numObjetos) {
                    ClaveMateriales(malla, g, prm, o.modo, k);
                }
            }
        }
    }
    for (int i = 0; i < o.GetNumHijos(); i++) {
        GEObjetoAnimCache* h = o.GetHijo(i);
        const GEObjeto3D* datos = o.GetDatosHijo(i);
        const bool oculto = !h || (datos && (datos->flags & GEObjeto3D::FLAG_OCULTO));
        PonClave(k, oculto);
        if (oculto) {
            // A hidden child uses up one place and its descendants none. The walks must agree on
            // this, or the nodes after it would read another node's vertices.
            lugar++;
            continue;
        }
        if (!ClaveArbol(*h, lugar, p, k)) return false;
    }
    return true;
}

void GERenderAnimCache::PonModos(GEObjetoAnimCache& o) {
    for (int i = 0; i < o.GetNumHijos(); i++) {
        GEObjetoAnimCache* h = o.GetHijo(i);
        const GEObjeto3D* datos = o.GetDatosHijo(i);
        if (!h || (datos && (datos->flags & GEObjeto3D::FLAG_OCULTO))) continue;
        // Set before going down, so the mode reaches the grandchildren through their parent. A
        // hidden child is skipped with its whole branch.
        h->SetModo(o.modo);
        PonModos(*h);
    }
}

void GERenderAnimCache::ClaveMateriales(GEObjetoMalla* malla, const GEDatosEsqueleto* g,
                                        const GEParametrosDibujo3D& prm, int32_t modo, std::vector<uint8_t>& k) {
    GestorMateriales* gm = malla->GetMateriales();
    // ClavePrevia calls this without checking the manager or the upper bound of the row, so both
    // are tested here; nothing is added when either fails.
    if (!gm || prm.filaObjeto < 0 || uint32_t(prm.filaObjeto) >= g->numObjetos) return;
    usados.clear();
    const GEObjetoEsqueleto& ob = g->objetos[size_t(prm.filaObjeto)];
    auto Usa = [this, &prm](uint16_t material) {
        // The remap is applied before looking for duplicates: if 3 and 5 both become 7, material 7
        // is keyed once.
        const int32_t m = prm.remapMateriales ? prm.remapMateriales[material] : material;
        if (std::find(usados.begin(), usados.end(), m) == usados.end()) usados.push_back(m);
    };
    // Remapped in the order of their first use, the object's own materials fall as its polygons'.
    if (!ob.materiales.empty() || ob.poligonos.empty()) {
        for (uint16_t material : ob.materiales) Usa(material);
    } else {
        for (const GEPoligonoMalla& pol : ob.poligonos) Usa(pol.material);
    }
    for (int32_t m : usados) {
        GEInfoMaterial* mat = gm->GetMaterial(m);
        PonClave(k, m);
        PonClave(k, mat);
        if (!mat) continue;
        // A negative mode, or a material without palette or texels, gives a null row, which is
        // keyed too.
        const uint16_t* fila = mat->paleta && mat->texeles && modo >= 0 ? mat->paleta->GetFila(modo) : nullptr;
        PonClave(k, mat->texeles);
        PonClave(k, mat->paleta);
        PonClave(k, mat->ancho);
        PonClave(k, mat->alto);
        PonClave(k, mat->flags);
        PonClave(k, fila);
        // The version tells apart two states of a palette that stays at the same address.
        if (mat->paleta) PonClave(k, mat->paleta->GetVersion());
    }
}

// Takes the root's mode as an argument, because the children's own may still be the last render's.
// It keys what the pose starts from, such as position, angle and light, instead of the posed
// vertices that ClaveArbol reads.
void GERenderAnimCache::ClavePrevia(GEObjetoAnimCache& o, int32_t& lugar, int32_t modo, std::vector<uint8_t>& k) {
    const int32_t aqui = lugar++;
    GEAnimacion3d* a = o.GetModelo();
    GEObjetoMalla* malla = a ? a->malla : nullptr;
    const GEDatosEsqueleto* g = malla ? malla->GetGeometria() : nullptr;
    const bool posado = o.enUso && aqui < GEObjetoAnimCache::kMaxArbol && g;
    PonClave(k, &o);
    PonClave(k, aqui);
    PonClave(k, posado);
    PonClave(k, modo);
    if (posado) {
        const GEParametrosDibujo3D& prm = a->params;
        PonClave(k, a);
        PonClave(k, malla);
        PonClave(k, g);
        PonClave(k, prm);
        PonClave(k, o.dibujoCompleto);
        PonClave(k, o.posicion);
        PonClave(k, o.angulo);
        PonClave(k, o.datosDibujo);
        PonClave(k, o.luz);
        PonClave(k, o.perspectiva);
        PonClave(k, o.centroPerspectiva);
        PonClave(k, malla->GetMateriales());
        if (prm.filaObjeto >= 0) ClaveMateriales(malla, g, prm, modo, k);
    }
    const int32_t n = o.GetNumHijos();
    PonClave(k, n);
    for (int i = 0; i < n; i++) {
        GEObjetoAnimCache* h = o.GetHijo(i);
        const GEObjeto3D* datos = o.GetDatosHijo(i);
        const bool oculto = !h || (datos && (datos->flags & GEObjeto3D::FLAG_OCULTO));
        PonClave(k, oculto);
        if (oculto) {
            lugar++;
            continue;
        }
        ClavePrevia(*h, lugar, modo, k);
    }
}

// Called twice with the place starting at 0: first to quantise the object rows' depths, then to
// draw objects and shadows. A node past kMaxArbol has no buffers and is passed over, though its
// children are still visited.
void GERenderAnimCache::Rasteriza(GEObjetoAnimCache& o, int32_t& lugar, const CajaRender& caja, const PeticionRender& p,
                                  bool dibuja) {
    const int32_t aqui = lugar++;
    BuffersAnimCache* b = GEObjetoAnimCache::GetBuffers();
    GEAnimacion3d* a = o.GetModelo();
    GEObjetoMalla* malla = a ? a->malla : nullptr;
    if (o.enUso && b && aqui < GEObjetoAnimCache::kMaxArbol && malla && malla->GetGeometria() && dibujante.listo) {
        const GEParametrosDibujo3D& prm = a->params;
        if (prm.filaObjeto >= 0 || prm.filaSombra >= 0) {
            if (!dibuja) {
                if (prm.filaObjeto >= 0) {
                    if (prm.umbralAltura != 0)
                        malla->CuantizaProfundidadAltura(caja.minimo, caja.maximo, &prm, b->nodos[aqui],
                                                         b->vertices[aqui], prm.filaObjeto);
                    else
                        malla->CuantizaProfundidad(caja.minimo, caja.maximo, &prm, b->nodos[aqui], b->vertices[aqui],
                                                   prm.filaObjeto);
                }
            } else {
                const int32_t calidad = (o.dibujoCompleto || QuitaPintadoAdaptativo()) ? 1 : 0;
                malla->Dibuja(o.modo, &prm, &b->vertices[aqui], &b->sombras[aqui], &dibujante, prm.filaObjeto,
                              prm.filaSombra, calidad, p.control);
            }
        }
    }
    for (int i = 0; i < o.GetNumHijos(); i++) {
        GEObjetoAnimCache* h = o.GetHijo(i);
        const GEObjeto3D* datos = o.GetDatosHijo(i);
        if (!h || (datos && (datos->flags & GEObjeto3D::FLAG_OCULTO))) {
            lugar++;
            continue;
        }
        Rasteriza(*h, lugar, caja, p, dibuja);
    }
}

// Erases the model's pixels behind the front of its bounding sphere, or outside its bounding quad.
void GERenderAnimCache::DibujaVolumen(const GEObjetoAnimCache& raiz, const CajaRender& volumen, const CajaRender& caja,
                                      const PeticionRender& p, const VistaDibujo& vista) {
    uint32_t* z = dibujante.GetZBuffer();
    uint16_t* destino = dibujante.GetDestino();
    const GEAnimacion3d* a = raiz.GetModelo();
    BuffersAnimCache* b = GEObjetoAnimCache::GetBuffers();
    if (!z || !destino || !a || !b || !vista.proyeccion) return;
    const GEParametrosDibujo3D& prm = a->params;
    // Rounding outwards keeps the whole box within the range. The test after it also stops a flat
    // box or a NaN before the division.
    const float zmin = std::floor(caja.minimo[2]), zmax = std::ceil(caja.maximo[2]);
    if (!(zmax > zmin)) return;
    // Maps the box's depth onto 0 to 65500: a range of 131 gives 500 steps per unit.
    const float g = 65500.0f / (zmax - zmin);
    const int32_t pitch = dibujante.GetPitch();
    // The target pointer is the model's origin, so the frame starts at negative coordinates:
    // origin 40 and width 100 cover columns -40 to 59, with x1 exclusive.
    const int32_t x0 = -dibujante.origenX, y0 = -dibujante.origenY;
    const int32_t x1 = x0 + int32_t(dibujante.ancho), y1 = y0 + int32_t(dibujante.alto);
    // Each detail level halves the scale: zoom 1 at detail 2 gives 0.25.
    const float s = raiz.zoom / float(1 << std::clamp<int32_t>(p.detalle, 0, 8));

    if (prm.conEsfera) {
        float c[3];
        for (int k = 0; k < 3; k++) c[k] = 0.5f * (volumen.minimo[k] + volumen.maximo[k]);
        const int32_t r = Trunca(float(prm.radioEsfera) * s);
        const int32_t cx = int32_t(std::floor(c[0])), cy = int32_t(std::floor(c[1]));
        const int32_t centro = Trunca((c[2] - zmin) * g);
        const float* m = b->proyecciones[0].m;
        // Depth change for one row up the picture. With g at 500 and a ratio of 0.5 it is 250; a
        // zero m[8] gives a flat surface instead of a division by zero.
        const int32_t paso = m[8] != 0.0f ? Trunca(std::fabs(g * m[5] / m[8])) : 0;
        const uint32_t borrado = IsFondoProfundidad() ? 0u : 0xFFFFu;
        for (int32_t i = 0; i <= r; i++) {
            // A radius of one has a single column, at the front.
            const float W = r > 1 ? float(i) * (std::numbers::pi_v<float> / 2.0f) / float(r - 1) : 0.0f;
            // Depth of the sphere's front in this column at the centre row. With centre 30000, g
            // 500 and r 5, column 0 gives 27500 and column 4, at a right angle, gives 30000.
            const int32_t superficie = centro - Trunca(g * float(r) * std::cos(W));
            for (int32_t lado : {cx - i, cx + i}) {
                if (lado < x0 || lado >= x1 || (i == 0 && lado != cx - i)) continue;
                int64_t sup = superficie;
                // Goes from the centre row upwards only. Rows below the frame are skipped but
                // still take their step, since the depth counts from the centre row; 64 bits keep
                // a long descent from overflowing.
                for (int32_t y = cy; y >= y0; y--, sup -= paso) {
                    if (y >= y1) continue;
                    uint32_t& w = z[int64_t(y) * pitch + lado];
                    // Only the low 16 bits are compared, but the whole word is replaced, so the
                    // auxiliary value goes too.
                    if (int64_t(w & 0xFFFFu) > sup) w = borrado;
                }
            }
        }
        return;
    }
    if (!prm.conCuadro) return;
    // The quad's corners, and the drawer's frame: the eight triangles between them take the
    // model's pixels away.
    GEProyeccion P;
    const GEProyeccion& v = *vista.proyeccion;
    P.Init(vista.giro, vista.inclinacion, Vec3{v.ox, v.oy, v.oz});
    const float pos[3] = {raiz.posicion.x, raiz.posicion.y, raiz.posicion.z};
    float o[3];
    EnVista(P, pos, o);
    VerticePantalla q[4], f[4];
    for (int i = 0; i < 4; i++) {
        float e[3];
        EnVista(P, prm.cuadro[i], e);
        // Taken relative to the root's projected position, which is pixel (0, 0) of the target,
        // then brought to the picture's scale.
        q[i].x = s * (e[0] - o[0]);
        q[i].y = s * (e[1] - o[1]);
    }
    const float fx0 = float(x0), fy0 = float(y0), fx1 = float(x1), fy1 = float(y1);
    // Each frame corner faces the nearest quad corner by their order around the quad.
    const float esquinas[4][2] = {{fx0, fy0}, {fx1, fy0}, {fx1, fy1}, {fx0, fy1}};
    int32_t desde = 0;
    float mejor = 0.0f;
    for (int i = 0; i < 4; i++) {
        const float dx = q[i].x - fx0, dy = q[i].y - fy0, dd = dx * dx + dy * dy;
        // Squared distances are enough to find the corner nearest the frame's top left; on a tie
        // the first one stays.
        if (i == 0 || dd < mejor) {
            mejor = dd;
            desde = i;
        }
    }
    // The frame winds the quad's way.
    const float giro = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
    for (int i = 0; i < 4; i++) {
        // A quad wound the other way takes the frame corners as 0, 3, 2, 1, so the top left one
        // stays first and the joining triangles do not cross.
        const int k = giro >= 0.0f ? i : (4 - i) % 4;
        // Starting at desde pairs the top left corner with its nearest quad corner: with desde 2
        // it goes to f[2], and the following ones to f[3], f[0] and f[1].
        f[(desde + i) % 4].x = esquinas[k][0];
        f[(desde + i) % 4].y = esquinas[k][1];
    }
    // The colours show only under policy 0, as policy 1 draws nothing.
    const uint16_t colores[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xF000, 0x0F00, 0x00F0, 0x000F};
    // With the background-depth flag the triangles write colour and depth instead of emptying.
    const int32_t politica = IsFondoProfundidad() ? 0 : 1;
    for (int i = 0; i < 4; i++) {
        const int j = (i + 1) % 4;
        // Each side of the quad and the frame side facing it bound a four-sided strip, split here
        // along q[i] to f[j]. The vertices keep their default depth word of 0, the nearest depth.
        const VerticePantalla t1[3] = {q[i], f[i], f[j]};
        const VerticePantalla t2[3] = {q[i], f[j], q[j]};
        RasterizaPoligonoColorZ(3, t1, destino, pitch, colores[2 * i], 1, z, politica);
        RasterizaPoligonoColorZ(3, t2, destino, pitch, colores[2 * i + 1], 1, z, politica);
    }
}
