// Posing bones, transforming vertices to the screen and casting the planar shadow.
#include "EngineGrafico/Animacion/GEObjetoMalla.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "EngineGrafico/GEEsqueleto_Objetos3d.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GestorMateriales.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Turns a skeleton and its animation tracks into screen vertices, in two stages that share
// reusable buffers. CalculaPose samples and blends the tracks and leaves a world transform per
// bone in the node buffer; Transforma then reads that buffer and writes the vertices of one
// object, either as the model or as its shadow on the ground. The pose must therefore be computed
// first, with the same geometry. The mesh object owns the geometry and holds one counted use of
// the shared material manager, taken on loading and given back on release.
int GEBufferNodos::Prepara(uint32_t n, const uint32_t m[2]) {
    // Grows and never shrinks: after a model of 50 bones, one of 20 allocates nothing. Old nodes
    // then keep their contents, which CalculaPose overwrites bone by bone.
    if (n > capacidad) {
        nodos.assign(n, TransformNodo{});
        capacidad = n;
    }
    mascara[0] = m[0];
    mascara[1] = m[1];
    return 0;
}

void GEBufferNodos::Libera() {
    nodos.clear();
    nodos.shrink_to_fit();
    // Has to drop together with the array, or the next Prepara would take the empty array for a
    // large enough one.
    capacidad = 0;
}

// Vertices, normals and bone matrices grow separately, so drawing without normals never allocates
// them. Kept arrays are not cleared; Transforma marks the vertices itself.
int GEMallaBuffer::Prepara(uint32_t v, uint32_t huesos, bool conNormales) {
    if (v > capVertices) {
        vertices.assign(v, VerticePantalla{});
        capVertices = v;
    }
    if (conNormales && v > capNormales) {
        normales.assign(size_t(v) * 3, 0.0f);
        capNormales = v;
    }
    if (huesos > capHuesos) {
        // Twelve floats per bone: a 3x3 matrix and the bone's screen origin.
        matricesHueso.assign(size_t(huesos) * 12, 0.0f);
        capHuesos = huesos;
    }
    return 0;
}

void GEMallaBuffer::Libera() {
    vertices.clear();
    normales.clear();
    matricesHueso.clear();
    capVertices = capNormales = capHuesos = 0;
}

// usaMateriales makes sure that a use of the material manager is given back once, however many
// times this is called.
void GEObjetoMalla::Libera() {
    if (geometria) {
        geometria->Libera();
        geometria.reset();
    }
    if (usaMateriales) {
        BajaUsoMateriales();
        usaMateriales = false;
    }
    materiales = nullptr;
    mapaMateriales.clear();
}

// Takes ownership of g. Libera must run first, since afterwards it would free the new geometry and
// give back the new use.
void GEObjetoMalla::SetGeometria(std::unique_ptr<GEDatosEsqueleto> g) {
    Libera();
    geometria = std::move(g);
    SubeUsoMateriales();
    usaMateriales = true;
    materiales = &GetGestorMaterialesGlobal();
    mapaMateriales.clear();
}

int GELectorMalla::Init(Fichero* f, GEObjetoMalla* m, const GETransformacionColor* t1, const GETransformacionColor* t2,
                        const GETransformacionColor* t3, float escalaLectura, uint8_t conEntorno) {
    if (!f) return ERR_STREAM;
    if (!m) return ERR_MALLA;
    Init(f, t1, t2, t3);
    malla = m;
    escala = escalaLectura;
    entorno = conEntorno;
    return OK;
}

// Reads the materials and then the geometry, which needs the material map. The geometry is built
// apart and moved into the mesh only when it has been read whole.
int GELectorMalla::Lee(uint32_t version) {
    if (!fichero) return ERR_STREAM;
    if (!malla) return ERR_MALLA;
    // Gives back any use held from before; the flag set below then stands for the one the material
    // reader takes.
    malla->Libera();
    // The material reader takes a use of the shared manager whatever happens.
    malla->usaMateriales = true;
    malla->materiales = &GetGestorMaterialesGlobal();
    const bool nombres = version != CodigoVersion("1010") && version != CodigoVersion("1020");
    int r = LeeMateriales(nombres, malla->mapaMateriales);
    if (r == OK) {
        auto geo = std::make_unique<GEDatosEsqueleto>();
        if (geo->Lee(fichero, escala, version, malla->mapaMateriales, malla->materiales, entorno != 0) != 0) {
            r = ERR_GEOMETRIA;
        } else {
            if (geo->numHuesos > 0) {
                malla->reposo[0] = geo->huesos[0].x;
                malla->reposo[1] = geo->huesos[0].y;
                malla->reposo[2] = geo->huesos[0].z;
            }
            malla->geometria = std::move(geo);
        }
    }
    // Leaves the mesh empty on failure and returns the material use taken above.
    if (r != OK) malla->Libera();
    return r;
}

