// Campaign maps from their descriptions: sectors, scene, tiles, water and block description.
#include "ConstructorDatos/MapasCampana.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Geometria/PoligonoSuelo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// The pictures look at the ground from 40 degrees: a world unit north is this many pixels up.
const float kSenoInclinacion = float(std::sin(40.0 * 3.14159265358979 / 180.0));

// Clamping each channel before packing to 0xRRGGBB lets callers pass sums outside 0 to 255:
// without it an overflowing blue would carry into green, and a negative value would set the bits
// of the channels above it.
uint32_t Rgb(int r, int g, int b) {
    auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

// Channel k counts from the high byte, 0 red, 1 green and 2 blue, so the shift is 16, 8 or 0.
int Canal(uint32_t c, int k) { return int((c >> (16 - 8 * k)) & 0xFF); }

// A negative d darkens. Channels saturate one by one in Rgb, so a large d also shifts the hue:
// 250, 100, 20 with d = 20 gives 255, 120, 40.
uint32_t Aclara(uint32_t c, int d) { return Rgb(Canal(c, 0) + d, Canal(c, 1) + d, Canal(c, 2) + d); }

// The low bits are cut, not rounded: 40, 90, 140 becomes 5, 22, 17 and packs to 5 * 2048 + 22 * 32
// + 17 = 10961.
uint16_t Rgb565(uint32_t c) {
    return uint16_t(((Canal(c, 0) >> 3) << 11) | ((Canal(c, 1) >> 2) << 5) | (Canal(c, 2) >> 3));
}

// The first kind with the letter wins, and a letter without a kind gives null, which callers must
// handle. The pointer goes into m.tipos, so it lasts only while that vector is neither changed nor
// destroyed.
const TipoCelda* Tipo(const MapaCampana& m, char letra) {
    for (const TipoCelda& t : m.tipos)
        if (t.letra == letra) return &t;
    return nullptr;
}

// A run of water cells in a row of the map: columns [c0, c1) of row f.
struct TramoAguaMapa {
    int32_t fila, c0, c1;
};

// Scans rows from the north and joins neighbouring water cells, so one run becomes one rectangle
// instead of one per cell. Runs in adjacent rows are not merged. In PUENTE, row 9 gives columns
// [0, 19) and [21, 24), split by the two shore cells, and row 10 gives [0, 24).
std::vector<TramoAguaMapa> TramosAgua(const MapaCampana& m) {
    std::vector<TramoAguaMapa> r;
    for (int32_t f = 0; f < FilasMapa(m); f++) {
        const std::string& fila = m.celdas[size_t(f)];
        for (int32_t c = 0; c < int32_t(fila.size());) {
            const TipoCelda* t = Tipo(m, fila[size_t(c)]);
            // A letter without a kind counts as dry here; FuenteSectorMapa is what reports it. The
            // loop header has no increment, so this branch has to advance c itself.
            if (!t || t->clase != ClaseCelda::Agua) {
                c++;
                continue;
            }
            int32_t fin = c;
            while (fin < int32_t(fila.size())) {
                const TipoCelda* u = Tipo(m, fila[size_t(fin)]);
                if (!u || u->clase != ClaseCelda::Agua) break;
                fin++;
            }
            r.push_back({f, c, fin});
            // The cell at c was water, so fin is at least c + 1 and the scan moves on.
            c = fin;
        }
    }
    return r;
}

// A world rectangle's place in a viewpoint's picture, rounded to whole pixels: [x0, x1) x [y0, y1).
struct RectPantalla {
    int32_t x0, y0, x1, y1;
};

// Projects a ground rectangle, expecting wx0 <= wx1 and wy0 <= wy1. Edges are rounded rather than
// sizes, so two rectangles sharing a world edge also share the pixel edge, with no gap or overlap
// between them.
RectPantalla AVista(const MapaCampana& m, int vista, float wx0, float wy0, float wx1, float wy1) {
    float ox = 0, oy = 0;
    OffsetVistaMapa(m, vista, ox, oy);
    auto r = [](float v) { return int32_t(std::lround(v)); };
    // Screen y grows downwards, so the north edge wy1 gives the top row.
    if (vista == 0) return {r(wx0 + ox), r(oy - kSenoInclinacion * wy1), r(wx1 + ox), r(oy - kSenoInclinacion * wy0)};
    // Seen from the opposite side both axes flip: the east edge wx1 becomes the left one and the
    // south edge wy0 the top one. Swapping the corners keeps x0 <= x1 and y0 <= y1.
    return {r(ox - wx1), r(oy + kSenoInclinacion * wy0), r(ox - wx0), r(oy + kSenoInclinacion * wy1)};
}

RectPantalla RectTramo(const MapaCampana& m, int vista, const TramoAguaMapa& t) {
    const float l = float(m.lado);
    // Rows are stored from the north but world y grows from the south, hence the flip: row 9 of 24
    // starts at 14 cell sides.
    const float y0 = float(FilasMapa(m) - 1 - t.fila) * l;
    return AVista(m, vista, float(t.c0) * l, y0, float(t.c1) * l, y0 + l);
}

// The colour of a picture's pixel: the cell under it at ground level, its pattern and a little grain.
uint32_t PixelMapa(const MapaCampana& m, int vista, int32_t sx, int32_t sy) {
    float ox = 0, oy = 0;
    OffsetVistaMapa(m, vista, ox, oy);
    // The inverse of AVista, without its rounding. Both must change together, or the painted water
    // drifts away from the water spans and surfaces.
    const float x = vista == 0 ? float(sx) - ox : ox - float(sx);
    const float y = vista == 0 ? (oy - float(sy)) / kSenoInclinacion : (float(sy) - oy) / kSenoInclinacion;
    // Grain from 0 to 11 that depends only on the pixel's position, so each build paints the same
    // picture. The unsigned arithmetic keeps the remainder from being negative.
    const int32_t grano = int32_t((uint32_t(sx) * 7u + uint32_t(sy) * 13u + (uint32_t(sx) ^ uint32_t(sy)) * 3u) % 12u);
    const TipoCelda* t = CeldaMapa(m, x, y);
    // Beyond the map the grain shifts the colour by -6 to 5, and one in three of the 16 x 11 pixel
    // patches is 12 darker, which breaks up the flat ground.
    if (!t) return Aclara(m.colorFuera, grano - 6 + ((sx / 16 + sy / 11) % 3 == 0 ? -12 : 0));
    // Position inside the cell in world units. CeldaMapa has already turned away negative
    // coordinates, so neither remainder can be negative.
    const int32_t lx = int32_t(std::floor(x)) % m.lado, ly = int32_t(std::floor(y)) % m.lado;
    uint32_t c = Aclara(t->color, grano / 2 - 3);
    switch (t->dibujo) {
        case 1: // boards across, dark seams
            // Seams start from t->color, not c, so they carry no grain. They follow world y, so
            // boards run east to west in both views.
            if (ly % 10 < 1) c = Aclara(t->color, -40);
            break;
        case 2: // stones in courses
            // Joints come every 20 units and shift by 10 in each second course: at lx 0, 20 and so
            // on for ly 0 to 9, at lx 10, 30 and so on for ly 10 to 19.
            if (ly % 10 < 1 || (lx + (ly / 10) * 10) % 20 < 1) c = Aclara(t->color, -45);
            break;
        case 3: // canvas with a ridge down the middle
            // The ridge takes the three units around the middle, and the west half is shaded. This
            // is worked out per cell, so a tent four cells wide shows four ridges.
            if (std::abs(lx - m.lado / 2) < 2)
                c = Aclara(t->color, -50);
            else if (lx < m.lado / 2)
                c = Aclara(t->color, -15);
            break;
        default: break;
    }
    return c;
}

std::vector<uint32_t> ImagenMapa(const MapaCampana& m, int vista) {
    // The widening to size_t comes before the product, so a large picture cannot wrap in 32 bits.
    std::vector<uint32_t> p(size_t(m.anchoImagen) * m.altoImagen);
    for (uint32_t y = 0; y < m.altoImagen; y++)
        for (uint32_t x = 0; x < m.anchoImagen; x++)
            p[size_t(y) * m.anchoImagen + x] = PixelMapa(m, vista, int32_t(x), int32_t(y));
    return p;
}

// Halves the picture by averaging 2 x 2 blocks channel by channel; averaging packed values would
// mix the channels. With an odd width or height the last column or row is dropped.
std::vector<uint32_t> Reduce(const std::vector<uint32_t>& p, uint32_t ancho, uint32_t alto) {
    std::vector<uint32_t> r(size_t(ancho / 2) * (alto / 2));
    for (uint32_t y = 0; y < alto / 2; y++)
        for (uint32_t x = 0; x < ancho / 2; x++) {
            int s[3] = {};
            for (uint32_t k = 0; k < 4; k++) {
                // k walks the block, k / 2 being its row and k % 2 its column. The source row
                // stride is the full ancho even when that is odd.
                const uint32_t v = p[size_t(2 * y + k / 2) * ancho + 2 * x + k % 2];
                for (int c = 0; c < 3; c++) s[c] += Canal(v, c);
            }
            r[size_t(y) * (ancho / 2) + x] = Rgb(s[0] / 4, s[1] / 4, s[2] / 4);
        }
    return r;
}

} // namespace

