// The 3D background: reading "NIBM" and "1IBM" files and drawing into a view's background buffer.
#include "EngineGrafico/GEFondo3D.h"

#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/GEBufferFondo.h"
#include "EngineGrafico/GERasterizador.h"
#include "EngineGrafico/LectorStream.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GETransformacionColor.h"
#include "utils/GestorFicheros.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Process-wide; never reset, so a stamp left by an earlier render never matches.
uint32_t g_contadorFrames = 1;

// Layout implied by a file's four-byte tag: compacto picks the short polygon encoding, and
// conBloques says that a block table follows the polygons.
struct Formato {
    char etiqueta[4];
    bool compacto;
    bool conBloques;
};
constexpr Formato kFormatos[] = {{{'N', 'I', 'B', 'M'}, false, false}, {{'1', 'I', 'B', 'M'}, true, true}};

// Width, height and palette at least.
constexpr uint64_t kMinTextura = 4 + 4 + 4 + 768;

// Rows of one band of the band layout.
constexpr uint32_t kMinFilasBandas = 8;

// A polygon queued for drawing: its index in poligonos, and as sort key its greatest depth cut to
// a whole number.
struct Entrada {
    uint32_t poligono;
    int32_t clave;
};

} // namespace

// Succeeds only if something was really loaded: a well-formed file with no vertices gets OK from
// Lee, but IsCargado is false, so the result is 1. The file is closed on either outcome.
int GEFondo3D::Carga(const char* fichero, const GETransformacionColor* t, float esc) {
    Libera();
    Fichero* f = g_GestorFicheros && fichero && *fichero ? g_GestorFicheros->Open(fichero, 0) : nullptr;
    if (!f) return 1;
    int r = Lee(f, t, esc);
    CloseFichero(f);
    return r == OK && IsCargado() ? 0 : 1;
}

// Also puts the block flags back to all visible and none in the first pass, so flags set for one
// mesh do not carry over to the next. carga_ is left alone because it must keep growing across
// loads.
void GEFondo3D::Libera() {
    vertices.clear();
    normales.clear();
    poligonos.clear();
    pools.Libera();
    bloques.clear();
    materiales.Libera();
    transformado = 0;
    visibles[0] = visibles[1] = ~0u;
    primeraPasada[0] = primeraPasada[1] = 0;
}

