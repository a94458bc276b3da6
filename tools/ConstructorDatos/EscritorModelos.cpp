// Writer of model files and the demo models.
#include "ConstructorDatos/EscritorModelos.h"

#include "ConstructorDatos/Ordenes.h"
#include "ConstructorDatos/PosturasFigura.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void U8(std::vector<uint8_t>& b, uint8_t v) { b.push_back(v); }
// Low byte first, whatever the host's own order: 0x1234 goes out as 34 12. U32 and F32 build on
// this, so every number in the file has the same order.
void U16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void U32(std::vector<uint8_t>& b, uint32_t v) {
    U16(b, uint16_t(v));
    U16(b, uint16_t(v >> 16));
}
// The float's bits are copied unchanged into an integer, which U32 then writes out.
void F32(std::vector<uint8_t>& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(b, v);
}
// A name takes exactly 32 bytes: up to 31 characters, the rest zero, so there is at least one
// closing zero. Longer names are cut.
void Nombre(std::vector<uint8_t>& b, const std::string& s) {
    char n[32] = {};
    std::strncpy(n, s.c_str(), 31);
    b.insert(b.end(), n, n + 32);
}
// Drops the fraction toward zero, then clamps, because converting an out-of-range double to
// int16_t would be undefined. 1.9 gives 1, -1.9 gives -1 and 40000 gives 32767.
int16_t I16(double v) {
    v = std::trunc(v);
    return int16_t(v < -32768.0 ? -32768.0 : (v > 32767.0 ? 32767.0 : v));
}
// Four bytes without a terminator; a shorter text is filled with zeros and a longer one is cut.
void Codigo(std::vector<uint8_t>& b, const std::string& s) {
    for (size_t i = 0; i < 4; i++) U8(b, i < s.size() ? uint8_t(s[i]) : 0);
}

} // namespace