// The first row stands for all of them. FuenteSectorMapa rejects uneven rows, and
// EscribeMapaCampana runs it before the functions that index cells by this width.
int32_t ColumnasMapa(const MapaCampana& m) { return m.celdas.empty() ? 0 : int32_t(m.celdas[0].size()); }
int32_t FilasMapa(const MapaCampana& m) { return int32_t(m.celdas.size()); }

// Finds the kind under a world point, with the origin at the map's south-west corner. Null means
// either outside the map or a letter without a kind.
const TipoCelda* CeldaMapa(const MapaCampana& m, float x, float y) {
    // Written as negated comparisons so that NaN is refused too, before the conversion to an
    // integer below.
    if (!(x >= 0) || !(y >= 0)) return nullptr;
    // For values from zero up the conversion truncates downwards, so a cell owns its west and
    // south edges. With 24 rows, y from 0 to just under one side gives row 23, the last string. A
    // point exactly on the map's east or north edge is outside.
    const int32_t c = int32_t(x) / m.lado, f = FilasMapa(m) - 1 - int32_t(y) / m.lado;
    if (c >= ColumnasMapa(m) || f < 0) return nullptr;
    return Tipo(m, m.celdas[size_t(f)][size_t(c)]);
}

// Gives the pixel where the world origin, the south-west corner, falls when the foreshortened map
// is centred in the picture. AVista, PixelMapa and EscenaMapa all take it from here, which keeps
// picture, water and viewpoint aligned.
void OffsetVistaMapa(const MapaCampana& m, int vista, float& ox, float& oy) {
    const float ancho = float(ColumnasMapa(m) * m.lado), alto = float(FilasMapa(m) * m.lado) * kSenoInclinacion;
    const float margenX = (float(m.anchoImagen) - ancho) / 2, margenY = (float(m.altoImagen) - alto) / 2;
    // View 0 has the origin at the map's bottom left. View 1 is turned half round, so the same
    // corner lies at its top right.
    ox = vista == 0 ? margenX : margenX + ancho;
    oy = vista == 0 ? float(m.altoImagen) - margenY : margenY;
}

