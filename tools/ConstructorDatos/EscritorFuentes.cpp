// Font writer and the demo fonts.
#include "ConstructorDatos/EscritorFuentes.h"

#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/FuenteSistema8x16.h"
#include "utils/LectorBytes.h"

#include <algorithm>
#include <cstdio>

namespace {

// Builds font files in three layouts from glyph descriptions, and makes the demo's fonts out of a
// built-in character set. The .FNM and .FNC writers each gather their images in one block with an
// offset per glyph, and Ensambla joins the shared header, the offsets and the block; .BFT has its
// own header and a table of codes. FuenteDeSistema reduces each character to three levels, which
// EscribeFnm stores as they are and EscribeFnc codes in runs, row by row, behind a palette. The
// command and the demo step both end in EscribeFuentesDemo.
void CabeceraSimple(EscritorBytes& e, const FuenteEscrita& f, uint32_t tamDatos) {
    e.EscribeUint32(tamDatos);
    std::string lista;
    for (const GlifoEscrito& g : f.glifos) lista.push_back(char(g.caracter));
    // The place of a character in this list is also its place among the measures below and the
    // offsets that follow, so all three loops must keep the order of f.glifos.
    e.EscribeCadenaFija(lista, 260);
    e.EscribeInt32(f.espaciado);
    e.EscribeInt32(f.altoLinea);
    for (const GlifoEscrito& g : f.glifos) {
        e.EscribeInt32(g.ancho);
        e.EscribeInt32(g.alto);
        e.EscribeInt32(g.desplazamientoY);
        // This flag marks a glyph without image; its offset is written all the same, to keep the
        // table aligned.
        e.EscribeInt32(g.niveles.empty() ? 0 : 1);
    }
}

std::vector<uint8_t> Ensambla(const FuenteEscrita& f, const std::vector<uint32_t>& offsets,
                              const std::vector<uint8_t>& bloque) {
    EscritorBytes e;
    // 272 is 4 for the size, 260 for the character list and 8 for spacing and line height; each
    // glyph adds 16 bytes of measures and 4 of offset.
    e.Datos().reserve(272 + 20 * f.glifos.size() + bloque.size());
    CabeceraSimple(e, f, uint32_t(bloque.size()));
    for (uint32_t o : offsets) e.EscribeUint32(o);
    e.EscribeBytes(bloque.data(), bloque.size());
    return e.Datos();
}

} // namespace

std::vector<uint8_t> EscribeFnm(const FuenteEscrita& f) {
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> bloque;
    for (const GlifoEscrito& g : f.glifos) {
        // Taken before the image is added. A glyph without image gets the same offset as the one
        // after it.
        offsets.push_back(uint32_t(bloque.size()));
        bloque.insert(bloque.end(), g.niveles.begin(), g.niveles.end());
    }
    return Ensambla(f, offsets, bloque);
}

// The state goes round 0, 1, 2, 3 and moves on after each length byte; in states other than 0 the
// length is followed by one palette index per pixel. Levels 0 0 1 2 2 give 2, then 1 and an index,
// then 2 and two indices.
std::vector<uint8_t> CodificaFilaNiveles(const uint8_t* niveles, const uint8_t* indices, int32_t ancho) {
    // Level to the states that show it: 0 -> 0, 2 -> 2, 1 -> 1 or 3.
    std::vector<uint8_t> out;
    int estado = 0;
    int32_t x = 0;
    auto sirve = [](int e, uint8_t nivel) { return nivel == 0 ? e == 0 : nivel == 2 ? e == 2 : (e == 1 || e == 3); };
    while (x < ancho) {
        // The run of pixels sharing this level, at most 255.
        int32_t n = 1;
        while (x + n < ancho && niveles[x + n] == niveles[x] && n < 255) n++;
        // Empty runs step over the states that do not fit, three at most. A row that begins with
        // ink gives 0, 0 and then its length. 300 pixels of ink give 255, zeros for states 3, 0
        // and 1, and then 45.
        while (!sirve(estado, niveles[x])) {
            out.push_back(0);
            estado = (estado + 1) & 3;
        }
        out.push_back(uint8_t(n));
        if (estado != 0) out.insert(out.end(), indices + x, indices + x + n);
        estado = (estado + 1) & 3;
        x += n;
    }
    return out;
}