// The file is one run of bytes without offsets, so a reader finds each part only by having read
// the sizes before it. The order of the writes and the per-version conditions are therefore the
// format itself.
std::vector<uint8_t> EscribeModelo(const ModeloEscrito& m) {
    const std::string& v = m.version;
    // These switches exclude the older versions by name, so a version string not listed here gets
    // the same layout as "1060". The string itself goes into the header as given.
    const bool nombresMat = v != "1010" && v != "1020";
    const bool nombresObj = nombresMat;
    const bool compacto = v != "1010" && v != "1020" && v != "1030" && v != "1040";
    const bool triangulos = compacto && v != "1050";
    const bool nombresHueso = v != "1010";
    const bool extraHueso = v != "1010" && v != "1020" && v != "1030";
    const bool empaquetadas = compacto;

    std::vector<uint8_t> b;
    Codigo(b, "LDMB");
    Codigo(b, v);
    // The counts of tracks and animations go in the header, although their data closes the file.
    U32(b, uint32_t(m.pistas.size()));
    U32(b, uint32_t(m.animaciones.size()));

    U32(b, uint32_t(m.materiales.size()));
    for (const MaterialModeloEscrito& t : m.materiales) {
        // A non-zero count replaces the whole material: that many zero words follow, with no size,
        // name, palette or texels. A normal material writes 0 here first.
        U32(b, t.saltados);
        if (t.saltados) {
            for (uint32_t i = 0; i < t.saltados; i++) U32(b, 0);
            continue;
        }
        U32(b, t.ancho);
        U32(b, t.alto);
        if (nombresMat) Nombre(b, t.nombre);
        // Palette and texels are filled with zeros or cut to the size the format implies, so a
        // short vector cannot shift what follows.
        for (size_t i = 0; i < 768; i++) U8(b, i < t.paleta.size() ? t.paleta[i] : 0);
        for (size_t i = 0; i < size_t(t.ancho) * t.alto; i++) U8(b, i < t.texeles.size() ? t.texeles[i] : 0);
    }

    if (triangulos) U8(b, m.triangulos);
    U32(b, uint32_t(m.objetos.size()));
    U32(b, uint32_t(m.huesos.size()));
    for (const ObjetoModeloEscrito& o : m.objetos) {
        // The count is in whole vertices but all the floats are written below, so the vector's
        // length must be a multiple of three or the polygons would be read from the wrong place.
        U32(b, uint32_t(o.vertices.size() / 3));
        U32(b, uint32_t(o.poligonos.size()));
        if (nombresObj) Nombre(b, o.nombre);
        for (float c : o.vertices) F32(b, c);
        for (const PoligonoModeloEscrito& p : o.poligonos) {
            if (compacto) {
                // Compact versions hold the vertex count and the material in one byte each, so
                // values above 255 lose their high bits.
                U8(b, uint8_t(p.vertices.size()));
                U8(b, uint8_t(p.material));
            } else {
                U32(b, uint32_t(p.vertices.size()));
                U32(b, p.material);
            }
            // The reader keeps the vertices in the reverse of the file's order.
            for (auto it = p.vertices.rbegin(); it != p.vertices.rend(); ++it) {
                if (compacto) {
                    U16(b, uint16_t(it->indice));
                    // Texture coordinates in fixed point, 4096 for the whole texture: 0.5 becomes
                    // 2048. From 8.0 up the value clamps at 32767.
                    U16(b, uint16_t(I16(double(it->u) * 4096.0)));
                    U16(b, uint16_t(I16(double(it->v) * 4096.0)));
                } else {
                    U32(b, it->indice);
                    F32(b, it->u);
                    F32(b, it->v);
                }
            }
        }
        // One first/end pair for each bone of the model, not for each pair the object happens to
        // have. Missing pairs become 0, 0, an empty range, and surplus ones are dropped.
        for (size_t i = 0; i < m.huesos.size() * 2; i++) U32(b, i < o.rangos.size() ? o.rangos[i] : 0);
    }
    for (const HuesoModeloEscrito& h : m.huesos) {
        // The root's -1 goes out as 0xFFFFFFFF.
        U32(b, uint32_t(h.padre));
        F32(b, h.x);
        F32(b, h.y);
        F32(b, h.z);
        if (nombresHueso) Nombre(b, h.nombre);
        if (extraHueso) U32(b, h.extra);
    }

    for (const PistaModeloEscrita& p : m.pistas) {
        U32(b, uint32_t(p.claves.size()));
        // Packed tracks split each key in two lists, all positions and then all rotations, each
        // with its own count and times. Times are whole numbers in one byte, so a key past 255
        // wraps round; flags and extra points are not stored.
        if (empaquetadas) {
            for (const ClaveModeloEscrita& c : p.claves) {
                U8(b, uint8_t(int32_t(c.tiempo)));
                // Positions in steps of 1/256: 4 units become 1024. The range ends just short of
                // 128 units either way, and anything beyond is clamped.
                for (float x : c.p) U16(b, uint16_t(I16(double(x) * 256.0)));
            }
            U32(b, uint32_t(p.claves.size()));
            for (const ClaveModeloEscrita& c : p.claves) {
                U8(b, uint8_t(int32_t(c.tiempo)));
                // Rotation parts lie between -1 and 1, so the factor 32767 fills the range without
                // clamping: the default q[3] of 1 becomes 32767.
                for (float x : c.q) U16(b, uint16_t(I16(double(x) * 32767.0)));
            }
            continue;
        }
        for (const ClaveModeloEscrita& c : p.claves) {
            F32(b, c.tiempo);
            U32(b, c.flags);
            for (float x : c.p) F32(b, x);
            for (float x : c.q) F32(b, x);
            // The point count is written only with this flag, which has just gone out in the key's
            // flags. Extras without the flag are left out, and the flag with no extras writes a
            // count of 0.
            if (c.flags & 4) {
                U32(b, uint32_t(c.extras.size() / 3));
                for (float x : c.extras) F32(b, x);
            }
        }
    }

    for (const AnimacionModeloEscrita& a : m.animaciones) {
        Nombre(b, a.nombre);
        U32(b, a.f);
        U32(b, 0);
        U32(b, 0);
        U32(b, a.flags);
        for (uint32_t d : a.datos) U32(b, d);
        U32(b, uint32_t(a.pares.size()));
        // A bone without a track has -1, which goes out as 0xFFFFFFFF.
        for (const auto& [hueso, pista] : a.pares) {
            U32(b, hueso);
            U32(b, uint32_t(pista));
        }
    }
    return b;
}