// Replaces the whole flag word. Transforma reads bits 1 and 2 from it to turn a bone's vertices
// towards the viewer; an index past the bones is ignored.
void GEObjetoMalla::SetFlagsHueso(uint32_t i, uint32_t flags) {
    if (geometria && i < geometria->numHuesos) geometria->huesos[i].flags = flags;
}

// Drops the bones that have no vertices in the object, then brings back the ancestors of those
// that remain, because a child's transform is built on its parent's. A negative or unknown object
// skips the first step.
void GEObjetoMalla::AjustaMascara(uint32_t m[2], int32_t objeto) const {
    if (!geometria) return;
    const uint32_t nb = geometria->numHuesos;
    // Bone 37 is bit 5 of word 1.
    auto En = [&](uint32_t i) { return (m[i >> 5] >> (i & 31)) & 1u; };
    if (objeto >= 0 && uint32_t(objeto) < geometria->numObjetos) {
        const std::vector<GERangoHueso>& r = geometria->objetos[size_t(objeto)].rangos;
        for (uint32_t i = 0; i < nb; i++)
            if (r[i].primero == r[i].fin) m[i >> 5] &= ~(1u << (i & 31));
    }
    // Runs from the last bone down so that one pass climbs whole chains, which relies on parents
    // having lower indices than their children. In a chain 0, 1, 2 with only bone 2 set, 2 sets 1
    // and then 1 sets 0.
    for (uint32_t i = nb; i-- > 0;) {
        int32_t p = geometria->huesos[i].padre;
        if (En(i) && p >= 0) m[uint32_t(p) >> 5] |= 1u << (uint32_t(p) & 31);
    }
}

// Needs the node's local rotation and translation set and its parent already finished.
void GEObjetoMalla::CalculaTransformNodo(uint32_t i, GEBufferNodos& nb) const {
    const GEHueso& h = geometria->huesos[i];
    TransformNodo& n = nb.nodos[i];
    if (h.padre < 0) {
        n.mundo = n.local;
        n.posicion[0] = h.x + n.traslacion[0];
        n.posicion[1] = h.y + n.traslacion[1];
        n.posicion[2] = h.z + n.traslacion[2];
    } else {
        const GEHueso& hp = geometria->huesos[size_t(h.padre)];
        const TransformNodo& p = nb.nodos[size_t(h.padre)];
        ProductoQuaternion(n.mundo, n.local, p.mundo);
        // Rest positions are in model space, so the parent's is subtracted to get the offset
        // between the two. With rest heights 14 and 10 and a translation of 1, the offset is 5; an
        // unturned parent posed at height 12 puts the bone at 17.
        const float t[3] = {h.x + n.traslacion[0] - hp.x, h.y + n.traslacion[1] - hp.y, h.z + n.traslacion[2] - hp.z};
        for (int r = 0; r < 3; r++)
            n.posicion[r] =
                p.matriz[r * 3] * t[0] + p.matriz[r * 3 + 1] * t[1] + p.matriz[r * 3 + 2] * t[2] + p.posicion[r];
    }
    QuaternionAMatriz(n.matriz, n.mundo);
}