std::vector<uint8_t> EscribeFnc(const FuenteEscrita& f, const std::vector<uint8_t>& rgb) {
    EscritorBytes b;
    b.Datos().reserve(4 + rgb.size() + 64 * f.glifos.size());
    // Counts whole triples; leftover bytes at the end of rgb are not written.
    const uint32_t colores = uint32_t(rgb.size() / 3);
    b.EscribeUint32(colores);
    b.EscribeBytes(rgb.data(), size_t(colores) * 3);
    std::vector<uint32_t> offsets;
    for (const GlifoEscrito& g : f.glifos) {
        // Counted from the start of the block, palette included: with 16 colours the first glyph
        // lies at 4 + 48 = 52.
        offsets.push_back(uint32_t(b.Tamano()));
        if (g.niveles.empty()) continue;
        std::vector<uint8_t> indices = g.indices;
        // Spreads the palette over the glyph's height: with 16 colours and 12 rows, row 0 takes
        // index 0, row 5 takes 5 x 15 / 11 = 6 and row 11 takes 15. The lower limit of 1 avoids a
        // division by zero in a glyph of one row.
        if (indices.empty())
            for (int32_t y = 0; y < g.alto; y++)
                indices.insert(
                    indices.end(), size_t(g.ancho),
                    uint8_t(colores > 1 ? uint32_t(y) * (colores - 1) / uint32_t(std::max(g.alto - 1, 1)) : 0));
        std::vector<uint8_t> filas;
        std::vector<uint32_t> offFilas;
        for (int32_t y = 0; y < g.alto; y++) {
            // Coded rows differ in length, so each needs its own offset, counted from the first
            // row's data and not from the table before it.
            offFilas.push_back(uint32_t(filas.size()));
            std::vector<uint8_t> fila =
                CodificaFilaNiveles(&g.niveles[size_t(y * g.ancho)], &indices[size_t(y * g.ancho)], g.ancho);
            filas.insert(filas.end(), fila.begin(), fila.end());
        }
        b.EscribeUint32(uint32_t(filas.size()));
        for (uint32_t o : offFilas) b.EscribeUint32(o);
        b.EscribeBytes(filas.data(), filas.size());
    }
    return Ensambla(f, offsets, b.Datos());
}

std::vector<uint8_t> EscribeBft(int32_t alto, const std::vector<GlifoDobleEscrito>& glifos) {
    std::vector<uint8_t> bloque;
    std::vector<uint32_t> offsets;
    for (const GlifoDobleEscrito& g : glifos) {
        // Points at the three bytes put before the rows: two zeros and the bytes per row.
        offsets.push_back(uint32_t(bloque.size()));
        bloque.push_back(0);
        bloque.push_back(0);
        bloque.push_back(uint8_t(g.bytesFila));
        bloque.insert(bloque.end(), g.filas.begin(), g.filas.end());
    }
    EscritorBytes e;
    e.Datos().reserve(8 + 6 * glifos.size() + bloque.size());
    e.EscribeUint16(uint16_t(glifos.size()));
    e.EscribeUint16(uint16_t(alto));
    e.EscribeUint32(uint32_t(bloque.size()));
    for (size_t i = 0; i < glifos.size(); i++) {
        e.EscribeUint16(glifos[i].codigo);
        e.EscribeUint32(offsets[i]);
    }
    e.EscribeBytes(bloque.data(), bloque.size());
    return e.Datos();
}

namespace {

// Whether a demo font holds code c: printable ASCII and the accented letters and signs of the
// texts' code page that the built-in set draws; without small letters, those the reader turns to
// capitals are left out.
bool TieneCaracter(int c, bool minusculas) {
    if (c == 127 || (c > 127 && c < 160)) {
        // Of the code page's extra signs, those the set draws.
        for (int i = 0; i < 16; i++)
            if (FuenteSistema1252[c * 16 + i]) return true;
        return false;
    }
    // 0xF7 is the division sign in the middle of the small accented letters, so it stays.
    if (!minusculas && ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))) return false;
    return true;
}

} // namespace

FuenteEscrita FuenteDeSistema(int32_t alto, bool minusculas) {
    FuenteEscrita f;
    // Half the height, rounded, and never under 3: height 14 gives 7, 19 gives 10 and 6 gives 3.
    const int32_t ancho = std::max<int32_t>(3, (8 * alto + 8) / 16);
    for (int c = 32; c < 256; c++) {
        if (!TieneCaracter(c, minusculas)) continue;
        const uint8_t* src = FuenteSistema1252 + c * 16;
        GlifoEscrito g;
        g.caracter = uint8_t(c);
        g.ancho = ancho;
        g.alto = alto;
        g.desplazamientoY = alto * 12 / 16; // the base line lies under row 12 of the cell
        bool tinta = false;
        std::vector<uint8_t> niveles(size_t(ancho * alto));
        for (int32_t y = 0; y < alto; y++)
            for (int32_t x = 0; x < ancho; x++) {
                // Coverage of the source box of this pixel.
                int32_t x0 = x * 8 / ancho, x1 = std::max(x0 + 1, (x + 1) * 8 / ancho);
                // At least one source row is read, so total is never zero. Height 8 joins two rows
                // for each pixel row; height 26 reads some rows twice.
                int32_t y0 = y * 16 / alto, y1 = std::max(y0 + 1, (y + 1) * 16 / alto);
                int32_t total = 0, puestos = 0;
                for (int32_t sy = y0; sy < y1; sy++)
                    for (int32_t sx = x0; sx < x1; sx++) {
                        total++;
                        puestos += (src[sy] >> (7 - sx)) & 1;
                    }
                // Half the box or more in ink is solid, less is edge: of four source pixels, two
                // give 2 and one gives 1.
                uint8_t v = puestos * 2 >= total && puestos ? 2 : puestos ? 1 : 0;
                niveles[size_t(y * ancho + x)] = v;
                tinta |= v != 0;
            }
        // A character with no ink keeps its width but leaves niveles empty, which the writers take
        // as having no image.
        if (tinta) g.niveles = niveles;
        f.glifos.push_back(g);
    }
    return f;
}