// Reads in file order: tag, counts, vertices, polygons, block table if the format has one, then
// textures. Each count is checked against the bytes left before anything is allocated from it, and
// each index before anything uses it, so Render can index the arrays without checks.
int GEFondo3D::Lee(Fichero* f, const GETransformacionColor* t, float esc) {
    Libera();
    // Counted even when the read fails, so the number always moves on and a buffer signature from
    // an earlier mesh cannot match a later one.
    carga_++;
    if (!f) return ERR;
    LectorStream r(f);
    char etiqueta[4];
    // A stream too short for the tag gives 5, while a complete but unknown tag gives 1.
    if (!r.Lee(etiqueta, 4)) return ERR_ETIQUETA;
    const Formato* formato = nullptr;
    for (const Formato& fm : kFormatos)
        if (std::memcmp(fm.etiqueta, etiqueta, 4) == 0) formato = &fm;
    if (!formato) return ERR;
    transformado = t ? 1 : 0;
    // Polygons hold 16-bit vertex indices, so 65536 vertices (0 to 65535) is the most they can
    // reach. Polygons stop at 65535 because a block's exclusive end is itself a 16-bit number.
    uint32_t v = 0, p = 0;
    // 12 bytes a vertex; a polygon takes at least 2 (compact) or 8 (full) bytes.
    if (!r.LeeUint32(v) || !r.LeeUint32(p) || v > r.Restante() / 12 || v > 65536) return ERR;
    uint64_t minPoligono = formato->compacto ? 2 : 8;
    // The subtraction cannot wrap: the vertex count has just been held to a twelfth of the
    // remaining bytes.
    if (uint64_t(p) * minPoligono > r.Restante() - uint64_t(v) * 12 || p > 65535) return ERR;
    try {
        vertices.resize(size_t(v) * 3);
        normales.assign(size_t(p) * 3, 0.0f);
        poligonos.assign(p, GEPoligonoMalla{});
    } catch (const std::bad_alloc&) {
        Libera();
        return ERR;
    }
    for (float& c : vertices) {
        if (!r.LeeFloat(c)) {
            Libera();
            return ERR;
        }
        c *= esc;
        // Tested after scaling, so it catches both a non-finite number in the file and a finite
        // one that the scale pushes past the float range.
        if (!std::isfinite(c)) {
            Libera();
            return ERR;
        }
    }
    if (pools.Crea(GEPoolPoligonos::kCapacidadFondo, GEPoolPoligonos::kPasoFondo) != 0) {
        Libera();
        return ERR;
    }
    for (uint32_t i = 0; i < p; i++) {
        GELectorPoligono l;
        if (l.Init(&pools, f, &poligonos[i]) != 0 || l.Lee(formato->compacto) != 0) {
            Libera();
            return ERR;
        }
        // Every index is checked here, once. The normals below and the per-vertex arrays in Render
        // rely on it.
        const uint16_t* ind = pools.GetIndices(poligonos[i]);
        for (uint32_t k = 0; k < poligonos[i].numVertices; k++)
            if (ind[k] >= v) {
                Libera();
                return ERR;
            }
    }
    pools.Ajusta();
    // Each polygon goes through Resuelve after Ajusta, even those with fewer than three vertices,
    // which then go without a normal.
    for (uint32_t i = 0; i < p; i++) {
        GEPoligonoMalla& pm = poligonos[i];
        pools.Resuelve(pm);
        if (pm.numVertices < 3) continue;
        const uint16_t* ind = pools.GetIndices(pm);
        const float* a = &vertices[size_t(ind[0]) * 3];
        const float* b = &vertices[size_t(ind[1]) * 3];
        const float* c = &vertices[size_t(ind[2]) * 3];
        // The normal is the cross product of the two edges leaving the first vertex, worked in
        // doubles. For vertices (0,0,0), (1,0,0) and (0,1,0) it is (0,0,1), so the vertex order
        // decides which side is the front.
        double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A polygon whose first three vertices lie on one line keeps the zero normal, and the
        // facing test in Render then never draws it.
        if (l > 0.0)
            for (int k = 0; k < 3; k++) normales[size_t(i) * 3 + size_t(k)] = float(n[k] / l);
    }
    // The polygons were read straight from f by GELectorPoligono, so r has to catch up with the
    // file before it reads on.
    r.Sincroniza();
    if (formato->conBloques) {
        uint32_t b = 0;
        if (!r.LeeUint32(b) || b > kMaxBloques || b > r.Restante() / GEBloqueFondo::kTamanoFichero) {
            Libera();
            return ERR;
        }
        bloques.resize(b);
        for (GEBloqueFondo& bl : bloques) {
            uint8_t d[GEBloqueFondo::kTamanoFichero];
            if (!r.Lee(d, sizeof(d))) {
                Libera();
                return ERR;
            }
            LectorBytes lb(d, sizeof(d));
            lb.LeeBytes(bl.nombre, 32);
            // The name may fill all 32 bytes of its field without a terminator, hence the extra
            // byte in the array.
            bl.nombre[32] = 0;
            uint16_t primero = 0, fin = 0;
            lb.LeeFloat(bl.x);
            lb.LeeFloat(bl.y);
            lb.LeeFloat(bl.z);
            lb.LeeUint16(primero);
            lb.LeeUint16(fin);
            // The end is exclusive, so it may equal the polygon count, and first equal to end is a
            // valid empty block.
            if (primero > fin || fin > p) {
                Libera();
                return ERR;
            }
            bl.primero = primero;
            bl.fin = fin;
        }
    }
    if (LeeTexturas(f, t) != OK) {
        Libera();
        return ERR;
    }
    // Possible only now, since the textures come last in the file. Polygons without vertices are
    // exempt because they are never drawn.
    for (const GEPoligonoMalla& pm : poligonos)
        if (pm.numVertices && pm.material >= materiales.GetNumMateriales()) {
            Libera();
            return ERR;
        }
    // Without a block table, one block covers every polygon, so Render and the visibility flags
    // work the same for both formats.
    if (!formato->conBloques) {
        GEBloqueFondo base;
        std::strcpy(base.nombre, "Base");
        base.primero = 0;
        base.fin = uint16_t(p);
        bloques.push_back(base);
    }
    visibles[0] = visibles[1] = ~0u;
    primeraPasada[0] = primeraPasada[1] = 0;
    return OK;
}

