// Packed tile files: codebook, tile encoder and file layout.
#include "ConstructorDatos/EscritorTiles.h"

#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "utils/LectorBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Encodes pictures into a packed tile file built in memory, and paints the demo harbour that fills
// one. EscribeFicheroTiles first derives a single codebook from the colours of all the pictures,
// then cuts them into 64 x 64 tiles that CodificaTile turns into fixed-size records of codebook
// indices; equal records within a picture are stored once. The codebook has to be final before the
// first tile is encoded, since the records mean nothing without it. For the demo, floors read from
// a sector source are projected onto pixels, painted, halved for the second level and handed to
// the same writer by a command and a build step.
constexpr uint32_t kTamanoTile = 3592;

struct Ycc {
    int32_t y, cb, cr;
};

// Rounds to the nearest integer inside 0..255. CodificaTile relies on that range, because a Y
// value is used directly as an index into a 256-entry table.
int32_t Acota(double v) { return v < 0 ? 0 : v > 255 ? 255 : int32_t(std::lround(v)); }

// Chroma is the scaled distance of blue and red from the unrounded luminance, centred on 128. Pure
// red 0xFF0000 has y = 76.2, so it gives Y 76, Cb 128 - 43 = 85, and a Cr of 255.5 that is clamped
// to 255.
Ycc AYcc(uint32_t rgb) {
    double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    double y = 0.299 * r + 0.587 * g + 0.114 * b;
    return {Acota(y), Acota(128.0 + 0.564 * (b - y)), Acota(128.0 + 0.713 * (r - y))};
}

// Linear search for the index of the closest entry; n must be at least 1. The strict comparison
// keeps the lowest index on a tie: 15 against {10, 20} gives 0.
int32_t Cercano(const uint8_t* lista, int n, int32_t v) {
    int mejor = 0;
    for (int i = 1; i < n; i++)
        if (std::abs(int32_t(lista[i]) - v) < std::abs(int32_t(lista[mejor]) - v)) mejor = i;
    return mejor;
}

// Coordinates past the right or bottom edge read the last column or row, so a tile that overhangs
// the picture repeats its border: in a picture 100 wide, x = 120 reads column 99. An empty or too
// short buffer reads as black.
uint32_t Pixel(const std::vector<uint32_t>& rgb, uint32_t ancho, uint32_t alto, uint32_t x, uint32_t y) {
    if (ancho == 0 || alto == 0 || rgb.size() < size_t(ancho) * alto) return 0;
    return rgb[size_t(std::min(y, alto - 1)) * ancho + std::min(x, ancho - 1)];
}

// Stores the lowest byte first, whatever the byte order of the machine running the tool.
void Pon32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}

} // namespace

// Finds the range of Y, Cb and Cr over all pixels and spreads the 320 codes across it, so pictures
// with few colours get finer steps.
CodigosTiles CalculaCodigosTiles(const std::vector<const std::vector<uint32_t>*>& imagenes) {
    int32_t minimo[3] = {255, 255, 255}, maximo[3] = {0, 0, 0};
    bool hay = false;
    for (const std::vector<uint32_t>* im : imagenes)
        for (uint32_t p : *im) {
            Ycc c = AYcc(p);
            const int32_t v[3] = {c.y, c.cb, c.cr};
            for (int k = 0; k < 3; k++) {
                minimo[k] = std::min(minimo[k], v[k]);
                maximo[k] = std::max(maximo[k], v[k]);
            }
            hay = true;
        }
    // Without pixels the starting values would leave the minimum above the maximum; 128 for both
    // makes every code 128.
    if (!hay)
        for (int k = 0; k < 3; k++) minimo[k] = maximo[k] = 128;
    CodigosTiles c{};
    // Luminance: 16 overlapping windows of 16 steps over the pictures' range.
    double rango = maximo[0] - minimo[0];
    // A window spans a quarter of the range, but at least 15 so that its 16 entries can be one
    // step apart, and never more than the range itself. For a range of 160 it is 40 wide, and the
    // 16 windows start 120 / 15 = 8 apart, so neighbours overlap. For a range of 10 all the
    // windows coincide.
    double ventana = std::min(rango, std::max(15.0, rango / 4.0));
    for (int h = 0; h < 16; h++)
        for (int l = 0; l < 16; l++)
            c[size_t(h * 16 + l)] = uint8_t(Acota(minimo[0] + (rango - ventana) * h / 15.0 + ventana * l / 15.0));
    // Chroma has no windows: 32 even steps, with k = 0 on the minimum and k = 31 on the maximum.
    for (int k = 0; k < 32; k++) {
        c[size_t(256 + k)] = uint8_t(Acota(minimo[1] + (maximo[1] - minimo[1]) * k / 31.0));
        c[size_t(288 + k)] = uint8_t(Acota(minimo[2] + (maximo[2] - minimo[2]) * k / 31.0));
    }
    return c;
}