// Turns each cell into one square polygon with shared corners, and doubles as the check of the
// description: uneven rows or an unknown letter return false with the reason in error. In that
// case f may be partly filled and must not be used.
bool FuenteSectorMapa(const MapaCampana& m, FuenteSector& f, std::string& error) {
    f = FuenteSector();
    f.nombre = m.nombre + "00";
    const int32_t columnas = ColumnasMapa(m), filas = FilasMapa(m);
    for (const std::string& fila : m.celdas)
        if (int32_t(fila.size()) != columnas) return error = m.nombre + ": rows of different lengths", false;
    // Zones are listed once, in the order of the kinds, even when no cell uses them. PUENTE's
    // seven kinds give five zones, since the two bridge kinds share PASARELA and the two wall
    // kinds share MURO.
    for (const TipoCelda& t : m.tipos)
        if (!t.zona.empty() && std::find(f.zonas.begin(), f.zonas.end(), t.zona) == f.zonas.end())
            f.zonas.push_back(t.zona);
    // Only the grid points some cell uses become vertices, numbered as they are first met.
    std::map<std::pair<int32_t, int32_t>, int32_t> vertices;
    // Returns the index of a grid point, adding it on first use. The number stored is the vector's
    // size before the push, so the push must follow each new entry or later indices would point at
    // the wrong vertex.
    auto Vertice = [&](int32_t c, int32_t g) {
        auto [it, nuevo] = vertices.emplace(std::make_pair(c, g), int32_t(f.vertices.size()));
        if (nuevo) f.vertices.push_back(Vertice2D{float(c * m.lado), float(g * m.lado)});
        return it->second;
    };
    for (int32_t fi = 0; fi < filas; fi++)
        for (int32_t c = 0; c < columnas; c++) {
            const TipoCelda* t = Tipo(m, m.celdas[size_t(fi)][size_t(c)]);
            if (!t)
                return error = m.nombre + ": no kind for the letter '" + m.celdas[size_t(fi)][size_t(c)] + "'", false;
            // The same flip as in RectTramo and CeldaMapa; without it the sector would be mirrored
            // against the pictures.
            const int32_t g = filas - 1 - fi; // grid row from the south
            PoligonoFuente p;
            // Corners go counterclockwise from the south-west, and the braces evaluate left to
            // right, so the numbering is fixed. The first cell gets 0, 1, 2, 3 and its eastern
            // neighbour 1, 4, 5, 2, reusing the common side.
            p.vertices = {Vertice(c, g), Vertice(c + 1, g), Vertice(c + 1, g + 1), Vertice(c, g + 1)};
            p.flags = PoligonoSuelo::kPlano;
            switch (t->clase) {
                case ClaseCelda::Suelo:
                    p.c = 0;
                    p.flags |= PoligonoSuelo::kTransitable;
                    p.terreno = 1;
                    break;
                case ClaseCelda::Orilla:
                    // Differs from plain ground only in the value of suelo.
                    p.c = 0;
                    p.suelo = 3;
                    p.flags |= PoligonoSuelo::kTransitable;
                    p.terreno = 1;
                    break;
                case ClaseCelda::Agua:
                    p.c = -45;
                    p.suelo = 2;
                    // Water is passable as well; what sets it apart is suelo, the lower value of c
                    // and terreno left at its default.
                    p.flags |= PoligonoSuelo::kTransitable;
                    break;
                case ClaseCelda::Muro:
                    // A wall's top, out of reach: it stops walkers and the sight across it.
                    p.c = 100;
                    p.flags |= PoligonoSuelo::kOclusor;
                    break;
            }
            // A cell belongs to one zone at most; a kind with an empty name leaves the polygon
            // without any.
            if (!t->zona.empty()) p.zonas = {t->zona};
            f.poligonos.push_back(std::move(p));
        }
    return true;
}

