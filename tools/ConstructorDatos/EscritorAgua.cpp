// Water files.
#include "ConstructorDatos/EscritorAgua.h"

#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "utils/LectorBytes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Bytes one vertex takes in Superficie's output: eight floats (32) and two 32-bit zeros (8).
// Triangles name their corners by byte offset, so vertex 3 is stored as 120, and a change to the
// vertex loop's fields has to change this value too.
constexpr uint32_t kVertice = 40;

// Packs 8-bit channels into 5:6:5 by dropping their low bits. Inputs have to stay within 0 to 255,
// or one channel spills into the next. Rgb(10, 50, 110) packs 1, 12 and 13 into 0x098D.
uint16_t Rgb(int r, int g, int b) { return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

std::vector<uint8_t> Superficie(const SuperficieAguaEscrita& s) {
    // The header carries the total of spans ahead of the rows, so they are counted before anything
    // is written.
    uint32_t numTramos = 0;
    for (const auto& f : s.filas) numTramos += uint32_t(f.size());
    EscritorBytes w;
    char nombre[8] = {};
    // Copies at most eight characters over a zeroed buffer: "ESPUMA" ends in two zeros, while a
    // name of eight letters has no terminator.
    std::memcpy(nombre, s.nombre.data(), s.nombre.size() < 8 ? s.nombre.size() : 8);
    w.EscribeBytes(nombre, 8);
    w.EscribeUint32(uint32_t(s.vertices.size()));
    w.EscribeUint32(uint32_t(s.poligonos.size()));
    w.EscribeUint32(numTramos);
    w.EscribeUint32(0);
    w.EscribeUint32(uint32_t(s.filas.size()));
    w.EscribeUint32(s.primeraFila);
    w.EscribeUint32(s.textura);
    for (const VerticeAguaEscrito& v : s.vertices) {
        w.EscribeFloat(v.x);
        w.EscribeFloat(v.y);
        w.EscribeFloat(v.u);
        w.EscribeFloat(v.v);
        w.EscribeFloat(v.velocidad1);
        w.EscribeFloat(v.velocidad2);
        w.EscribeFloat(0.0f);
        w.EscribeFloat(0.0f);
        w.EscribeUint32(0);
        w.EscribeUint32(0);
    }
    for (const PoligonoAguaEscrito& p : s.poligonos) {
        // The corners are looked up unchecked, so every index of a triangle has to lie inside
        // s.vertices.
        const VerticeAguaEscrito &a = s.vertices[p.v1], &b = s.vertices[p.v2], &c = s.vertices[p.v3];
        w.EscribeUint32(p.v1 * kVertice);
        w.EscribeUint32(p.v2 * kVertice);
        w.EscribeUint32(p.v3 * kVertice);
        w.EscribeCeros(32);
        // Edge vectors from v1 to v3 and to v2. In a 40 by 40 cell the lower triangle gives (0,
        // 40) and (40, 40), the upper one (40, 40) and (40, 0).
        w.EscribeFloat(c.x - a.x);
        w.EscribeFloat(c.y - a.y);
        w.EscribeFloat(b.x - a.x);
        w.EscribeFloat(b.y - a.y);
        w.EscribeCeros(4);
        w.EscribeFloat(b.y - c.y);
        w.EscribeCeros(2);
        w.EscribeInt16(-1);
        w.EscribeUint8(p.inferior);
        w.EscribeCeros(3);
    }
    for (const auto& f : s.filas) {
        // A row stores just its number of spans. The spans follow in one run, in the same row
        // order, so a reader splits them by adding up these counts.
        w.EscribeUint32(0);
        w.EscribeUint32(uint32_t(f.size()));
    }
    for (const auto& f : s.filas)
        for (const TramoAguaEscrito& t : f) {
            w.EscribeUint16(t.poligono);
            w.EscribeInt16(t.inicio);
            w.EscribeInt16(t.fin);
        }
    return w.Datos();
}

} // namespace