// The version changes only the version string and the animations' f; geometry, bones and tracks
// are the same for all of them, and EscribeModelo makes the differences in layout.
ModeloEscrito ModeloDemo(const std::string& version) {
    ModeloEscrito m;
    m.version = version;
    MaterialModeloEscrito t;
    t.ancho = t.alto = 64;
    t.nombre = "Muneco";
    for (int i = 0; i < 256; i++) {
        t.paleta.push_back(uint8_t(i));
        t.paleta.push_back(uint8_t((i * 3) & 255));
        t.paleta.push_back(uint8_t(255 - i));
    }
    // Squares of 16 texels: where the column and row numbers add up to an odd number the index is
    // 60, elsewhere 120 plus the row. Texel (0, 0) is 120, (16, 0) is 60 and (16, 16) is 136.
    for (uint32_t y = 0; y < 64; y++)
        for (uint32_t x = 0; x < 64; x++) t.texeles.push_back(((x / 16) + (y / 16)) & 1 ? 60 : uint8_t(120 + y));
    m.materiales.push_back(t);

    // Three stacked boxes: hips (bone 0), torso (bone 1), head (bone 2).
    struct Caja {
        float cx, cy, z0, z1, r;
    };
    const Caja cajas[3] = {{0, 0, 8, 14, 4}, {0, 0, 14, 24, 5}, {0, 0, 24, 29, 2.5f}};
    ObjetoModeloEscrito cuerpo;
    cuerpo.nombre = "Cuerpo";
    for (uint32_t k = 0; k < 3; k++) {
        const Caja& c = cajas[k];
        // Taken before this box's corners are added, so it is the index of its first one: 0, 8 and
        // 16.
        uint32_t base = uint32_t(cuerpo.vertices.size() / 3);
        // Corners go round counter-clockwise seen from above, first the four at z0 (0 to 3), then
        // the four at z1 (4 to 7). The Quad calls rely on this numbering.
        const float esq[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (float z : {c.z0, c.z1})
            for (auto& e : esq)
                cuerpo.vertices.insert(cuerpo.vertices.end(), {c.cx + e[0] * c.r, c.cy + e[1] * c.r, z});
        auto Quad = [&](uint32_t a, uint32_t b2, uint32_t c2, uint32_t d) {
            PoligonoModeloEscrito p;
            p.vertices = {{base + a, 0, 0}, {base + b2, 1, 0}, {base + c2, 1, 1}, {base + d, 0, 1}};
            cuerpo.poligonos.push_back(p);
        };
        // Top, bottom, then the four sides, each counter-clockwise seen from outside. The bottom
        // runs 3, 2, 1, 0 for that reason.
        Quad(4, 5, 6, 7);
        Quad(3, 2, 1, 0);
        Quad(0, 1, 5, 4);
        Quad(1, 2, 6, 5);
        Quad(2, 3, 7, 6);
        Quad(3, 0, 4, 7);
        // The end is one past the last vertex: the boxes give 0 to 8, 8 to 16 and 16 to 24, one
        // range per bone in bone order.
        cuerpo.rangos.push_back(base);
        cuerpo.rangos.push_back(base + 8);
    }
    m.objetos.push_back(cuerpo);
    ObjetoModeloEscrito sombra;
    sombra.nombre = "Sombra";
    sombra.vertices = {-6, -6, 0, 6, -6, 0, 6, 6, 0, -6, 6, 0};
    PoligonoModeloEscrito ps;
    ps.vertices = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}};
    sombra.poligonos.push_back(ps);
    // All four shadow corners follow bone 0; the other two bones get empty ranges.
    sombra.rangos = {0, 4, 0, 0, 0, 0};
    m.objetos.push_back(sombra);

    // A chain: the torso hangs from the hips and the head from the torso. The heights 8, 14 and 24
    // are the bottoms of the boxes above, so the two tables must change together.
    m.huesos = {{-1, 0, 0, 8, "Cadera", 0}, {0, 0, 0, 14, "Torso", 0}, {1, 0, 0, 24, "Cabeza", 0}};

    // A rotation about z by a (radians), as a key.
    auto Clave = [](float tiempo, float z, float a) {
        ClaveModeloEscrita c;
        c.tiempo = tiempo;
        c.p[2] = z;
        // A quaternion holds half the angle. For a = 0.2 the parts are about 0.0998 and 0.995, and
        // the first is packed as 3271.
        c.q[2] = std::sin(a / 2);
        c.q[3] = std::cos(a / 2);
        return c;
    };
    // "ANDAR": hips bob, torso sways, head nods against it; the last key repeats the first.
    m.pistas.push_back({{Clave(0, 0, 0), Clave(5, 1.0f, 0), Clave(10, 0, 0)}});
    m.pistas.push_back({{Clave(0, 0, -0.2f), Clave(5, 0, 0.2f), Clave(10, 0, -0.2f)}});
    m.pistas.push_back({{Clave(0, 0, 0.1f), Clave(5, 0, -0.1f), Clave(10, 0, 0.1f)}});
    // "PARAR": the torso settles.
    m.pistas.push_back({{Clave(0, 0, -0.2f), Clave(4, 0, 0)}});
    // "1050" stores the number of frames and the other versions the index of the last one, so 10
    // frames are 10 or 9, and 5 frames are 5 or 4.
    const bool frames1050 = version == "1050";
    AnimacionModeloEscrita andar;
    andar.nombre = "ANDAR";
    andar.f = frames1050 ? 10 : 9;
    // The second number is a track's index in m.pistas, so it depends on the order of the
    // push_back calls above.
    andar.pares = {{0, 0}, {1, 1}, {2, 2}};
    AnimacionModeloEscrita parar;
    parar.nombre = "PARAR";
    parar.f = frames1050 ? 5 : 4;
    // The hips are listed without a track, the torso uses track 3, and the head is not listed.
    parar.pares = {{0, -1}, {1, 3}};
    m.animaciones = {andar, parar};
    return m;
}

