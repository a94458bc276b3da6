// Reading model geometry and bones, normals and environment coordinates.
#include "EngineGrafico/GEEsqueleto_Objetos3d.h"

#include "EngineGrafico/LectorStream.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// What an object record holds in a given version. nombres means a 32-byte name after the two
// counts, compacto is handed on to the polygon reader, and triangulos means one extra byte ahead
// of the object count.
struct FilaObjetos {
    bool nombres, compacto, triangulos;
};
// The same for a bone record: a 32-byte name, then one further word, each present or not by
// version.
struct FilaHuesos {
    bool nombres, extra;
};

// Codes compare as little-endian words, so "1010" is 0x30313031. A code not listed falls through
// to the fullest layout, here and in FilaDeHuesos. Zero never gets this far, because Lee refuses
// it.
FilaObjetos FilaDeObjetos(uint32_t v) {
    if (v == CodigoVersion("1010") || v == CodigoVersion("1020")) return {false, false, false};
    if (v == CodigoVersion("1030") || v == CodigoVersion("1040")) return {true, false, false};
    if (v == CodigoVersion("1050")) return {true, true, false};
    return {true, true, true};
}

FilaHuesos FilaDeHuesos(uint32_t v) {
    if (v == CodigoVersion("1010")) return {false, false};
    if (v == CodigoVersion("1020") || v == CodigoVersion("1030")) return {true, false};
    return {true, true};
}

} // namespace

// The old model is released before the arguments are checked, so a refused call also leaves the
// object empty. LeeBloque may stop halfway with objects already filled in, and the second Libera
// is what clears them. Normals wait until the whole block has been read.
int GEDatosEsqueleto::Lee(Fichero* f, float escala, uint32_t version, const std::vector<int32_t>& mapa,
                          GestorMateriales* materiales, bool calculaNormales) {
    Libera();
    if (version == 0 || !f) return ERR_VERSION;
    int r = LeeBloque(f, escala, version, mapa, materiales);
    if (r != OK) {
        Libera();
        return r;
    }
    conNormales = calculaNormales ? 1 : 0;
    if (conNormales) CalculaNormales();
    return OK;
}