std::vector<uint8_t> EscribeAgua(const AguaEscrita& a) {
    // The viewpoints' sections are built first because the offset table, which precedes them,
    // needs their sizes.
    std::vector<std::vector<uint8_t>> secciones;
    for (const auto& pv : a.puntosVista) {
        EscritorBytes w;
        w.EscribeUint32(uint32_t(pv.size()));
        for (const auto& s : pv) {
            std::vector<uint8_t> b = Superficie(s);
            w.EscribeBytes(b.data(), b.size());
        }
        secciones.push_back(w.Datos());
    }
    EscritorBytes w;
    w.EscribeUint32(uint32_t(a.puntosVista.size()));
    w.EscribeUint32(uint32_t(a.texturas.size()));
    // The first section starts after the two counts, one offset per viewpoint and, per texture,
    // 65536 indexes and 256 colours of 4 bytes. With two viewpoints and one texture that is 8 + 8
    // + 66560 = 66576. Textures or palettes of other sizes would make the offsets wrong.
    uint32_t o = 8 + 4 * uint32_t(a.puntosVista.size()) + uint32_t(a.texturas.size()) * (65536 + 1024);
    for (const auto& s : secciones) {
        w.EscribeUint32(o);
        o += uint32_t(s.size());
    }
    for (const auto& t : a.texturas) w.EscribeBytes(t.data(), t.size());
    for (const auto& c : a.colores)
        for (uint16_t v : c) {
            w.EscribeUint16(v);
            w.EscribeUint16(0);
        }
    for (const auto& s : secciones) w.EscribeBytes(s.data(), s.size());
    return w.Datos();
}

SuperficieAguaEscrita SuperficieRectangular(const std::string& nombre, uint32_t textura, int32_t x0, int32_t y0,
                                            int32_t x1, int32_t y1, int32_t celda) {
    SuperficieAguaEscrita s;
    s.nombre = nombre;
    s.textura = textura;
    s.primeraFila = uint32_t(y0);
    std::vector<int32_t> xs, ys;
    // Grid lines from x0 in steps of celda, closed by x1 itself, so the last cell may be narrower:
    // 80 to 480 by 40 gives 11 lines and 10 cells. celda has to be positive for the loop to end.
    for (int32_t x = x0; x < x1; x += celda) xs.push_back(x);
    xs.push_back(x1);
    for (int32_t y = y0; y < y1; y += celda) ys.push_back(y);
    ys.push_back(y1);
    const size_t nx = xs.size();
    for (size_t j = 0; j < ys.size(); j++)
        for (size_t i = 0; i < nx; i++) {
            VerticeAguaEscrito v;
            v.x = float(xs[i]);
            v.y = float(ys[j]);
            v.u = v.x / 2.0f;
            v.v = v.y / 2.0f;
            // Varies the speeds from vertex to vertex without random numbers: 10 to 20 here, 8 to
            // 20 below. Vertex i = 1, j = 0 gets 17 and 13.
            v.velocidad1 = float(10 + (i * 7 + j * 3) % 11);
            v.velocidad2 = float(8 + (i * 5 + j * 7) % 13);
            s.vertices.push_back(v);
        }
    // Index of a grid corner in the order the vertices were added, row by row: with 11 columns
    // V(2, 1) is 13.
    auto V = [&](size_t i, size_t j) { return uint32_t(j * nx + i); };
    s.filas.resize(size_t(y1 - y0));
    for (size_t j = 0; j + 1 < ys.size(); j++)
        for (size_t i = 0; i + 1 < nx; i++) {
            // Lower left: left edge A -> B; upper right: left edge the diagonal A -> C.
            const uint16_t abajo = uint16_t(s.poligonos.size());
            s.poligonos.push_back({V(i, j), V(i + 1, j + 1), V(i, j + 1), 0});
            const uint16_t arriba = uint16_t(s.poligonos.size());
            s.poligonos.push_back({V(i, j), V(i + 1, j), V(i + 1, j + 1), 0});
            const int32_t w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
            for (int32_t y = ys[j]; y < ys[j + 1]; y++) {
                // Where the diagonal crosses this row. In a 40 by 40 cell at column 80, ten rows
                // down, it is 90: the lower triangle covers 80 to 90 and the upper one 90 to 120.
                // Cells are visited from left to right, so a row's spans stay in ascending order.
                const int32_t xd = xs[i] + (y - ys[j]) * w / h;
                auto& fila = s.filas[size_t(y - y0)];
                // On the cell's first row the diagonal stands on its left edge, so the lower
                // triangle has no span there.
                if (xd > xs[i]) fila.push_back({abajo, int16_t(xs[i]), int16_t(xd)});
                fila.push_back({arriba, int16_t(xd), int16_t(xs[i + 1])});
            }
        }
    return s;
}