std::vector<GlifoDobleEscrito> FuenteDobleDemo() {
    std::vector<GlifoDobleEscrito> v;
    auto glifo = [](uint16_t codigo, auto pixel) {
        GlifoDobleEscrito g;
        g.codigo = codigo;
        g.bytesFila = 2;
        for (int y = 0; y < 13; y++) {
            uint16_t bits = 0xFFFF; // all background
            // Ink clears bits from the left: ink at columns 0 and 11 alone turns 0xFFFF into
            // 0x7FEF. The four lowest bits lie beyond the 12 columns and stay set.
            for (int x = 0; x < 12; x++)
                if (pixel(x, y)) bits = uint16_t(bits & ~(0x8000u >> x));
            g.filas.push_back(uint8_t(bits >> 8));
            g.filas.push_back(uint8_t(bits));
        }
        return g;
    };
    for (int c = 32; c < 127; c++) {
        const uint8_t* src = FuenteSistema8x16 + c * 16;
        // The 13 rows are rows 2 to 14 of the 16 in the cell. The test on x comes first because
        // the source is only 8 pixels wide and the shift would turn negative.
        v.push_back(glifo(uint16_t(c), [&](int x, int y) { return x < 8 && ((src[y + 2] >> (7 - x)) & 1); }));
    }
    for (int t = 0; t < 4; t++)
        v.push_back(glifo(uint16_t(0x8800 | (0x9F + t)), [&](int x, int y) {
            return x == 0 || x == 11 || y == 0 || y == 12 || (t & 1 ? x == y : x + y == 11);
        }));
    return v;
}

namespace {

std::vector<uint8_t> RampaColor(int r, int g, int b) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 16; i++) {
        // The ramp starts at 8/23 of the colour and ends at all of it: 255 runs from 88 to 255.
        rgb.push_back(uint8_t(r * (8 + i) / 23));
        rgb.push_back(uint8_t(g * (8 + i) / 23));
        rgb.push_back(uint8_t(b * (8 + i) / 23));
    }
    return rgb;
}

} // namespace

int EscribeFuentesDemo(const std::string& dir) {
    const std::string d = dir + "/DATA/FONTS/";
    struct Simple {
        const char* nombre;
        int32_t alto;
    };
    const Simple simples[] = {{"Font_14.fnm", 14}, {"Font_chat.fnm", 12},     {"Font_8.fnm", 8},
                              {"Font_26.fnm", 26}, {"Font_8_Libreta.fnm", 8}, {"Font_6.fnm", 6}};
    for (const Simple& s : simples) {
        std::vector<uint8_t> b = EscribeFnm(FuenteDeSistema(s.alto));
        if (!EscribeFicheroDatos(d + s.nombre, b.data(), b.size())) return 1;
    }
    // Made without small letters, unlike the .FNM fonts above.
    std::vector<uint8_t> c12 = EscribeFnc(FuenteDeSistema(12, false), RampaColor(255, 220, 120));
    std::vector<uint8_t> c19 = EscribeFnc(FuenteDeSistema(19, false), RampaColor(200, 230, 255));
    std::vector<uint8_t> bft = EscribeBft(13, FuenteDobleDemo());
    if (!EscribeFicheroDatos(d + "Font_12_Color.fnc", c12.data(), c12.size()) ||
        !EscribeFicheroDatos(d + "Font_19_Color.fnc", c19.data(), c19.size()) ||
        !EscribeFicheroDatos(d + "FONT.BFT", bft.data(), bft.size()))
        return 1;
    return 0;
}

namespace {

int OrdenFuentes(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos fuentes DIR\n");
        return 2;
    }
    if (EscribeFuentesDemo(argv[0]) != 0) {
        std::fprintf(stderr, "kstv2datos: cannot write the fonts below %s\n", argv[0]);
        return 1;
    }
    return 0;
}

const bool g_ordenFuentes =
    RegistraOrdenDatos({"fuentes", "DIR: writes the demo fonts (.FNM, .FNC, .BFT) below DIR/DATA/FONTS", OrdenFuentes});
const bool g_pasoFuentes = RegistraPasoDemo({"fonts", 25, EscribeFuentesDemo});

} // namespace