std::vector<uint8_t> CodificaTile(const CodigosTiles& codigos, const std::vector<uint32_t>& rgb, uint32_t ancho,
                                  uint32_t alto, uint32_t x0, uint32_t y0) {
    // 8 bytes of presence map, one per row of blocks, then 64 blocks of 56 bytes: 8 + 3584 = 3592.
    std::vector<uint8_t> t(kTamanoTile, 0);
    const uint8_t* lum = codigos.data();
    // The nearest luminance low of each window for every Y, made once per codebook.
    thread_local CodigosTiles clave{};
    thread_local uint8_t cercano[16][256];
    thread_local bool hecho = false;
    // The table is rebuilt when the codebook differs from the one it was made for; hecho forces
    // the first build whatever clave holds. Being thread_local, the table, its key and the flag
    // need no lock.
    if (!hecho || clave != codigos) {
        for (int h = 0; h < 16; h++)
            for (int y = 0; y < 256; y++) cercano[h][y] = uint8_t(Cercano(lum + h * 16, 16, y));
        clave = codigos;
        hecho = true;
    }
    // Holds the raw pixels of the block that codificado points to. That pointer goes into t, which
    // is never resized here, so it stays valid.
    uint32_t anterior[64] = {};
    const uint8_t* codificado = nullptr; // the last block encoded, reused for equal pixels
    for (uint32_t br = 0; br < 8; br++)
        for (uint32_t bc = 0; bc < 8; bc++) {
            uint32_t bx = x0 + bc * 8, by = y0 + br * 8;
            // The leftmost block is the top bit, and a block counts as present when its top left
            // corner is inside the picture. For a picture 100 wide and x0 = 64, the blocks at 64,
            // 72, 80, 88 and 96 are present, giving 0xF8. Absent blocks are still encoded from the
            // repeated border, which keeps the record's size fixed.
            if (bx < ancho && by < alto) t[br] |= uint8_t(0x80 >> bc);
            uint32_t crudo[64];
            for (uint32_t k = 0; k < 64; k++) crudo[k] = Pixel(rgb, ancho, alto, bx + k % 8, by + k / 8);
            uint8_t* b = t.data() + 8 + (br * 8 + bc) * 56;
            // Equal pixels under the same codebook give equal bytes, so the search below can be
            // skipped. Neither anterior nor codificado changes here, so a long run of flat blocks
            // keeps copying the first one.
            if (codificado && std::memcmp(crudo, anterior, sizeof crudo) == 0) {
                std::memcpy(b, codificado, 56);
                continue;
            }
            std::memcpy(anterior, crudo, sizeof crudo);
            codificado = b;
            Ycc p[8][8];
            for (uint32_t k = 0; k < 64; k++) p[k / 8][k % 8] = AYcc(crudo[k]);
            uint32_t palabras[14] = {};
            // Luminance high per quarter: the window that fits its 16 pixels best.
            uint32_t altas[4];
            for (uint32_t q = 0; q < 4; q++) {
                // Quarters run top left, top right, bottom left, bottom right; line order here
                // must agree with the q computed when the pixel indices are packed.
                uint32_t qy = (q >> 1) * 4, qx = (q & 1) * 4;
                // -1 means nothing tried yet, so window 0 is accepted at once and altas[q] is
                // always set. On equal error the lowest window stays.
                int32_t mejorError = -1;
                for (uint32_t h = 0; h < 16; h++) {
                    int32_t error = 0;
                    for (uint32_t y = 0; y < 4; y++)
                        for (uint32_t x = 0; x < 4; x++)
                            error +=
                                std::abs(int32_t(lum[h * 16 + cercano[h][p[qy + y][qx + x].y]]) - p[qy + y][qx + x].y);
                    if (mejorError < 0 || error < mejorError) {
                        mejorError = error;
                        altas[q] = h;
                    }
                }
            }
            // Four bits per quarter, the first one highest: windows 1, 2, 3, 4 give 0x1234. The
            // upper half of the word stays zero.
            palabras[0] = altas[0] << 12 | altas[1] << 8 | altas[2] << 4 | altas[3];
            // Chroma per 2 x 2 sub-block, 10 bits each, most significant bit first.
            for (uint32_t s = 0; s < 16; s++) {
                // Sub-blocks run row by row, four to a row: s = 6 starts at row 2, column 4.
                uint32_t sy = (s >> 2) * 2, sx = (s & 3) * 2;
                int32_t cb = 0, cr = 0;
                for (uint32_t k = 0; k < 4; k++) {
                    cb += p[sy + (k >> 1)][sx + (k & 1)].cb;
                    cr += p[sy + (k >> 1)][sx + (k & 1)].cr;
                }
                // The four samples are averaged, with 2 added for rounding. The Cb index takes the
                // upper five bits and Cr the lower five: Cb 3 and Cr 5 give 3 * 32 + 5 = 101.
                uint32_t indice =
                    uint32_t(Cercano(lum + 256, 32, (cb + 2) / 4) * 32 + Cercano(lum + 288, 32, (cr + 2) / 4));
                // 16 x 10 bits fill words 1 to 5 exactly, and an index may straddle two words.
                // Sub-block 3 starts at bit 30, so its top two bits end word 1 and the other eight
                // begin word 2.
                for (uint32_t k = 0; k < 10; k++) {
                    uint32_t bit = 10 * s + k;
                    if (indice & (0x200u >> k)) palabras[1 + bit / 32] |= 0x80000000u >> (bit % 32);
                }
            }
            for (uint32_t y = 0; y < 8; y++)
                for (uint32_t x = 0; x < 8; x++) {
                    // Picks the quarter holding the pixel, because an index is meaningful only
                    // within the window chosen for that quarter.
                    uint32_t q = (y >> 2) * 2 + (x >> 2);
                    uint32_t l = cercano[altas[q]][p[y][x].y];
                    // One word per row with the leftmost pixel in the top four bits, so x = 0
                    // shifts by 28 and x = 7 by 0.
                    palabras[6 + y] |= l << (28 - 4 * x);
                }
            for (int k = 0; k < 14; k++) Pon32(b + 4 * k, palabras[k]);
        }
    return t;
}