// May stop halfway with some materials already made; Lee then frees everything.
int GEFondo3D::LeeTexturas(Fichero* f, const GETransformacionColor* t) {
    LectorStream r(f);
    uint32_t n = 0;
    if (!r.LeeUint32(n) || n > r.Restante() / kMinTextura) return ERR;
    if (materiales.Init(int32_t(n)) != 0) return ERR;
    for (uint32_t i = 0; i < n; i++) {
        uint32_t saltar = 0, w = 0, h = 0;
        // The count is in 32-bit words and is compared in 64 bits: 0x40000001 words would
        // otherwise wrap to 4 bytes and pass.
        if (!r.LeeUint32(saltar) || uint64_t(saltar) * 4 > r.Restante() || !r.VeA(r.Posicion() + saltar * 4))
            return ERR;
        if (!r.LeeUint32(w) || !r.LeeUint32(h)) return ERR;
        // The band layout wraps at 8 rows at least: a shorter texture is stored 8 rows high, its
        // rows repeated, so that wrapping there reads the texel its own height would, and the
        // next texture of the page starts on a whole band. Its coordinates still span its own rows.
        if (h == 0 || (h & (h - 1)) != 0) return ERR;
        const uint32_t guardado = h < kMinFilasBandas ? kMinFilasBandas : h;
        int32_t m = materiales.CreaMaterial(w, guardado, true);
        if (m < 0) return ERR;
        GEInfoMaterial* info = materiales.GetMaterial(m);
        // CreaMaterial set the vertical factor for the stored height. It is replaced by the factor
        // of the texture's own height, since the coordinates span only those rows.
        if (guardado != h) {
            GEInfoMaterial propio;
            propio.Init(w, h, nullptr, nullptr);
            info->factorV = propio.factorV;
        }
        GEPaleta* pal = info->paleta;
        if (!r.Lee(pal->rgb, 768)) return ERR;
        pal->filtro = nullptr;
        // Row 0 holds the plain colours and row 1 the transformed ones. Render picks between them
        // by index, and asks for row 1 only when transformado is set.
        if (pal->SetNumFilas(t ? 2 : 1) != 0) return ERR;
        pal->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
        if (t) pal->CalculaFilaTransformada(FormatoRGB565, 1.0f, *t, 1);
        // Rows lie 256 bytes apart whatever the width, so row 3 starts at byte 768 and only its
        // first w bytes are read.
        for (uint32_t y = 0; y < h; y++)
            if (!r.Lee(info->texeles + size_t(y) * 256, w)) return ERR;
        // With h = 4, rows 4 to 7 are filled from rows 0 to 3.
        for (uint32_t y = h; y < guardado; y++)
            std::memcpy(info->texeles + size_t(y) * 256, info->texeles + size_t(y % h) * 256, w);
        info->CalculaSuma();
    }
    // Done once, after every texture has been written row by row; the writes above assume the
    // plain row layout.
    materiales.ConmutaBandas();
    return OK;
}

// If several blocks share a name, the first one wins. At most 32 characters are compared.
int32_t GEFondo3D::FindBloque(const char* nombre) const {
    if (!IsCargado() || !nombre) return -1;
    for (size_t i = 0; i < bloques.size(); i++)
        if (IgualTextoSinCaso(bloques[i].nombre, nombre, 32)) return int32_t(i);
    return -1;
}