// Reads in file order: an optional byte, the counts, each object with its polygons and bone
// ranges, then the bones. Each count is held against the bytes left, or against kMaxHuesos, before
// memory is sized from it. An early return leaves partial data for Lee to release.
int GEDatosEsqueleto::LeeBloque(Fichero* f, float escala, uint32_t version, const std::vector<int32_t>& mapa,
                                GestorMateriales* materiales) {
    const FilaObjetos fo = FilaDeObjetos(version);
    const FilaHuesos fh = FilaDeHuesos(version);
    LectorStream r(f);
    if (fo.triangulos && !r.Lee(&triangulos, 1)) return ERR_CUENTA;
    uint32_t n = 0, b = 0;
    if (!r.LeeUint32(n) || !r.LeeUint32(b)) return ERR_CUENTA;
    // An object takes 8 bytes at least; a bone's index belongs in the 64-bit pose masks.
    if (n > r.Restante() / 8 || b > kMaxHuesos) return ERR_CUENTA;
    if (pools.Crea(2000, 2000) != 0) return ERR_MEMORIA;
    objetos.resize(n);
    // Material numbers the reader of polygons accepts: skipped entries name no material.
    std::vector<uint32_t> mapaU(mapa.size());
    for (size_t i = 0; i < mapa.size(); i++) mapaU[i] = mapa[i] < 0 ? 0xFFFFFFFFu : uint32_t(mapa[i]);
    for (uint32_t o = 0; o < n; o++) {
        GEObjetoEsqueleto& ob = objetos[o];
        uint32_t nv = 0, np = 0;
        if (!r.LeeUint32(nv) || !r.LeeUint32(np)) return ERR_CUENTA;
        if (fo.nombres) {
            if (!r.Lee(ob.nombre, 32)) return ERR_CUENTA;
            ob.nombre[31] = 0;
        }
        // A vertex is three floats, 12 bytes. Dividing what is left, rather than multiplying nv,
        // keeps a huge count from wrapping.
        if (nv > r.Restante() / 12) return ERR_VERTICES;
        ob.numVertices = nv;
        ob.vertices.resize(size_t(nv) * 3);
        for (float& c : ob.vertices) {
            if (!r.LeeFloat(c)) return ERR_VERTICES;
            c *= escala;
        }
        // A compact polygon takes 2 bytes at least.
        if (np > r.Restante() / 2) return ERR_POLIGONO;
        ob.poligonos.resize(np);
        GELectorPoligono lp;
        for (uint32_t p = 0; p < np; p++) {
            if (lp.Init(&pools, f, &ob.poligonos[p]) != 0) return ERR_POLIGONO;
            if (lp.Lee(fo.compacto, mapaU.data(), uint32_t(mapaU.size()), materiales) != 0) return ERR_POLIGONO;
            // Checked once here because CalculaNormales and SetCoordEntorno use these indices with
            // no bounds test of their own.
            const uint16_t* ind = pools.GetIndices(ob.poligonos[p]);
            for (uint32_t k = 0; k < ob.poligonos[p].numVertices; k++)
                if (ind[k] >= nv) return ERR_POLIGONO;
        }
        ob.numPoligonos = np;
        // The polygon reader was given f, not r, so r has to catch up with the stream before it
        // measures or reads the ranges.
        r.Sincroniza();
        // There is one range per bone, 8 bytes each, even where a bone moves nothing: primero
        // equal to fin is accepted as an empty range.
        if (b > r.Restante() / 8) return ERR_RANGO;
        ob.rangos.resize(b);
        for (GERangoHueso& rg : ob.rangos) {
            if (!r.LeeUint32(rg.primero) || !r.LeeUint32(rg.fin)) return ERR_RANGO;
            if (rg.primero > rg.fin || rg.fin > nv) return ERR_RANGO;
        }
    }
    numObjetos = n;
    pools.Ajusta();
    for (GEObjetoEsqueleto& ob : objetos) {
        // Collects the distinct materials in order of first use: polygons with 3, 1, 3 give the
        // list 3, 1.
        ob.materiales.clear();
        for (GEPoligonoMalla& p : ob.poligonos) {
            pools.Resuelve(p);
            if (std::find(ob.materiales.begin(), ob.materiales.end(), p.material) == ob.materiales.end())
                ob.materiales.push_back(p.material);
        }
    }
    // A root has padre -1. Since a parent must have a lower index, bone 0 can only be a root, and
    // the chain of parents cannot loop.
    huesos.resize(b);
    for (uint32_t i = 0; i < b; i++) {
        GEHueso& h = huesos[i];
        if (!r.LeeInt32(h.padre) || !r.LeeFloat(h.x) || !r.LeeFloat(h.y) || !r.LeeFloat(h.z)) return ERR_HUESO;
        // The pose pass reads a parent's finished values: it must come first.
        if (h.padre < -1 || h.padre >= int32_t(i)) return ERR_HUESO;
        h.x *= escala;
        h.y *= escala;
        h.z *= escala;
        if (fh.nombres && !r.Lee(h.nombre, 32)) return ERR_HUESO;
        h.nombre[31] = 0;
        uint32_t extra = 0;
        // The word is read only to move past it; flags starts at zero whatever it holds.
        if (fh.extra && !r.LeeUint32(extra)) return ERR_HUESO;
        h.flags = 0;
    }
    numHuesos = b;
    return OK;
}

void GEDatosEsqueleto::Libera() {
    objetos.clear();
    huesos.clear();
    pools.Libera();
    numObjetos = numHuesos = 0;
    triangulos = conNormales = 0;
}

// With duplicate names the lowest index wins. A null name gives -1, the same as no match.
int32_t GEDatosEsqueleto::FindHueso(const char* nombre) const {
    if (!nombre) return -1;
    for (uint32_t i = 0; i < numHuesos; i++)
        if (IgualTextoSinCaso(huesos[i].nombre, nombre)) return int32_t(i);
    return -1;
}