// Lays out the header, codebook, offset table and then the pictures in one growing buffer.
// Positions not yet known are written as zeros and patched once reached.
std::vector<uint8_t> EscribeFicheroTiles(const FicheroTilesEscrito& f) {
    std::vector<const std::vector<uint32_t>*> imagenes;
    for (const auto& pv : f.puntosVista)
        for (const ImagenTilesEscrita& im : pv) {
            imagenes.push_back(&im.rgb);
            // Replacing tiles count towards the codebook too, so their colours lie within its
            // range.
            for (const SustitucionEscrita& s : im.sustituciones) imagenes.push_back(&s.rgb);
        }
    const CodigosTiles codigos = CalculaCodigosTiles(imagenes);
    const uint32_t a = uint32_t(f.puntosVista.size());
    const uint32_t b = a ? uint32_t(f.puntosVista[0].size()) : 0;
    // Any version other than 1 is written as version 2, which adds the substitutions and their
    // count.
    const bool v2 = f.version != 1;
    EscritorBytes w;
    w.EscribeBytes("FCDE", 4);
    w.EscribeUint32(v2 ? 0x20000 : 0x10000);
    w.EscribeUint32(1);
    w.EscribeCeros(32);
    // The header takes 44 bytes, so this field sits at 44, the codebook runs from 48 to 367, and
    // the value patched in below is 368.
    const size_t posOffsetTabla = w.Tamano();
    w.EscribeUint32(0);
    w.EscribeBytes(codigos.data(), codigos.size());
    w.ParcheaUint32(posOffsetTabla, uint32_t(w.Tamano()));
    w.EscribeUint32(a);
    w.EscribeUint32(b);
    // One offset per viewpoint and picture, zero until the picture is written. A viewpoint with
    // fewer pictures than the first keeps zeros in its remaining slots.
    const size_t posOffsets = w.Tamano();
    w.EscribeCeros(size_t(a) * b * 4);
    for (uint32_t pv = 0; pv < a; pv++)
        for (uint32_t k = 0; k < b && k < f.puntosVista[pv].size(); k++) {
            const ImagenTilesEscrita& im = f.puntosVista[pv][k];
            // Five viewpoints: the last one's row comes first in the file.
            uint32_t filaFichero = a == 5 ? (pv == 4 ? 0 : pv + 1) : pv;
            // Offsets count from the start of the file. Only the table row is rotated; the
            // pictures themselves follow in viewpoint order. With five viewpoints of two pictures,
            // viewpoint 0's second picture goes to slot 1 * 2 + 1 = 3.
            w.ParcheaUint32(posOffsets + 4 * (size_t(filaFichero) * b + k), uint32_t(w.Tamano()));
            // Rounded up so that a partial tile covers the remainder: a width of 100 needs two
            // columns, 1408 exactly 22.
            uint32_t columnas = (im.ancho + 63) / 64, filas = (im.alto + 63) / 64;
            std::vector<std::vector<uint8_t>> tiles;
            std::map<std::string, uint16_t> vistos;
            // Gives a tile its number within this picture, reusing the number of an identical one.
            // The whole record is the key, so two tiles share a number only when all their bytes
            // match.
            auto Numero = [&](std::vector<uint8_t> t) {
                std::string clave(t.begin(), t.end());
                auto it = vistos.find(clave);
                if (it != vistos.end()) return it->second;
                // Taken before the push, so the number equals the tile's position in the list
                // written at the end. It must fit in 16 bits, as the grid stores it that way.
                uint16_t n = uint16_t(tiles.size());
                vistos.emplace(std::move(clave), n);
                tiles.push_back(std::move(t));
                return n;
            };
            std::vector<uint16_t> rejilla;
            for (uint32_t fy = 0; fy < filas; fy++)
                for (uint32_t cx = 0; cx < columnas; cx++)
                    rejilla.push_back(Numero(CodificaTile(codigos, im.rgb, im.ancho, im.alto, cx * 64, fy * 64)));
            // Substitutions are numbered after the grid through the same lambda, so a replacing
            // tile can share a record with the grid. This has to be finished before the tiles are
            // written.
            std::vector<std::array<uint32_t, 4>> sust;
            if (v2)
                for (const SustitucionEscrita& s : im.sustituciones)
                    sust.push_back({s.evento, s.columna, s.fila, Numero(CodificaTile(codigos, s.rgb, 64, 64, 0, 0))});
            w.EscribeUint32(im.nivel);
            w.EscribeUint32(im.ancho);
            w.EscribeUint32(im.alto);
            w.EscribeUint32(im.valor);
            if (v2) w.EscribeUint32(uint32_t(sust.size()));
            for (uint16_t t : rejilla) w.EscribeUint16(t);
            for (const auto& s : sust)
                for (uint32_t v : s) w.EscribeUint32(v);
            // Written in number order at a fixed size, so tile n starts n * 3592 bytes after the
            // first.
            for (const auto& t : tiles) w.EscribeBytes(t.data(), t.size());
        }
    return w.Datos();
}