ModeloEscrito ModeloFlecha() {
    ModeloEscrito m;
    MaterialModeloEscrito t;
    t.ancho = t.alto = 16;
    t.nombre = "Flecha";
    // From orange to yellow: red stays full while green rises from 128 to 255. Index 160, used for
    // most texels, is (255, 208, 0).
    for (int i = 0; i < 256; i++) t.paleta.insert(t.paleta.end(), {255, uint8_t(128 + i / 2), 0});
    for (uint32_t y = 0; y < 16; y++)
        for (uint32_t x = 0; x < 16; x++) t.texeles.push_back(uint8_t(x + y < 4 || x + y > 26 ? 0 : 160));
    m.materiales.push_back(t);
    ObjetoModeloEscrito o;
    o.nombre = "Flecha";
    // Vertices 0 to 3 are the shaft and 4 to 6 the head, all at z 1, just above the ground.
    o.vertices = {-12, -3, 1, 4, -3, 1, 4, 3, 1, -12, 3, 1, 4, -8, 1, 16, 0, 1, 4, 8, 1};
    PoligonoModeloEscrito asta;
    asta.vertices = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}};
    PoligonoModeloEscrito punta;
    punta.vertices = {{4, 0, 0}, {5, 1, 0.5f}, {6, 0, 1}};
    // p is a copy, so turning it round after the first push leaves the polygon already stored as
    // it was.
    for (PoligonoModeloEscrito p : {asta, punta}) {
        o.poligonos.push_back(p);
        // The other side, for a camera below the ground's plane or a model turned over.
        std::reverse(p.vertices.begin(), p.vertices.end());
        o.poligonos.push_back(p);
    }
    o.rangos = {0, 7};
    m.objetos.push_back(o);
    m.huesos = {{-1, 0, 0, 0, "Flecha", 0}};
    // abajo keeps the defaults, time 0 and no offset, and fin sets only its time, so the arrow
    // rises to 4 at frame 10 and is back at 0 on frame 19, the last.
    ClaveModeloEscrita abajo, arriba, fin;
    arriba.tiempo = 10;
    arriba.p[2] = 4;
    fin.tiempo = 19;
    m.pistas.push_back({{abajo, arriba, fin}});
    AnimacionModeloEscrita base;
    base.nombre = "BASE";
    base.f = 19;
    base.pares = {{0, 0}};
    m.animaciones = {base};
    return m;
}