// Builds the two opposite viewpoints and, for each pixel row, run lengths that tell water from the
// rest. The water spans come from the same TramosAgua and RectTramo as in AguaMapa, so code 1 lies
// where the surfaces are.
EscenaEscrita EscenaMapa(const MapaCampana& m) {
    EscenaEscrita e;
    e.version = 2;
    const std::vector<TramoAguaMapa> tramos = TramosAgua(m);
    for (int vista = 0; vista < 2; vista++) {
        PuntoVistaEscrito p;
        p.giro = vista == 0 ? 0.0f : 180.0f;
        p.inclinacion = 40.0f;
        OffsetVistaMapa(m, vista, p.offsetX, p.offsetY);
        p.ancho = int32_t(m.anchoImagen);
        // Each row: the picture, and the water code over the water surfaces' spans.
        std::vector<RectPantalla> rects;
        // Projected once per view, because the loop below tests them against each pixel row.
        for (const TramoAguaMapa& t : tramos) rects.push_back(RectTramo(m, vista, t));
        for (int32_t y = 0; y < int32_t(m.altoImagen); y++) {
            std::vector<std::pair<int32_t, int32_t>> tramosFila;
            for (const RectPantalla& r : rects)
                if (y >= r.y0 && y < r.y1) tramosFila.push_back({std::max(r.x0, 0), std::min(r.x1, p.ancho)});
            // The merge below walks left to right and needs the spans ordered by their start.
            std::sort(tramosFila.begin(), tramosFila.end());
            std::vector<std::pair<uint8_t, int32_t>> rle;
            int32_t x = 0;
            for (auto [a, b] : tramosFila) {
                // Trims whatever an earlier span has covered. Spans wholly outside the picture end
                // up empty after the clipping above and are skipped. With a width of 100, spans
                // [10, 40) and [30, 60) give 10 of code 0, 30 and 20 of code 1, then 40 of code 0.
                a = std::max(a, x);
                if (b <= a) continue;
                if (a > x) rle.push_back({0, a - x});
                rle.push_back({1, b - a});
                x = b;
            }
            // Fills the row to its end, so the lengths always add up to p.ancho; a row without
            // water is a single run of code 0.
            if (x < p.ancho) rle.push_back({0, p.ancho - x});
            p.filas.push_back(FilaFondoRLE(rle));
        }
        e.puntosVista.push_back(std::move(p));
    }
    return e;
}

// Stores each view twice, at full size as level 0 and at half size as level 2.
FicheroTilesEscrito TilesMapa(const MapaCampana& m) {
    FicheroTilesEscrito f;
    f.version = 2;
    for (int vista = 0; vista < 2; vista++) {
        ImagenTilesEscrita completa;
        completa.nivel = 0;
        completa.ancho = m.anchoImagen;
        completa.alto = m.altoImagen;
        completa.rgb = ImagenMapa(m, vista);
        ImagenTilesEscrita media;
        media.nivel = 2;
        media.ancho = m.anchoImagen / 2;
        media.alto = m.altoImagen / 2;
        // Must come before the push, which moves completa and its pixels away.
        media.rgb = Reduce(completa.rgb, m.anchoImagen, m.altoImagen);
        f.puntosVista.push_back({std::move(completa), std::move(media)});
    }
    return f;
}