int32_t GEDatosEsqueleto::FindObjeto(const char* nombre) const {
    if (!nombre) return -1;
    for (uint32_t i = 0; i < numObjetos; i++)
        if (IgualTextoSinCaso(objetos[i].nombre, nombre)) return int32_t(i);
    return -1;
}

// Each vertex normal is the normalised sum of the unit normals of the polygons that use it, so a
// large polygon weighs no more than a small one. Earlier normals are replaced.
void GEDatosEsqueleto::CalculaNormales() {
    for (GEObjetoEsqueleto& ob : objetos) {
        ob.normales.assign(size_t(ob.numVertices) * 3, 0.0f);
        std::vector<uint8_t> tocado(ob.numVertices, 0);
        // Holds the last polygon added to each vertex. The start value matches no real polygon
        // number, so polygon 0 is not mistaken for one already counted.
        std::vector<uint32_t> marca(ob.numVertices, 0xFFFFFFFFu);
        const float* v = ob.vertices.data();
        for (uint32_t p = 0; p < ob.numPoligonos; p++) {
            const GEPoligonoMalla& pol = ob.poligonos[p];
            if (pol.numVertices < 3) continue;
            const uint16_t* ind = pools.GetIndices(pol);
            const float* a = v + size_t(ind[0]) * 3;
            const float* b = v + size_t(ind[1]) * 3;
            const float* c = v + size_t(ind[2]) * 3;
            float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            // Cross product of two edges from the first corner; further corners do not affect it.
            // For (0,0,0), (1,0,0), (0,1,0) it gives (0,0,1), and the reverse winding gives
            // (0,0,-1).
            float nx = e1[1] * e2[2] - e1[2] * e2[1];
            float ny = e1[2] * e2[0] - e1[0] * e2[2];
            float nz = e1[0] * e2[1] - e1[1] * e2[0];
            float l = std::sqrt(nx * nx + ny * ny + nz * nz);
            // Corners in a line give length zero. The division is skipped and the polygon adds a
            // zero vector.
            if (l > 0.0f) {
                nx /= l;
                ny /= l;
                nz /= l;
            }
            for (uint32_t k = 0; k < pol.numVertices; k++) {
                uint32_t i = ind[k];
                if (marca[i] == p) continue; // a polygon counts once per vertex
                marca[i] = p;
                tocado[i] = 1;
                ob.normales[size_t(i) * 3] += nx;
                ob.normales[size_t(i) * 3 + 1] += ny;
                ob.normales[size_t(i) * 3 + 2] += nz;
            }
        }
        for (uint32_t i = 0; i < ob.numVertices; i++) {
            // A vertex in no polygon of three or more corners keeps the zero normal.
            if (!tocado[i]) continue;
            float* n = &ob.normales[size_t(i) * 3];
            float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (l > 0.0f) {
                n[0] /= l;
                n[1] /= l;
                n[2] /= l;
            }
        }
    }
}

// puntos must hold a point for each vertex of the object, since the polygon indices pick straight
// from it. The coordinates in the pool are overwritten.
void GEDatosEsqueleto::SetCoordEntorno(uint32_t objeto, const float* puntos, uint32_t paso) {
    if (objeto >= numObjetos || !puntos) return;
    GEObjetoEsqueleto& ob = objetos[objeto];
    for (GEPoligonoMalla& p : ob.poligonos) {
        const uint16_t* ind = pools.GetIndices(p);
        CoordPoligono* co = pools.GetCoords(p);
        if (!ind || !co) continue;
        for (uint32_t k = 0; k < p.numVertices; k++) {
            const float* q = puntos + size_t(ind[k]) * paso;
            // 4194304 is 64 times 65536, so a texel counts 65536 units: -1 gives 0, 0 gives
            // 2097152 (texel 32) and 1 gives 4194304.
            co[k].u = (q[0] + 1.0f) * 0.5f * 4194304.0f;
            co[k].v = (q[1] + 1.0f) * 0.5f * 4194304.0f;
        }
    }
}