namespace {

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// What the harbour's floors show at a picture pixel: the floor nearest the camera along the pixel's
// ray (the highest of those it meets), by kind.
enum class SueloPixel { Ninguno, Agua, Puente, Plataforma, Tierra };

struct SuelosPuerto {
    struct Suelo {
        std::vector<Vertice2D> contorno;
        // The outline's bounds: a pixel outside them needs no point test.
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        float altura = 0;
        SueloPixel tipo = SueloPixel::Tierra;
    };
    std::vector<Suelo> suelos;
};

// Keeps the walkable polygons and copies their outlines, so the result does not depend on f
// afterwards. The vertex indices of f must be valid, as they are used unchecked.
SuelosPuerto LeeSuelos(const FuenteSector& f) {
    SuelosPuerto r;
    auto tiene = [](const PoligonoFuente& p, const char* zona) {
        return std::find(p.zonas.begin(), p.zonas.end(), zona) != p.zonas.end();
    };
    for (const PoligonoFuente& p : f.poligonos) {
        if (!(p.flags & PoligonoSuelo::kTransitable)) continue;
        SuelosPuerto::Suelo s;
        for (int32_t v : p.vertices) s.contorno.push_back(f.vertices[size_t(v)]);
        if (s.contorno.empty()) continue;
        s.minX = s.maxX = s.contorno[0].x;
        s.minY = s.maxY = s.contorno[0].y;
        for (const Vertice2D& v : s.contorno) {
            s.minX = std::min(s.minX, v.x), s.maxX = std::max(s.maxX, v.x);
            s.minY = std::min(s.minY, v.y), s.maxY = std::max(s.maxY, v.y);
        }
        // SueloEnPixel treats the floor as level at this one height.
        s.altura = p.c;
        // The order decides when a polygon carries several zones: one marked both PUENTE and AGUA
        // is drawn as bridge. Without any of the three it stays ground.
        if (tiene(p, "PUENTE"))
            s.tipo = SueloPixel::Puente;
        else if (tiene(p, "AGUA"))
            s.tipo = SueloPixel::Agua;
        else if (tiene(p, "PLATAFORMA"))
            s.tipo = SueloPixel::Plataforma;
        r.suelos.push_back(std::move(s));
    }
    return r;
}

// If the harbour's source is not in the list or does not parse, the result has no floors, and the
// picture then shows water wherever nothing is painted over it.
SuelosPuerto LeeSuelosPuerto() {
    for (const auto& [nombre, texto] : FuentesSectoresDemo()) {
        if (nombre != "DATA\\MISIONES\\PUERTO\\PUERTO00.SEC") continue;
        FuenteSector f;
        std::string error;
        if (LeeFuenteSector(texto, f, error)) return LeeSuelos(f);
        break;
    }
    return {};
}

// The view is the scene's first: a world point (x, y, z) is at picture (x + 320, 240 + bajada -
// sin 40 y - cos 40 z).
SueloPixel SueloEnPixel(const SuelosPuerto& s, uint32_t px, uint32_t py, int32_t bajada) {
    // Samples the centre of the pixel, half a unit in from its edge.
    const float x = float(px) + 0.5f - 320.0f;
    const float origenY = 240.0f + float(bajada);
    SueloPixel tipo = SueloPixel::Ninguno;
    float mejor = -1e9f;
    for (const SuelosPuerto::Suelo& suelo : s.suelos) {
        // A floor no higher than the best hit cannot win, so it is dropped before the costlier
        // tests; of two at equal height the earlier stays.
        if (suelo.altura <= mejor || x < suelo.minX || x > suelo.maxX) continue;
        // Solves the view's formula for y at this floor's height. With bajada 0, row 100 and
        // height 140: (240 - 100.5 - 107.2) / 0.643 is about 50. The same pixel thus meets floors
        // of different heights at different y, which is why it is worked out per floor.
        const float y = (origenY - (float(py) + 0.5f) - 0.76604444f * suelo.altura) / 0.64278761f;
        if (y < suelo.minY || y > suelo.maxY) continue;
        if (PuntoEnContorno(suelo.contorno.data(), int32_t(suelo.contorno.size()), x, y)) {
            mejor = suelo.altura;
            tipo = suelo.tipo;
        }
    }
    return tipo;
}

// The harbour at full detail: the warehouse, the quay, the step and the platform, the basin north
// of them with the bridge across it, the shore path going north past the walk's start and, south of
// the sand, the basin. Ground is drawn where the sector file has floor and only there,
// water where it has water or nothing; what has no floor among the ground shows as a building, a
// wall or the kerb that parts the open sand from the quay, the step, the platform and the strip
// east of the walk's start.
std::vector<uint32_t> PuertoDemo(int pv, const SuelosPuerto& suelos, const LienzoPuerto& l) {
    const uint32_t ancho = l.ancho, alto = l.alto;
    std::vector<uint32_t> p(size_t(ancho) * alto);
    for (uint32_t y = 0; y < alto; y++)
        for (uint32_t x = 0; x < ancho; x++) {
            const SueloPixel suelo = SueloEnPixel(suelos, x, y, l.bajada);
            // The row on the harbour's own picture; the rows above it are the north's open water.
            const int32_t f = int32_t(y) - l.bajada;
            // Rows above the harbour's own picture take the colour of its row 0, and those below
            // 240 stop at the tint of row 240, so the gradient does not run out of range.
            const int32_t fa = std::clamp(f, 0, 240);
            const uint32_t agua = Rgb(90 + fa / 2, 140 + fa / 3, 220);
            uint32_t c;
            if (f >= 300 && suelo == SueloPixel::Ninguno)
                c = Rgb(20, 60 + int((x / 8 + y / 4) % 12), 120 + (f - 320) / 4); // the south basin
            else if (suelo == SueloPixel::Ninguno || suelo == SueloPixel::Agua)
                c = agua;
            else if (suelo == SueloPixel::Puente)
                c = Rgb(110 + int(y % 6 < 1 ? 0 : 16), 86, 62); // planks
            else if (suelo == SueloPixel::Plataforma)
                c = Rgb(150 + int((x * 5 + y * 3) % 10), 146, 138);
            else
                c = Rgb(150 + int((x * 7 + y * 3) % 16), 140 + int((x + y) % 8), 120); // sand
            // What is drawn over the floors stands west of the harbour's own picture's east edge.
            const bool propio = x < kAnchoPropioDemo;
            bool almacen = x >= 100 && x < 280 && f >= 120 && f < 210;
            // The kerb (5 units: 4 rows) along the sand's north edge and the quay's west side.
            bool bordillo = (f >= 240 && f < 244 && (x < 740 || (x >= 1020 && propio))) ||
                            (x >= 316 && x < 320 && f >= 111 && f < 240);
            // The fronts of the step (40 high) and the platform (140), and the gap east of it.
            bool frente = (x >= 520 && x < 580 && f >= 209 && f < 240) ||
                          (x >= 580 && x < 720 && f >= 133 && f < 240) || (x >= 720 && x < 740 && f >= 100 && f < 240);
            // The hangar over the footprint east of the walk's start, its loading bay open to the
            // south-west and the bay's south wall.
            bool muelleCarga = x >= 1020 && x < 1120 && f >= 124 && f < 172;
            bool hangar = x >= 1020 && propio && f >= 40 && (f < 124 || (x >= 1120 && f < 176));
            bool muroCarga = x >= 1020 && x < 1120 && f >= 172 && f < 176;
            // From here on later tests paint over earlier ones, so their order matters: viewpoint
            // 0's bollard covers columns 300 to 323 and must hide the kerb at 316 to 319.
            if (bordillo) c = Rgb(80, 78, 76);
            // Heights shrink by cos 40 on the picture: 40 units make 31 rows, hence 209 to 239 for
            // the step, and 140 units make 107, hence 133 to 239 for the platform.
            if (frente) c = Rgb(112 + int(y % 12 < 2 ? 20 : 0), 104, 96);
            if (muelleCarga) c = Rgb(128, 124, 116);
            if (hangar) c = Rgb(90 + int(x % 24 < 3 ? 40 : 0), 95, 105);
            if (muroCarga) c = Rgb(60, 62, 68);
            // Moves 20 pixels right per viewpoint, and is the one thing that tells the two
            // viewpoints' pictures apart.
            bool bolardo = x >= uint32_t(300 + 20 * pv) && x < uint32_t(324 + 20 * pv) && f >= 200 && f < 240;
            if (almacen) c = Rgb(130, 70 + int(y % 10 < 2 ? 10 : 0), 40);
            if (bolardo) c = Rgb(40, 40, 45);
            p[size_t(y) * ancho + x] = c;
        }
    return p;
}

// Halves both sides by averaging 2 x 2 pixels per channel, rounding down. An odd last row or
// column is dropped.
std::vector<uint32_t> Reduce(const std::vector<uint32_t>& p, uint32_t ancho, uint32_t alto) {
    std::vector<uint32_t> r(size_t(ancho / 2) * (alto / 2));
    for (uint32_t y = 0; y < alto / 2; y++)
        for (uint32_t x = 0; x < ancho / 2; x++) {
            uint32_t s[3] = {};
            for (uint32_t k = 0; k < 4; k++) {
                // k runs over the square: k / 2 picks the row and k % 2 the column. The stride is
                // the full source width, not twice the reduced one.
                uint32_t v = p[size_t(2 * y + k / 2) * ancho + 2 * x + k % 2];
                for (int c = 0; c < 3; c++) s[c] += (v >> (16 - 8 * c)) & 0xFF;
            }
            r[size_t(y) * (ancho / 2) + x] = Rgb(int(s[0] / 4), int(s[1] / 4), int(s[2] / 4));
        }
    return r;
}

} // namespace