// Makes one 256 x 256 texture of palette indices, its 256 colours and, for each view, a
// rectangular surface per water run.
AguaEscrita AguaMapa(const MapaCampana& m) {
    AguaEscrita a;
    std::vector<uint8_t> t(65536);
    // The sines repeat every 64 and 32 texels in x and every 128 and 16 in y. All of these divide
    // 256, so opposite edges meet without a seam.
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            // Swell lines with a cross ripple, tiling every 256 texels.
            const double f = std::sin(x * 3.14159265 / 32.0 + std::sin(y * 3.14159265 / 64.0) * 2.0) +
                             0.5 * std::sin((x + 2 * y) * 3.14159265 / 16.0);
            // f stays between -1.5 and 1.5, so the result fits 0 to 255 without clamping. At the
            // corner f is 0, which gives 127.5 and rounds to 128.
            t[size_t(y) * 256 + size_t(x)] = uint8_t(std::lround((f + 1.5) / 3.0 * 255.0));
        }
    std::vector<uint16_t> c(256);
    // The ramp runs from 32 darker to 31 lighter, with colorAgua itself at index 128, the
    // texture's middle level.
    for (int k = 0; k < 256; k++) c[size_t(k)] = Rgb565(Aclara(m.colorAgua, (k - 128) / 4));
    a.texturas = {t};
    a.colores = {c};
    const std::vector<TramoAguaMapa> tramos = TramosAgua(m);
    for (int vista = 0; vista < 2; vista++) {
        std::vector<SuperficieAguaEscrita> superficies;
        for (size_t i = 0; i < tramos.size(); i++) {
            const RectPantalla r = RectTramo(m, vista, tramos[i]);
            char nombre[16];
            // The remainder keeps the number at two digits, so names repeat after 100 runs. Both
            // views walk the same list, so a run has the same name in each.
            std::snprintf(nombre, sizeof nombre, "AGUA%02u", unsigned(i % 100));
            superficies.push_back(SuperficieRectangular(nombre, 0, r.x0, r.y0, r.x1, r.y1, 40));
        }
        a.puntosVista.push_back(std::move(superficies));
    }
    return a;
}

DescripcionEscrita DescripcionMapa(const MapaCampana& m) {
    DescripcionEscrita d;
    d.numPuntosVista = 2;
    // One empty list per viewpoint, to agree with numPuntosVista.
    d.listasPuntoVista = {{}, {}};
    std::vector<PaletaGrl> paletas(1);
    paletas[0].nombre = m.nombre;
    for (int k = 0; k < 256; k++) {
        // A ramp around the outside colour, from 32 darker at index 0 to 31 lighter at index 255.
        // The library carries this palette and no images.
        const uint32_t c = Aclara(m.colorFuera, k / 4 - 32);
        paletas[0].rgb.insert(paletas[0].rgb.end(), {uint8_t(Canal(c, 0)), uint8_t(Canal(c, 1)), uint8_t(Canal(c, 2))});
    }
    d.grl = EscribeGrl(paletas, {});
    return d;
}