// Bones and body are built by one of two loops: solid boxes when there are pieces, otherwise one
// upright quad per bone. Both must add one bone and one vertex range for each entry of d.huesos,
// in that order, since ranges and track pairs refer to bones by index.
ModeloEscrito ModeloFigura(const DescripcionFigura& d) {
    ModeloEscrito m;
    for (size_t k = 0; k < d.materiales.size(); k++) {
        MaterialModeloEscrito t;
        t.ancho = t.alto = 16;
        t.nombre = d.materiales[k];
        if (k < d.colores.size()) {
            // Index i is the colour at (96 + i) / 352 of its light: four bands of rows, lit to dark.
            for (int i = 0; i < 256; i++)
                for (uint8_t c : d.colores[k]) t.paleta.push_back(uint8_t(c * (96 + i) / 351));
            // Rows 0 to 3 use index 255, then each four rows use 205, 155 and 105. A colour part
            // of 200 comes out as 200, 171, 143 and 114, the unchanged colour on top.
            for (uint32_t y = 0; y < 16; y++) t.texeles.insert(t.texeles.end(), 16, uint8_t(255 - 50 * (y / 4)));
        } else {
            for (int i = 0; i < 256; i++)
                t.paleta.insert(t.paleta.end(), {uint8_t(i), uint8_t(i / 2), uint8_t(k * 90)});
            t.texeles.assign(16 * 16, uint8_t(100 + 40 * k));
        }
        m.materiales.push_back(t);
    }
    ObjetoModeloEscrito cuerpo;
    cuerpo.nombre = "Cuerpo";
    // At least 1, so that the remainders taken below never divide by zero.
    const uint32_t numMateriales = uint32_t(d.materiales.empty() ? 1 : d.materiales.size());
    if (!d.piezas.empty()) {
        // Pieces are gathered bone by bone because an object has only one vertex range per bone,
        // so a bone's boxes must lie together whatever their order in d.piezas. A piece whose bone
        // does not exist is not written.
        for (uint32_t h = 0; h < d.huesos.size(); h++) {
            const uint32_t primero = uint32_t(cuerpo.vertices.size() / 3);
            for (const DescripcionFigura::Pieza& p : d.piezas) {
                if (p.hueso != h) continue;
                const uint32_t base = uint32_t(cuerpo.vertices.size() / 3);
                const float esq[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                // pos is used as it is, without adding the bone's position. The box reaches
                // medida[0] and medida[1] to either side and rises medida[2] from its base.
                for (float z : {p.pos[2], p.pos[2] + p.medida[2]})
                    for (const auto& e : esq)
                        cuerpo.vertices.insert(cuerpo.vertices.end(),
                                               {p.pos[0] + e[0] * p.medida[0], p.pos[1] + e[1] * p.medida[1], z});
                // Each face samples one band of its material's rows: 0 the top, 3 the bottom.
                auto Cara = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t e, int banda) {
                    // The margins keep the samples inside one band of four rows: band 0 spans 0.03
                    // to 0.22, which is 0.48 to 3.52 of the 16 rows, and band 3 spans 0.78 to
                    // 0.97.
                    const float v0 = float(banda) * 0.25f + 0.03f, v1 = v0 + 0.19f;
                    PoligonoModeloEscrito q;
                    q.material = p.material % numMateriales;
                    q.vertices = {
                        {base + a, 0.1f, v0}, {base + b, 0.9f, v0}, {base + c, 0.9f, v1}, {base + e, 0.1f, v1}};
                    cuerpo.poligonos.push_back(q);
                    // Both windings: whichever way the box is turned, its faces toward the camera fill.
                    std::reverse(q.vertices.begin(), q.vertices.end());
                    cuerpo.poligonos.push_back(q);
                };
                // Top in band 0, bottom in band 3, the faces across x in band 1 and those across y
                // in band 2.
                Cara(4, 5, 6, 7, 0);
                Cara(3, 2, 1, 0, 3);
                Cara(0, 1, 5, 4, 2);
                Cara(1, 2, 6, 5, 1);
                Cara(2, 3, 7, 6, 2);
                Cara(3, 0, 4, 7, 1);
            }
            // A bone without pieces gets an equal first and end, an empty range that keeps the
            // later pairs in step with their bones.
            cuerpo.rangos.insert(cuerpo.rangos.end(), {primero, uint32_t(cuerpo.vertices.size() / 3)});
            std::array<float, 3> q = {0.0f, 0.0f, float(h) * 4.0f};
            if (h < d.posiciones.size()) q = d.posiciones[h];
            m.huesos.push_back({h == 0 ? -1 : 0, q[0], q[1], q[2], d.huesos[h], 0});
        }
    }
    // Runs only without pieces; otherwise the loop above has already added the bones, and they
    // would be there twice.
    for (uint32_t h = 0; d.piezas.empty() && h < d.huesos.size(); h++) {
        const uint32_t base = uint32_t(cuerpo.vertices.size() / 3);
        std::array<float, 3> q = {0.0f, 0.0f, float(h) * 4.0f};
        if (h < d.posiciones.size()) q = d.posiciones[h];
        const float r = 2.0f;
        // The same e shifts x and y, so the quad stands upright on the diagonal between the two
        // axes. Vertices come lower pair first, then upper pair, which is why the outline below
        // goes 0, 1, 3, 2.
        for (float z : {q[2], q[2] + 4.0f})
            for (float e : {-r, r}) cuerpo.vertices.insert(cuerpo.vertices.end(), {q[0] + e, q[1] + e, z});
        PoligonoModeloEscrito p;
        p.material = (h < d.materialHueso.size() ? d.materialHueso[h] : h) % numMateriales;
        p.vertices = {{base, 0, 0}, {base + 1, 1, 0}, {base + 3, 1, 1}, {base + 2, 0, 1}};
        cuerpo.poligonos.push_back(p);
        // The drawer fills one side of a polygon: the same quad wound the other way shows the
        // part from behind, so a figure turned away from the camera is still drawn.
        PoligonoModeloEscrito detras = p;
        std::reverse(detras.vertices.begin(), detras.vertices.end());
        cuerpo.poligonos.push_back(detras);
        cuerpo.rangos.insert(cuerpo.rangos.end(), {base, base + 4});
        m.huesos.push_back({h == 0 ? -1 : 0, q[0], q[1], q[2], d.huesos[h], 0});
    }
    m.objetos.push_back(cuerpo);
    ObjetoModeloEscrito sombra;
    sombra.nombre = "SOMBRA";
    const float ls = d.sombra;
    sombra.vertices = {-ls, -ls, 0, ls, -ls, 0, ls, ls, 0, -ls, ls, 0};
    PoligonoModeloEscrito ps;
    ps.vertices = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}};
    sombra.poligonos.push_back(ps);
    sombra.rangos.assign(2 * d.huesos.size(), 0);
    // The shadow belongs to the root alone. Without bones there is no pair to set, hence the test.
    if (!sombra.rangos.empty()) sombra.rangos[1] = 4;
    m.objetos.push_back(sombra);
    for (const auto& [nombre, frames] : d.animaciones) {
        // frames is unsigned, so 0 is caught before the subtraction; 20 frames give 19.
        const float ultimo = float(frames > 0 ? frames - 1 : 0);
        ClaveModeloEscrita a, b;
        // With sinPosturas, or when ClavesPostura returns false, the root just rises by half a
        // unit up to the last frame.
        if (d.sinPosturas || !ClavesPostura(nombre, ultimo, a, b)) {
            b.tiempo = ultimo;
            b.p[2] = 0.5f;
        }
        AnimacionModeloEscrita an;
        an.nombre = nombre;
        an.f = frames > 0 ? frames - 1 : 0;
        // The index is read before the push below, so it is the one the new track will get. The
        // pairs for the other bones do the same.
        an.pares = {{0, int32_t(m.pistas.size())}};
        m.pistas.push_back({{a, b}});
        // Posture tracks are matched to bones by name, starting at 1 because the root already has
        // its track. A posture for a bone this figure lacks adds nothing.
        if (!d.sinPosturas)
            for (const PistaHuesoPostura& h : PistasHuesosPostura(nombre, ultimo))
                for (uint32_t i = 1; i < d.huesos.size(); i++)
                    if (d.huesos[i] == h.hueso) {
                        an.pares.push_back({i, int32_t(m.pistas.size())});
                        m.pistas.push_back({{h.primera, h.final}});
                    }
        m.animaciones.push_back(an);
    }
    return m;
}