// Goes through the bones in index order, so a parent is ready before its children. The caller's
// mask is copied into nb and adjusted there, leaving params untouched.
int GEObjetoMalla::CalculaPose(const GEParametrosDibujo3D* params, GEBufferNodos& nb, GEControlJuntas* control,
                               int32_t objeto, const float* raiz) {
    if (!params || !geometria || geometria->numObjetos == 0) return 1;
    const uint32_t numHuesos = geometria->numHuesos;
    int r = nb.Prepara(numHuesos, params->mascara);
    if (r != 0) return r;
    AjustaMascara(nb.mascara, objeto);
    const bool bucle1 = params->bucles & 1u, bucle2 = params->bucles & 2u;
    for (uint32_t i = 0; i < numHuesos; i++) {
        TransformNodo& n = nb.nodos[i];
        const GEHueso& h = geometria->huesos[i];
        // A bone outside the mask gets the default transform at its rest position, so nothing from
        // an earlier pose lingers in the reused buffer.
        if (!nb.EnMascara(i)) {
            n = TransformNodo{};
            n.posicion[0] = h.x;
            n.posicion[1] = h.y;
            n.posicion[2] = h.z;
            continue;
        }
        // Without a first set of tracks these defaults stand: no translation and the default
        // rotation.
        Quaternion q1;
        float p1[3] = {};
        if (params->pistas1) {
            q1 = MuestreaRotacion(params->pistas1, i, params->frame1, params->numFrames1, bucle1);
            MuestreaPosicion(params->pistas1, i, params->frame1, params->numFrames1, bucle1, p1);
        }
        if (params->pistas2) {
            Quaternion q2 = MuestreaRotacion(params->pistas2, i, params->frame2, params->numFrames2, bucle2);
            float p2[3];
            MuestreaPosicion(params->pistas2, i, params->frame2, params->numFrames2, bucle2, p2);
            const float t = params->peso;
            // peso is the share of the first animation: 1 gives it alone, 0 the second. Positions
            // of 6 in the first and 2 in the second with 0.25 give 3.
            n.local = InterpolaQuaternion(q2, q1, t);
            for (int d = 0; d < 3; d++) n.traslacion[d] = p2[d] + t * (p1[d] - p2[d]);
        } else {
            n.local = q1;
            std::memcpy(n.traslacion, p1, sizeof p1);
        }
        // Taken off parentless bones only; the others follow through their parent's position.
        if (h.padre < 0 && raiz)
            for (int d = 0; d < 3; d++) n.traslacion[d] -= raiz[d];
        // A controlled bone still gets its sampled rotation and translation first, and the
        // controller receives them in n along with the finished parent.
        if (control && control->Controla(i)) {
            const bool conPadre = h.padre >= 0;
            control->CalculaHueso(i, n, conPadre ? &nb.nodos[size_t(h.padre)] : nullptr,
                                  conPadre ? &geometria->huesos[size_t(h.padre)] : nullptr, h);
        } else {
            CalculaTransformNodo(i, nb);
        }
    }
    // Scaling waits until all bones are done. Inside the loop a child would inherit its parent's
    // scaled matrix and position and then be scaled again.
    if (params->escala != 1.0f) {
        const float s = params->escala;
        for (uint32_t i = 0; i < numHuesos; i++) {
            if (!nb.EnMascara(i)) continue;
            for (float& c : nb.nodos[i].posicion) c *= s;
            for (float& c : nb.nodos[i].matriz) c *= s;
        }
    }
    // Bone 0's position, with the scale already in it.
    if (numHuesos > 0) std::memcpy(posada, nb.nodos[0].posicion, sizeof posada);
    return 0;
}

// This and the two shadow calls differ only in the mode they hand to Transforma.
int GEObjetoMalla::TransformaVertices(const GEParametrosDibujo3D* params, const GEBufferNodos& nodos,
                                      GEMallaBuffer& buf, int32_t objeto, const GEProyeccion& proy,
                                      const GEPerspectiva3D& cam) {
    return Transforma(params, nodos, buf, objeto, proy, cam, kVertices);
}

int GEObjetoMalla::TransformaSombra(const GEParametrosDibujo3D* params, const GEBufferNodos& nodos, GEMallaBuffer& buf,
                                    int32_t objeto, const GEProyeccion& proy, const GEPerspectiva3D& cam) {
    return Transforma(params, nodos, buf, objeto, proy, cam, kSombra);
}

int GEObjetoMalla::TransformaSombraPlano(const GEParametrosDibujo3D* params, const GEBufferNodos& nodos,
                                         GEMallaBuffer& buf, int32_t objeto, const GEProyeccion& proy,
                                         const GEPerspectiva3D& cam) {
    return Transforma(params, nodos, buf, objeto, proy, cam, kSombraPlano);
}