std::vector<uint8_t> GrlLibretaMapa(const MapaCampana& m) {
    // Index 1 the frame, 2 beyond the map, 3 on the cell kinds in order.
    PaletaGrl paleta;
    paleta.nombre = "Mapa";
    paleta.rgb.assign(768, 0);
    auto Pon = [&](size_t i, uint32_t c) {
        for (int k = 0; k < 3; k++) paleta.rgb[3 * i + size_t(k)] = uint8_t(Canal(c, k));
    };
    Pon(1, Rgb(60, 40, 20));
    Pon(2, m.colorFuera);
    // Palette indices are bytes, so kinds stop at index 255. The cell loop below repeats this
    // bound and this offset of 3, and the three must agree.
    for (size_t t = 0; t < m.tipos.size() && t + 3 < 256; t++) Pon(t + 3, m.tipos[t].color);
    ImagenGrl im;
    im.nombre = "Manual_Libreta_000";
    im.ancho = 150;
    im.alto = 110;
    im.indices.assign(size_t(im.ancho) * size_t(im.alto), 2);
    // The map fitted inside the frame, north up.
    const int32_t columnas = ColumnasMapa(m), filas = FilasMapa(m);
    // The largest whole-pixel cell that leaves two pixels free on each side. For 24 x 24 cells
    // that is min(146 / 24, 106 / 24) = min(6, 4) = 4, a map of 96 x 96 with its corner at (27,
    // 7). The inner max avoids dividing by zero on an empty map.
    const int32_t lado =
        std::max(1, std::min((im.ancho - 4) / std::max(1, columnas), (im.alto - 4) / std::max(1, filas)));
    const int32_t x0 = (im.ancho - lado * columnas) / 2, y0 = (im.alto - lado * filas) / 2;
    // No flip here: row 0 is the north and also the top of the picture.
    for (int32_t f = 0; f < filas; f++)
        for (int32_t c = 0; c < columnas; c++) {
            const char letra = m.celdas[size_t(f)][size_t(c)];
            // A letter that matches no kind keeps the colour of the ground beyond the map.
            uint8_t indice = 2;
            for (size_t t = 0; t < m.tipos.size() && t + 3 < 256; t++)
                if (m.tipos[t].letra == letra) indice = uint8_t(t + 3);
            for (int32_t y = 0; y < lado; y++)
                for (int32_t x = 0; x < lado; x++)
                    im.indices[size_t(y0 + f * lado + y) * size_t(im.ancho) + size_t(x0 + c * lado + x)] = indice;
        }
    // Drawn last, so the frame stays whole over anything painted beneath it.
    for (int32_t y = 0; y < im.alto; y++)
        for (int32_t x = 0; x < im.ancho; x++)
            if (x == 0 || y == 0 || x == im.ancho - 1 || y == im.alto - 1)
                im.indices[size_t(y) * size_t(im.ancho) + size_t(x)] = 1;
    return EscribeGrl({paleta}, {im});
}

namespace {

// A mini map cell's side in pixels and the map's corner in the square picture.
void PlanoMiniMapa(const MapaCampana& m, int32_t& lado, int32_t& x0, int32_t& y0) {
    // GrlMiniMapa and RegistroMiniMapa both take their layout from here, so the corners written in
    // the record match the drawn map. At least one row and one column are assumed, to keep the
    // divisions valid.
    const int32_t columnas = std::max(1, ColumnasMapa(m)), filas = std::max(1, FilasMapa(m));
    lado = std::max(1, std::min(kLadoMiniMapa / columnas, kLadoMiniMapa / filas));
    x0 = (kLadoMiniMapa - lado * columnas) / 2;
    y0 = (kLadoMiniMapa - lado * filas) / 2;
}

} // namespace

std::vector<uint8_t> GrlMiniMapa(const MapaCampana& m) {
    // Index 1 and 2 the frame's, 3 beyond the map, 4 on the cell kinds in order.
    PaletaGrl paleta;
    paleta.nombre = "Libreta";
    paleta.rgb.assign(768, 0);
    auto Pon = [&](size_t i, uint32_t c) {
        for (int k = 0; k < 3; k++) paleta.rgb[3 * i + size_t(k)] = uint8_t(Canal(c, k));
    };
    Pon(1, Rgb(70, 60, 40));
    Pon(2, Rgb(150, 130, 90));
    Pon(3, m.colorFuera);
    for (size_t t = 0; t < m.tipos.size() && t + 4 < 256; t++) Pon(t + 4, m.tipos[t].color);
    ImagenGrl mapa = MarcoGrl("LIBRETAMapa", kLadoMiniMapa, kLadoMiniMapa, 3, 3, 0);
    int32_t lado = 1, x0 = 0, y0 = 0;
    PlanoMiniMapa(m, lado, x0, y0);
    for (int32_t f = 0; f < FilasMapa(m); f++)
        for (int32_t c = 0; c < ColumnasMapa(m); c++) {
            // Kinds start one index later than in GrlLibretaMapa, because the frame takes two
            // colours here and the outside moves to 3.
            uint8_t indice = 3;
            for (size_t t = 0; t < m.tipos.size() && t + 4 < 256; t++)
                if (m.tipos[t].letra == m.celdas[size_t(f)][size_t(c)]) indice = uint8_t(t + 4);
            for (int32_t y = 0; y < lado; y++)
                for (int32_t x = 0; x < lado; x++)
                    mapa.indices[size_t(y0 + f * lado + y) * size_t(kLadoMiniMapa) + size_t(x0 + c * lado + x)] =
                        indice;
        }
    // The frame picture is 16 pixels larger than the map, 8 on each side. RegistroMiniMapa writes
    // that 8 as both offsets, so the two change together.
    return EscribeGrl({paleta}, {MarcoGrl("LIBRETA", kLadoMiniMapa + 16, kLadoMiniMapa + 16, 1, 2, 2), mapa});
}