namespace {

// Builds two viewpoints with a full and a half-size picture each; the first viewpoint's full
// picture also carries the breach.
FicheroTilesEscrito FicheroTiles(uint32_t version, const SuelosPuerto& suelos, const LienzoPuerto& l) {
    FicheroTilesEscrito f;
    f.version = version;
    const uint32_t ancho = l.ancho, alto = l.alto;
    for (int pv = 0; pv < 2; pv++) {
        ImagenTilesEscrita completa;
        completa.nivel = 0;
        completa.ancho = ancho;
        completa.alto = alto;
        completa.rgb = PuertoDemo(pv, suelos, l);
        ImagenTilesEscrita media;
        media.nivel = 2;
        media.ancho = ancho / 2;
        media.alto = alto / 2;
        media.rgb = Reduce(completa.rgb, ancho, alto);
        if (pv == 0) {
            // The breach: tile (2, 2) of the wall with a dark opening.
            SustitucionEscrita s;
            s.evento = kEventoBrechaDemo;
            s.columna = 2;
            // The wall moves down with the world, so its tile row does too: a bajada of 320 adds 5
            // and gives row 7, whose first pixel row is 448 = 128 + 320. The two agree only while
            // bajada is a multiple of 64.
            s.fila = 2 + uint32_t(l.bajada / 64);
            const size_t y0 = size_t(128 + l.bajada);
            for (uint32_t y = 0; y < 64; y++)
                for (uint32_t x = 0; x < 64; x++) {
                    uint32_t v = completa.rgb[(y0 + y) * ancho + 128 + x];
                    // A disc of radius 20 around (32, 40). The subtractions are unsigned and wrap
                    // for smaller values, but the squares come out right modulo 2^32: x = 12 gives
                    // 400, just outside.
                    bool hueco = (x - 32) * (x - 32) + (y - 40) * (y - 40) < 400;
                    s.rgb.push_back(hueco ? Rgb(15, 12, 10) : v);
                }
            completa.sustituciones.push_back(std::move(s));
        }
        // The pictures are moved from here, so the reduction and the breach, which read the full
        // picture, have to come first.
        f.puntosVista.push_back({std::move(completa), std::move(media)});
    }
    return f;
}

} // namespace