AguaEscrita AguaDemo(bool sustituta, int32_t bajada) {
    AguaEscrita a;
    std::vector<uint8_t> t(65536);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            // Swell lines with a cross ripple, tiling every 256 texels.
            const double f = std::sin(x * 3.14159265 / 32.0 + std::sin(y * 3.14159265 / 64.0) * 2.0) +
                             0.5 * std::sin((x + 2 * y) * 3.14159265 / 16.0);
            // f lies between -1.5 and 1.5, which this maps onto 0 to 255; at texel (0, 0) f is 0
            // and the index 128.
            t[size_t(y) * 256 + size_t(x)] = uint8_t(std::lround((f + 1.5) / 3.0 * 255.0));
        }
    std::vector<uint16_t> c(256);
    // The substitute water differs in its colours alone; the texture and the surfaces are the
    // same.
    for (int k = 0; k < 256; k++)
        c[size_t(k)] = sustituta ? Rgb(40 + k / 5, 60 + k / 4, 20 + k / 8) : Rgb(10 + k / 6, 50 + k / 3, 110 + k / 2);
    a.texturas = {t};
    a.colores = {c};
    // The picture's water runs in rows 320 to 479: calm water (code 1) from column 80 to 480 and
    // foam (code 2) by the quay, to 560 in the first viewpoint and 600 in the second.
    for (int i = 0; i < 2; i++)
        a.puntosVista.push_back(
            {SuperficieRectangular("MAR", 0, 80, 320 + bajada, 480, 480 + bajada, 40),
             SuperficieRectangular("ESPUMA", 0, 480, 320 + bajada, 560 + 40 * i, 480 + bajada, 40)});
    return a;
}

namespace {

const char* const kAguaDemo = "/DATA/MISIONES/PUERTO/PUERTO1.H2O";
const char* const kAguaSustitutaDemo = "/DATA/MISIONES/PUERTO/PUERTO1_SUST.H2O";
// The scenes ask the game's library manager for it, which reads its libraries from DATA\ANIMS\GRL\.
const char* const kPaletasNocheDemo = "/DATA/ANIMS/GRL/PALETASNOCHEAGUA.GRL";

int EscribeDemo(const std::string& dir) {
    std::vector<uint8_t> a = EscribeAgua(AguaDemo(false)), s = EscribeAgua(AguaDemo(true));
    std::vector<PaletaGrl> paletas(1);
    paletas[0].nombre = "PUERTO";
    for (int k = 0; k < 256; k++)
        paletas[0].rgb.insert(paletas[0].rgb.end(), {uint8_t(k / 8), uint8_t(10 + k / 5), uint8_t(30 + k / 3)});
    std::vector<uint8_t> grl = EscribeGrl(paletas, {});
    // A failed write skips the ones after it and makes the step return 1.
    return EscribeFicheroDatos(dir + kAguaDemo, a.data(), a.size()) &&
                   EscribeFicheroDatos(dir + kAguaSustitutaDemo, s.data(), s.size()) &&
                   EscribeFicheroDatos(dir + kPaletasNocheDemo, grl.data(), grl.size())
               ? 0
               : 1;
}

int OrdenAgua(int argc, char** argv) {
    if (argc != 1 && argc != 2) {
        std::fprintf(stderr, "usage: kstv2datos agua OUT.H2O [sust]\n");
        return 2;
    }
    // argv[0] is the output path. A second argument other than "sust" is accepted and gives the
    // ordinary water.
    std::vector<uint8_t> a = EscribeAgua(AguaDemo(argc == 2 && std::strcmp(argv[1], "sust") == 0));
    if (!EscribeFicheroDatos(argv[0], a.data(), a.size())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

const bool g_orden =
    RegistraOrdenDatos({"agua", "OUT.H2O [sust]: writes the demo harbour's water file (or its substitute)", OrdenAgua});
const bool g_paso = RegistraPasoDemo({"harbour water", 56, EscribeDemo});

} // namespace