namespace {

int EscribeDemo(const std::string& dir) {
    const std::pair<const char*, const char*> modelos[] = {{"1060", "/DATA/ANIMS/ABI/MUNECO.ABI"},
                                                           {"1040", "/DATA/ANIMS/ABI/MUNECO40.ABI"},
                                                           {"1060", "/DATA/ANIMS/ABI/GRUA.ABI"},
                                                           {"1060", "/DATA/ANIMS/ABI/HOJA"},
                                                           // The fish of the shoals and the piranhas.
                                                           {"1060", "/DATA/ANIMS/ABI/BANCOA.ABI"},
                                                           {"1060", "/DATA/ANIMS/ABI/BANCOB.ABI"},
                                                           {"1060", "/DATA/ANIMS/ABI/PIRANIAS.ABI"}};
    // Every file holds the same demo figure, and the "1040" one shows the full-key layout. The
    // first failed write ends the step, leaving the files already written.
    for (const auto& [version, ruta] : modelos) {
        std::vector<uint8_t> b = EscribeModelo(ModeloDemo(version));
        if (!EscribeFicheroDatos(dir + ruta, b.data(), b.size())) return 1;
    }
    const std::vector<uint8_t> flecha = EscribeModelo(ModeloFlecha());
    return EscribeFicheroDatos(dir + "/DATA/ANIMS/ABI/FLECHA.ABI", flecha.data(), flecha.size()) ? 0 : 1;
}

int OrdenModelo(int argc, char** argv) {
    static const char* const versiones[] = {"1010", "1020", "1030", "1040", "1050", "1060"};
    bool valida = argc == 2;
    // argv[0] is read only once the argument count is known to be right. A wrong count and an
    // unknown version both end in the usage text and 2, while a failed write returns 1.
    if (valida) {
        valida = false;
        for (const char* v : versiones) valida = valida || std::strcmp(argv[0], v) == 0;
    }
    if (!valida) {
        std::fprintf(stderr, "usage: kstv2datos modelo VERSION OUT (VERSION 1010 to 1060)\n");
        return 2;
    }
    std::vector<uint8_t> b = EscribeModelo(ModeloDemo(argv[0]));
    if (!EscribeFicheroDatos(argv[1], b.data(), b.size())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

const bool g_orden = RegistraOrdenDatos(
    {"modelo", "VERSION OUT: writes the demo's figure as an \"LDMB\" model file of that version", OrdenModelo});
const bool g_paso = RegistraPasoDemo({"3D models", 58, EscribeDemo});

} // namespace