FicheroTilesEscrito FicheroTilesDemo(uint32_t version) { return FicheroTilesDemo(version, LienzoPuerto{}); }

// The floors are read once, on the first call, and kept for the whole run. They can serve any
// canvas because the shift is applied while drawing.
FicheroTilesEscrito FicheroTilesDemo(uint32_t version, const LienzoPuerto& l) {
    static const SuelosPuerto suelos = LeeSuelosPuerto();
    return FicheroTiles(version, suelos, l);
}

// Reads its own sector source on each call instead of sharing the kept floors. If that fails, the
// result has no viewpoints.
FicheroTilesEscrito FicheroTilesCampoDemo() {
    FuenteSector f;
    std::string error;
    if (!FuentePuertoConCampo(f, error)) return {};
    return FicheroTiles(2, LeeSuelos(f), kLienzoCampoDemo);
}

namespace {

const char* const kTilesDemo = "/DATA/MISIONES/PUERTO/PUERTO1.FCD";

int EscribeDemo(const std::string& dir) {
    std::vector<uint8_t> d = EscribeFicheroTiles(FicheroTilesDemo(2));
    return EscribeFicheroDatos(dir + kTilesDemo, d.data(), d.size()) ? 0 : 1;
}

int OrdenTiles(int argc, char** argv) {
    char* fin = nullptr;
    long version = argc == 2 ? std::strtol(argv[0], &fin, 10) : -1;
    // fin must have moved to the end of the argument, so "2x" is refused as well as 3. With a
    // wrong argument count fin stays null and argv is not read.
    if (argc != 2 || !fin || *fin || (version != 1 && version != 2)) {
        std::fprintf(stderr, "usage: kstv2datos tiles VERSION OUT\n");
        return 2;
    }
    std::vector<uint8_t> d = EscribeFicheroTiles(FicheroTilesDemo(uint32_t(version)));
    if (!EscribeFicheroDatos(argv[1], d.data(), d.size())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// Initialising these constants performs the registration at start-up; their values are not used
// here.
const bool g_orden =
    RegistraOrdenDatos({"tiles", "VERSION OUT: writes the demo scenario's packed tile file (1 or 2)", OrdenTiles});
const bool g_paso = RegistraPasoDemo({"harbour tiles", 56, EscribeDemo});

} // namespace