// Compares squared distances in doubles, which order the blocks as the true distances would and do
// not overflow for large float coordinates.
int32_t GEFondo3D::BloqueMasCercano(float x, float y, float z) const {
    if (!IsCargado()) return -1;
    int32_t mejor = -1;
    double dMejor = 0.0;
    for (size_t i = 0; i < bloques.size(); i++) {
        double dx = double(bloques[i].x) - x, dy = double(bloques[i].y) - y, dz = double(bloques[i].z) - z;
        double d = dx * dx + dy * dy + dz * dz;
        if (mejor < 0 || d < dMejor) {
            mejor = int32_t(i);
            dMejor = d;
        }
    }
    return mejor;
}

// Block 35 is bit 3 of word 1. Numbers from 64 up are ignored, and Lee puts every flag back, so
// set them after loading.
void GEFondo3D::SetBloqueVisible(uint32_t b, bool si) {
    if (b >= 64) return;
    if (si)
        visibles[b >> 5] |= 1u << (b & 31);
    else
        visibles[b >> 5] &= ~(1u << (b & 31));
}

// A block in the first pass is painted back to front without the depth image, so whatever the
// second pass draws covers it.
void GEFondo3D::SetBloquePrimeraPasada(uint32_t b, bool si) {
    if (b >= 64) return;
    if (si)
        primeraPasada[b >> 5] |= 1u << (b & 31);
    else
        primeraPasada[b >> 5] &= ~(1u << (b & 31));
}