// Ties the picture to the world through the map's two southern corners: P0 the south-west one, P1
// the south-east one with the map's width in world units. If the picture's side were 200, 24
// columns would give cells of 8 pixels, x0 = 4 and corners at x 4 and 196.
std::string RegistroMiniMapa(const MapaCampana& m) {
    int32_t lado = 1, x0 = 0, y0 = 0;
    PlanoMiniMapa(m, lado, x0, y0);
    // The south edge is the larger y, since picture rows grow downwards.
    const int32_t sur = y0 + lado * FilasMapa(m), este = x0 + lado * ColumnasMapa(m);
    return ".LIBRETA [ .BMP \"LIBRETA\" .OFFSETXMAPA 8 .OFFSETYMAPA 8 .P0 [ .LIBRETA ( " + std::to_string(x0) + " " +
           std::to_string(sur) + " ) ]\n    .P1 [ .LIBRETA ( " + std::to_string(este) + " " + std::to_string(sur) +
           " ) .MUNDO_X " + std::to_string(ColumnasMapa(m) * m.lado) + " ] ]";
}

// Builds and writes all of one map's files under dir. False comes with a reason in error, and
// files written before the failure stay on disk.
bool EscribeMapaCampana(const std::string& dir, const MapaCampana& m, std::string& error) {
    const std::string base = dir + "/DATA/MISIONES/" + m.nombre + "/" + m.nombre;
    FuenteSector fuente;
    std::vector<uint8_t> sector;
    // Comes first because it validates the description: the builders below index each row by the
    // first one's width. A failure here leaves nothing written.
    if (!FuenteSectorMapa(m, fuente, error) || !EscribeSector(fuente, sector, error)) return false;
    const std::vector<uint8_t> escena = EscribeEscena(EscenaMapa(m)), tiles = EscribeFicheroTiles(TilesMapa(m)),
                               agua = EscribeAgua(AguaMapa(m)), des = EscribeDescripcion(DescripcionMapa(m));
    // The chain stops at the first file that cannot be written, so the later ones in it are not
    // tried.
    const bool ok = EscribeFicheroDatos(base + "00.SEC", sector.data(), sector.size()) &&
                    EscribeFicheroDatos(base + "1.ESC", escena.data(), escena.size()) &&
                    EscribeFicheroDatos(base + "1.FCD", tiles.data(), tiles.size()) &&
                    EscribeFicheroDatos(base + "1.H2O", agua.data(), agua.size()) &&
                    EscribeFicheroDatos(base + "1.DES", des.data(), des.size());
    const std::vector<uint8_t> libreta = GrlLibretaMapa(m), miniMapa = GrlMiniMapa(m);
    // A separate chain, tried even when the one above failed; both results count at the end.
    const bool okLibreta =
        EscribeFicheroDatos(dir + "/DATA/INTERFAZ/Manual_libreta_000_" + m.nombre + ".GRL", libreta.data(),
                            libreta.size()) &&
        EscribeFicheroDatos(dir + "/DATA/MISIONES/" + m.nombre + "/LIBRETA.GRL", miniMapa.data(), miniMapa.size());
    if (!ok || !okLibreta) error = "cannot write " + m.nombre + "'s map files";
    return ok && okLibreta;
}