// For each bone it builds one matrix from model offsets to the screen and runs the bone's vertices
// through it. Returns 1 when the object does not exist or no vertex was placed.
int GEObjetoMalla::Transforma(const GEParametrosDibujo3D* params, const GEBufferNodos& nb, GEMallaBuffer& buf,
                              int32_t objeto, const GEProyeccion& proy, const GEPerspectiva3D& cam, int modo) {
    const bool sombra = modo != kVertices;
    // The ground under the shadow: flat at 0, or the camera's slope.
    const bool plano = modo == kSombraPlano;
    const float pe = plano ? cam.pendienteX : 0.0f, pg = plano ? cam.pendienteY : 0.0f;
    // Gathers the constant terms, so the ground height at (x, y) is pe * x + pg * y + pk.
    const float pk = plano ? cam.alturaSuelo + pe * cam.offX + pg * cam.offY : 0.0f;
    if (!geometria || geometria->numObjetos == 0 || !params || objeto < 0 || uint32_t(objeto) >= geometria->numObjetos)
        return 1;
    const GEObjetoEsqueleto& ob = geometria->objetos[size_t(objeto)];
    const bool normales = !sombra && geometria->conNormales;
    if (buf.Prepara(ob.numVertices, geometria->numHuesos, normales) != 0) return 1;
    const float* m = proy.m;
    float cx = 0.0f, cy = 0.0f;
    float S[9];
    if (sombra) {
        // The shadow's direction is taken relative to the camera's turn. (cx, cy) is the shift per
        // unit of height: length 0.5 at angle 0 moves a point 10 above flat ground by 5 in x.
        float a = AnguloARadianes(params->direccionSombra - cam.giro);
        float s, c;
        GetSinCosRad(a, s, c);
        cx = params->longitudSombra * c;
        cy = params->longitudSombra * s;
        // A world offset d rises h = dz - (e dx + g dy) over the ground and falls along (cx, cy)
        // onto it: W d is the ground offset, F = M W on the screen.
        const float W[9] = {1.0f - pe * cx, -pg * cx, cx, -pe * cy, 1.0f - pg * cy, cy, 0, 0, 0};
        float Wz[3];
        // Height of the ground under each shifted axis. It stands in for the zero third row of W
        // and is zero itself on flat ground.
        for (int j = 0; j < 3; j++) Wz[j] = pe * W[j] + pg * W[3 + j];
        const float M[9] = {m[0], m[1], m[2], m[6], m[7], m[8], -m[3], -m[4], m[5]};
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) S[i * 3 + j] = M[i * 3] * W[j] + M[i * 3 + 1] * W[3 + j] + M[i * 3 + 2] * Wz[j];
    } else {
        const float M[9] = {m[0], m[1], m[2], m[6], m[7], m[8], -m[3], -m[4], m[5]};
        std::memcpy(S, M, sizeof S);
    }
    // Bones outside the mask place no vertices, so all are marked first; otherwise positions from
    // an earlier use of the buffer would pass for new ones.
    for (uint32_t v = 0; v < ob.numVertices; v++) buf.vertices[v].SetProf(GEMallaBuffer::kSinPosar);
    const uint32_t planos = sombra ? 0u : std::min(cam.numPlanosCorte, 4u);
    buf.numPlanosCorte = planos;
    // A distance of 1 is preset for vertices whose distances are not computed below.
    if (planos > 0) buf.corte.assign(size_t(ob.numVertices) * planos, 1.0f);
    bool alguno = false;
    // Bounded by the buffer too, in case it was prepared for fewer bones.
    const uint32_t nh = geometria->numHuesos < nb.capacidad ? geometria->numHuesos : nb.capacidad;
    for (uint32_t b = 0; b < nh; b++) {
        if (!nb.EnMascara(b)) continue;
        const TransformNodo& n = nb.nodos[b];
        const GEHueso& h = geometria->huesos[b];
        const float* P = n.posicion;
        float X, Y, Z;
        if (sombra) {
            // Height of the bone's origin over the ground, then its landing point. On flat ground
            // with no extra height, (3, 2, 10) with cx 0.5 and cy 0 lands at (8, 2).
            float alt = P[2] + params->alturaSombra - (pe * P[0] + pg * P[1] + pk);
            float gx = P[0] + alt * cx, gy = P[1] + alt * cy;
            X = m[0] * gx + m[1] * gy + proy.ox;
            // elevacionSombra moves the shadow in Y alone and leaves the depth as it was.
            Y = m[6] * gx + m[7] * gy + proy.oy + params->elevacionSombra * m[8];
            Z = proy.oz - (m[3] * gx + m[4] * gy);
            if (plano) {
                const float gz = pe * gx + pg * gy + pk;
                Y += m[8] * gz;
                Z += m[5] * gz;
            }
        } else {
            X = m[0] * P[0] + m[1] * P[1] + proy.ox;
            Y = m[6] * P[0] + m[7] * P[1] + m[8] * P[2] + proy.oy;
            Z = m[5] * P[2] - (m[3] * P[0] + m[4] * P[1]) + proy.oz;
        }
        float C[9];
        // Ignores both pose and camera rotation: x stays x, model height becomes screen -y and
        // model y becomes depth. Only the bone's origin still follows the pose.
        if (h.flags & 2u) {
            const float F[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
            std::memcpy(C, F, sizeof C);
        } else {
            const float* R = n.matriz;
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    C[i * 3 + j] = S[i * 3] * R[j] + S[i * 3 + 1] * R[3 + j] + S[i * 3 + 2] * R[6 + j];
            // Adds a turn about the bone's own x axis whose cosine d comes from the depth of its y
            // axis; d of 0.6 gives a sine of 0.8. The fmax keeps the root real when scale or
            // rounding takes d past 1.
            if (h.flags & 1u) {
                float d = C[7];
                float s = std::sqrt(std::fmax(0.0f, 1.0f - d * d));
                const float Q[9] = {1, 0, 0, 0, d, s, 0, -s, d};
                float T[9];
                for (int i = 0; i < 3; i++)
                    for (int j = 0; j < 3; j++)
                        T[i * 3 + j] = C[i * 3] * Q[j] + C[i * 3 + 1] * Q[3 + j] + C[i * 3 + 2] * Q[6 + j];
                std::memcpy(C, T, sizeof C);
            }
        }
        float* guardada = &buf.matricesHueso[size_t(b) * 12];
        // Saved before any perspective, which is applied per vertex further down.
        std::memcpy(guardada, C, sizeof C);
        guardada[9] = X;
        guardada[10] = Y;
        guardada[11] = Z;
        const GERangoHueso& rg = ob.rangos[b];
        for (uint32_t v = rg.primero; v < rg.fin; v++) {
            const float* p = &ob.vertices[size_t(v) * 3];
            // Vertices are stored in the rest pose, so the bone's rest position is removed before
            // its matrix applies.
            const float u[3] = {p[0] - h.x, p[1] - h.y, p[2] - h.z};
            float o[3] = {C[0] * u[0] + C[1] * u[1] + C[2] * u[2] + X, C[3] * u[0] + C[4] * u[1] + C[5] * u[2] + Y,
                          C[6] * u[0] + C[7] * u[1] + C[8] * u[2] + Z};
            // Shifts to the camera's centre, scales x and y by focal over depth and shifts back.
            // Focal 500 at depth 1000 halves the distance from the centre. Depth itself is not
            // scaled, and at depth 0 the factor 0 puts the vertex on the centre instead of
            // dividing by zero.
            if (cam.perspectiva) {
                o[0] += cam.offX - cam.cx;
                o[1] += cam.offY - cam.cy;
                o[2] += cam.offZ - cam.cz;
                float f = o[2] != 0.0f ? cam.focal / o[2] : 0.0f;
                o[0] *= f;
                o[1] *= f;
                o[0] += cam.cx - cam.offX;
                o[1] += cam.cy - cam.offY;
                o[2] += cam.cz - cam.offZ;
            }
            // A turned-to-face bone's vertices are never cut.
            if (planos > 0 && !(h.flags & 3u)) {
                // The planes are tested in posed model space, so the bone's own matrix is used
                // here and not C, which already includes the screen.
                const float* R = n.matriz;
                const float q[3] = {R[0] * u[0] + R[1] * u[1] + R[2] * u[2] + P[0],
                                    R[3] * u[0] + R[4] * u[1] + R[5] * u[2] + P[1],
                                    R[6] * u[0] + R[7] * u[1] + R[8] * u[2] + P[2]};
                float* d = &buf.corte[size_t(v) * planos];
                for (uint32_t k = 0; k < planos; k++) {
                    const float* pl = cam.planosCorte[k];
                    d[k] = pl[0] * q[0] + pl[1] * q[1] + pl[2] * q[2] + pl[3];
                }
            }
            VerticePantalla& vp = buf.vertices[v];
            vp.x = o[0];
            vp.y = o[1];
            vp.SetProf(o[2]);
            // The first vertex starts the box, since minimo and maximo still hold values from an
            // earlier call. The box is taken after perspective.
            if (!alguno) {
                std::memcpy(buf.minimo, o, sizeof o);
                std::memcpy(buf.maximo, o, sizeof o);
                alguno = true;
            } else {
                for (int d = 0; d < 3; d++) {
                    buf.minimo[d] = std::fmin(buf.minimo[d], o[d]);
                    buf.maximo[d] = std::fmax(buf.maximo[d], o[d]);
                }
            }
            // Directions take the matrix without the origin.
            if (normales) {
                const float* nn = &ob.normales[size_t(v) * 3];
                float* out = &buf.normales[size_t(v) * 3];
                for (int i = 0; i < 3; i++) out[i] = C[i * 3] * nn[0] + C[i * 3 + 1] * nn[1] + C[i * 3 + 2] * nn[2];
            }
        }
    }
    if (!alguno) return 1;
    // Waits for the loop to end because it is given the normals of the whole object.
    if (normales) geometria->SetCoordEntorno(uint32_t(objeto), buf.normales.data());
    return 0;
}