// Works in three stages: project and cull the polygons into one list per pass while gathering
// their bounds, let the buffer decide whether its image still holds, and only then sort and
// rasterise. When the image is kept, the polygon count stays at 0.
int GEFondo3D::Render(const GEProyeccion& p, GEBufferFondo* buffer, const GERectangulo& recorte, bool alterna,
                      bool segunda, float esc, uint16_t colorRelleno) {
    escala = esc;
    dibujados = 0;
    if (!buffer) return 0;
    if (!IsCargado()) {
        buffer->Libera();
        return 0;
    }
    const uint32_t nv = GetNumVertices();
    // Every stamp gets the old counter value and marca is one higher, so each vertex starts out as
    // not yet projected. The stale contents of transformados are therefore never read.
    sellos.assign(nv, g_contadorFrames);
    transformados.resize(size_t(nv) * 3);
    const uint32_t marca = ++g_contadorFrames;

    // Depth is -m3 x - m4 y + m5 z + oz, so this points towards the viewer.
    const float dir[3] = {p.m[3], p.m[4], -p.m[5]};
    const bool sinRecorte = recorte.ancho <= 0 || recorte.alto <= 0;
    // The clip rectangle is scaled like the projected vertices, so both are compared in the same
    // pixels.
    const float rx0 = std::round(float(recorte.x) * esc), ry0 = std::round(float(recorte.y) * esc);
    const float rx1 = std::round(float(recorte.x + recorte.ancho) * esc);
    const float ry1 = std::round(float(recorte.y + recorte.alto) * esc);

    std::vector<Entrada> listas[2];
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0, bz0 = 0, bz1 = 0;
    bool hay = false;
    for (uint32_t b = 0; b < bloques.size(); b++) {
        if (!IsBloqueVisible(b)) continue;
        const int pasada = ((primeraPasada[b >> 5] >> (b & 31)) & 1u) ? 0 : 1;
        for (uint32_t i = bloques[b].primero; i < bloques[b].fin; i++) {
            const GEPoligonoMalla& pm = poligonos[i];
            if (pm.numVertices < 3) continue;
            // The test below is written as "not greater than zero" so that zero normals and NaN
            // results are rejected too.
            const float* n = &normales[size_t(i) * 3];
            // Facing away, or seen edge-on (nothing to draw).
            if (!(n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2] > 0.0f)) continue;
            const uint16_t* ind = pools.GetIndices(pm);
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0, z0 = 0, z1 = 0;
            bool finito = true;
            for (uint32_t k = 0; k < pm.numVertices; k++) {
                float* t = &transformados[size_t(ind[k]) * 3];
                // Vertices are shared between polygons; the first one to use a vertex projects it
                // and the others reuse the result.
                if (sellos[ind[k]] != marca) {
                    const float* v = &vertices[size_t(ind[k]) * 3];
                    Vec2 s;
                    p.Proyecta(s, Vec3{v[0], v[1], v[2]});
                    float d = p.m[5] * v[2] - p.m[4] * v[1] - p.m[3] * v[0] + p.oz;
                    if (esc != 1.0f) {
                        s.x *= esc;
                        s.y *= esc;
                        d *= esc;
                    }
                    t[0] = s.x;
                    t[1] = s.y;
                    t[2] = d;
                    sellos[ind[k]] = marca;
                }
                // One non-finite vertex drops the whole polygon before it can spoil the shared
                // bounds, which are later turned into integers.
                finito = finito && std::isfinite(t[0]) && std::isfinite(t[1]) && std::isfinite(t[2]);
                if (k == 0) {
                    x0 = x1 = t[0];
                    y0 = y1 = t[1];
                    z0 = z1 = t[2];
                } else {
                    x0 = std::min(x0, t[0]);
                    x1 = std::max(x1, t[0]);
                    y0 = std::min(y0, t[1]);
                    y1 = std::max(y1, t[1]);
                    z0 = std::min(z0, t[2]);
                    z1 = std::max(z1, t[2]);
                }
            }
            if (!finito) continue;
            // Bounds are rounded outwards before the test. With a right edge at 100, a polygon
            // starting at 100.2 is dropped and one starting at 99.6 is kept. Kept polygons are not
            // cut to the rectangle, so the buffer may extend beyond it.
            if (!sinRecorte &&
                (std::ceil(x1) <= rx0 || std::floor(x0) >= rx1 || std::ceil(y1) <= ry0 || std::floor(y0) >= ry1))
                continue;
            if (!hay) {
                bx0 = x0, bx1 = x1, by0 = y0, by1 = y1, bz0 = z0, bz1 = z1;
                hay = true;
            } else {
                bx0 = std::min(bx0, x0), bx1 = std::max(bx1, x1), by0 = std::min(by0, y0);
                by1 = std::max(by1, y1), bz0 = std::min(bz0, z0), bz1 = std::max(bz1, z1);
            }
            // Clamped before the cast, since converting an out-of-range double to an integer is
            // undefined. Depths 812.1 and 812.9 share key 812, and the stable sorts then keep them
            // in the order they were queued.
            double clave = std::trunc(double(z1));
            listas[pasada].push_back({i, int32_t(std::clamp(clave, -2147483648.0, 2147483647.0))});
        }
    }
    if (!hay) {
        buffer->Libera();
        return 0;
    }
    // A pixel of margin: the rasteriser's edge walk may reach one pixel past a vertex.
    const int64_t ix0 = int64_t(RedondeaAbajo(bx0)) - 1, iy0 = int64_t(RedondeaAbajo(by0)) - 1;
    const int64_t ix1 = int64_t(RedondeaArriba(bx1)) + 1, iy1 = int64_t(RedondeaArriba(by1)) + 1;
    // A second image needs a second palette row, which exists only when the mesh was loaded with a
    // colour transformation.
    const bool dos = segunda && transformado;
    // Screen rows per unit of height and of ground depth.
    const float arriba = p.m[8] != 0.0f ? p.m[5] / p.m[8] : 0.0f;
    const float abajo = p.m[7] != 0.0f ? p.m[4] / p.m[7] : 0.0f;
    // Far beyond any screen: the buffer would be too large to make.
    if (ix1 - ix0 > 65536 || iy1 - iy0 > 65536 || ix0 < -(int64_t(1) << 30) || iy0 < -(int64_t(1) << 30) ||
        ix1 > (int64_t(1) << 30) || iy1 > (int64_t(1) << 30)) {
        buffer->Libera();
        return 0;
    }
    // The signature gathers what affects the pixels besides the other arguments of Prepara. Any
    // new setting that changes the drawing must be added here, or an outdated image could be kept.
    GEFirmaFondo firma;
    firma.fondo = this;
    firma.carga = carga_;
    if (!sinRecorte) {
        firma.recorte[0] = rx0;
        firma.recorte[1] = ry0;
        firma.recorte[2] = rx1;
        firma.recorte[3] = ry1;
    }
    for (int k = 0; k < 2; k++) {
        firma.visibles[k] = visibles[k];
        firma.primeraPasada[k] = primeraPasada[k];
    }
    firma.alterna = alterna && transformado ? 1 : 0;
    firma.filtro = g_AjustesDibujo.filtroFondo;
    firma.relleno = colorRelleno;
    const int preparado =
        buffer->Prepara(p, GERectangulo{int32_t(ix0), int32_t(iy0), int32_t(ix1 - ix0), int32_t(iy1 - iy0)}, dos, bz0,
                        bz1, arriba, abajo, 1.0f, firma);
    if (preparado == GEBufferFondo::PREPARA_GUARDADA) return 1;
    if (preparado != GEBufferFondo::PREPARA_NUEVA) {
        buffer->Libera();
        return 0;
    }

    // The first pass has no depth test, so it paints the farthest polygons first and lets nearer
    // ones cover them.
    std::stable_sort(listas[0].begin(), listas[0].end(),
                     [](const Entrada& a, const Entrada& b) { return a.clave > b.clave; });
    // The second pass uses the depth image and goes nearest first, so that hidden pixels can be
    // rejected instead of painted over.
    std::stable_sort(listas[1].begin(), listas[1].end(),
                     [](const Entrada& a, const Entrada& b) { return a.clave < b.clave; });

    GEBitmapPlano* color = buffer->color.get();
    GEBitmapPlano* prof = buffer->profundidad.get();
    const int32_t ancho = color->ancho, alto = color->alto;
    for (int32_t y = 0; y < alto; y++) {
        auto* c = reinterpret_cast<uint16_t*>(color->GetFila(y));
        auto* z = reinterpret_cast<uint16_t*>(prof->GetFila(y));
        std::fill(c, c + ancho, colorRelleno);
        // The highest value means empty: anything drawn is nearer.
        std::fill(z, z + ancho, uint16_t(0xFFFF));
        if (dos) {
            auto* t = reinterpret_cast<uint16_t*>(buffer->tercera->GetFila(y));
            std::fill(t, t + ancho, colorRelleno);
        }
    }
    // The rasteriser wants the distance between rows in 16-bit pixels, so the byte offset is
    // halved. A one-row image has no second row to measure, and its width serves.
    const int32_t pitch = alto > 1 ? int32_t((color->GetOffsetFila(1) - color->GetOffsetFila(0)) / 2) : ancho;
    const float cerca = buffer->cerca, factor = buffer->escalaProfundidad;
    const int32_t filaPrincipal = alterna && transformado ? 1 : 0;

    // Texture coordinates in 16.16 texels. A projected material's are taken from the vertex slid
    // along the view direction onto its reference height; being laid over the whole map they are
    // brought near zero by whole 256-texel turns of the first vertex, which the wrap cannot see.
    auto mapea = [&](const GEInfoMaterial& m, uint32_t n, const uint16_t* ind, const CoordPoligono* co,
                     CoordTextura* ct) {
        if (m.flags & GEInfoMaterial::FLAG_SIN_COORDENADAS) {
            for (uint32_t k = 0; k < n; k++) ct[k].u = ct[k].v = 0.0f;
        } else if (m.flags & GEInfoMaterial::FLAG_PROYECTADA) {
            // One turn is 256 texels in 16.16, or 16777216, which is also where a float stops
            // holding every whole number. Without the shift, large map coordinates would lose
            // their fine steps.
            constexpr double kVuelta = 256.0 * 65536.0;
            double base[2] = {0.0, 0.0};
            for (uint32_t k = 0; k < n; k++) {
                const float* w = &vertices[size_t(ind[k]) * 3];
                const double t = dir[2] != 0.0f ? (double(m.alturaReferencia) - w[2]) / dir[2] : 0.0;
                double uv[2] = {(w[0] + t * dir[0]) * m.factorU * 65536.0, (w[1] + t * dir[1]) * m.factorV * 65536.0};
                for (int j = 0; j < 2; j++) {
                    // The first vertex fixes the shift and all the others use the same one, so
                    // differences between vertices survive. A coordinate of 40000000 gives a base
                    // of 33554432 and becomes 6445568.
                    if (k == 0 && std::isfinite(uv[j])) base[j] = std::floor(uv[j] / kVuelta) * kVuelta;
                    uv[j] -= base[j];
                }
                ct[k].u = float(std::clamp(uv[0], -1e30, 1e30));
                ct[k].v = float(std::clamp(uv[1], -1e30, 1e30));
            }
        } else {
            // The added 32768 is half a texel in 16.16.
            for (uint32_t k = 0; k < n; k++) {
                ct[k].u = co[k].u * m.factorU + 32768.0f;
                ct[k].v = co[k].v * m.factorV + 32768.0f;
            }
        }
    };

    // Each image gets both passes; the second pass of each starts from an empty depth image.
    for (int imagen = 0; imagen < (dos ? 2 : 1); imagen++) {
        GEBitmapPlano* destino = imagen == 0 ? color : buffer->tercera.get();
        // The second image takes whichever palette row the first did not: 1 if the first used 0,
        // and 0 if it used 1.
        const int32_t fila = imagen == 0 ? filaPrincipal : 1 - filaPrincipal;
        for (int pasada = 0; pasada < 2; pasada++) {
            // Cleared just before the second pass because the first pass never touches depth. For
            // the first image, the fill above has already done it.
            if (pasada == 1 && imagen == 1)
                for (int32_t y = 0; y < alto; y++) {
                    auto* z = reinterpret_cast<uint16_t*>(prof->GetFila(y));
                    std::fill(z, z + ancho, uint16_t(0xFFFF));
                }
            for (const Entrada& e : listas[pasada]) {
                const GEPoligonoMalla& pm = poligonos[e.poligono];
                GEInfoMaterial* m = materiales.GetMaterial(pm.material);
                const uint16_t* colores = m && m->paleta ? m->paleta->GetFila(fila) : nullptr;
                // The vertex arrays below hold 32 entries, so larger polygons are skipped, as are
                // those without a palette row.
                if (!colores || pm.numVertices > 32) continue;
                const uint16_t* ind = pools.GetIndices(pm);
                const CoordPoligono* co = pools.GetCoords(pm);
                VerticePantalla vp[32];
                CoordTextura ct[32];
                for (uint32_t k = 0; k < pm.numVertices; k++) {
                    const float* t = &transformados[size_t(ind[k]) * 3];
                    // Moves screen coordinates to the buffer's own corner: with ix0 at 9, an x of
                    // 10.4 becomes 1.4. Depth is measured from the near limit and scaled with the
                    // values Prepara left in the buffer.
                    vp[k].x = t[0] - float(ix0);
                    vp[k].y = t[1] - float(iy0);
                    vp[k].SetProf((t[2] - cerca) * factor);
                }
                mapea(*m, pm.numVertices, ind, co, ct);
                // A null depth pointer makes the first pass draw without the depth image.
                uint16_t* z = pasada == 1 ? reinterpret_cast<uint16_t*>(prof->datos) : nullptr;
                RasterizaPoligonoTexturaProf(pm.numVertices, vp, ct, reinterpret_cast<uint16_t*>(destino->datos), pitch,
                                             m->texeles, int32_t(m->ancho), int32_t(m->alto), colores,
                                             uint8_t(m->flags & GEInfoMaterial::FLAG_BANDAS),
                                             g_AjustesDibujo.filtroFondo, 1, z);
                // Counted for the first image only, so a second image does not double the total.
                if (imagen == 0) dibujados++;
            }
        }
    }
    // Set only once every image is complete. The result is 0 because the image was drawn anew, not
    // kept.
    buffer->valido = true;
    return 0;
}