// The cell side and the picture size are not set for these maps, so they come from MapaCampana's
// own definition. Each map is 24 x 24 cells, and its first string is the north edge.
std::vector<MapaCampana> MapasCampanaDemo() {
    std::vector<MapaCampana> r;
    // The bridge: a river across the map, one wooden bridge over it, blown up in its middle; the
    // north bank's wall leaves a gap at the bridge, whose north stub is a landing a swimmer climbs
    // out onto, and the goal lies in the north-east corner behind the wall. The squad starts in the
    // south-east behind a ruined wall.
    MapaCampana puente;
    puente.nombre = "PUENTE";
    puente.celdas = {
        "########################", //
        "#....................MM#", //
        "#....................MM#", //
        "#......TTT...........MM#", //
        "#......TTT.............#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "###################..###", //
        "~~~~~~~~~~~~~~~~~~~oo~~~", //
        "~~~~~~~~~~~~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~~~~~~~~==~~~", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "#...............#####..#", //
        "#...............#......#", //
        "#...............#......#", //
        "#...............#......#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "########################", //
    };
    // Each entry holds letter, class, colour, zone and drawing number. The two bridge kinds look
    // alike and share a zone, but 'o' is shore and '=' is plain ground.
    puente.tipos = {{'.', ClaseCelda::Suelo, Rgb(104, 128, 66), "ORILLA", 0},
                    {'M', ClaseCelda::Suelo, Rgb(128, 140, 70), "META", 0},
                    {'=', ClaseCelda::Suelo, Rgb(138, 98, 58), "PASARELA", 1},
                    {'o', ClaseCelda::Orilla, Rgb(138, 98, 58), "PASARELA", 1},
                    {'~', ClaseCelda::Agua, Rgb(40, 80, 130), "AGUA", 0},
                    {'#', ClaseCelda::Muro, Rgb(125, 118, 104), "MURO", 2},
                    {'T', ClaseCelda::Muro, Rgb(40, 78, 36), "MURO", 0}};
    puente.colorFuera = Rgb(34, 58, 30);
    // Colours the animated water's palette only. The water in the still picture and in both small
    // maps takes the colour of the '~' kind, so a new tint needs both.
    puente.colorAgua = Rgb(40, 90, 140);
    r.push_back(puente);

    // The fort: adobe walls round a yard with a gate (zone PUERTA) in the south wall and a screen inside it; the
    // goal is the yard's north-east corner. A pond lies in the south-west corner and the squad starts
    // in the south-east behind a hut.
    MapaCampana fortin;
    fortin.nombre = "FORTIN";
    fortin.celdas = {
        "########################", //
        "#......................#", //
        "#..##############......#", //
        "#..#.........MMM#......#", //
        "#..#.........MMM#......#", //
        "#..#............#......#", //
        "#..#...#######..#......#", //
        "#..#............#......#", //
        "#..#####PPPP#####......#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "#...............####...#", //
        "#~~~~~..........#......#", //
        "#~~~~~..........#......#", //
        "#~~~~~..........#......#", //
        "#~~~~~.................#", //
        "#......................#", //
        "########################", //
    };
    // The gate has the same colour and drawing as the open ground, so only its zone name tells it
    // apart.
    fortin.tipos = {{'.', ClaseCelda::Suelo, Rgb(188, 162, 112), "LLANO", 0},
                    {'M', ClaseCelda::Suelo, Rgb(170, 140, 96), "META", 1},
                    {'P', ClaseCelda::Suelo, Rgb(188, 162, 112), "PUERTA", 0},
                    {'~', ClaseCelda::Agua, Rgb(70, 90, 80), "AGUA", 0},
                    {'#', ClaseCelda::Muro, Rgb(150, 98, 60), "MURO", 2}};
    fortin.colorFuera = Rgb(120, 96, 60);
    fortin.colorAgua = Rgb(60, 96, 90);
    r.push_back(fortin);

    // The snow camp: tents on snow round a frozen pond; the goal lies behind the radio tent on the
    // north side. The squad starts in the south-west behind a tent.
    MapaCampana nieve;
    nieve.nombre = "NIEVE";
    nieve.celdas = {
        "########################", //
        "#..........MMM.........#", //
        "#..........MMM.........#", //
        "#...TTTT...TTT...TTTT..#", //
        "#...TTTT...TTT...TTTT..#", //
        "#......................#", //
        "#......................#", //
        "#..TTT..........TTT....#", //
        "#..TTT..........TTT....#", //
        "#......................#", //
        "#......~~~~~~~.........#", //
        "#......~~~~~~~.........#", //
        "#......~~~~~~~.........#", //
        "#......................#", //
        "#......................#", //
        "#..TTTT...........TT...#", //
        "#..TTTT...........TT...#", //
        "#.....T................#", //
        "#.....T................#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "#......................#", //
        "########################", //
    };
    // Tents and the outer wall are both of the wall class, with separate zones: TIENDA and MURO.
    // Drawing 3 gives the tents their canvas and ridge.
    nieve.tipos = {{'.', ClaseCelda::Suelo, Rgb(228, 232, 240), "NIEVE", 0},
                   {'M', ClaseCelda::Suelo, Rgb(205, 212, 224), "META", 0},
                   {'~', ClaseCelda::Agua, Rgb(140, 176, 205), "AGUA", 0},
                   {'T', ClaseCelda::Muro, Rgb(126, 120, 84), "TIENDA", 3},
                   {'#', ClaseCelda::Muro, Rgb(40, 62, 48), "MURO", 0}};
    nieve.colorFuera = Rgb(44, 66, 52);
    nieve.colorAgua = Rgb(130, 170, 200);
    r.push_back(nieve);
    return r;
}
