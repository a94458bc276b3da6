// Span writers: every table entry against a one-pixel-at-a-time reference, and the writer choice.
#include "FixturasSpans.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/SpansBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#if defined(__x86_64__)
#include "LibreriaGrafica/Carriles16.h"
#endif

namespace {

enum Clase { RLE, P16, P8 };
const char* NombreClase[] = {"RLE", "16", "8"};

// The rule of a mode for one pixel, written out from the mode table. False: the pixel is left.
bool Referencia(Clase k, int modo, bool escalado, bool mascara, uint16_t d, uint16_t s, bool trans, uint8_t v,
                uint16_t& out) {
    if (mascara && v == 2) return false;
    switch (modo) {
        case 1:
            if (trans) {
                if (mascara && escalado && v != 0) return false;
                out = MedioRGB565(d, s);
            } else {
                out = (mascara && v == 1) ? MedioRGB565(d, s) : s;
            }
            return true;
        case 2: out = RestaRGB565(d, s); return true;
        case 3:
        case 4:
            if (mascara && escalado && k != P16 && v != 0) return false;
            out = (modo == 4 && k == P16 && !mascara) ? MedioExactoRGB565(d, s) : MedioRGB565(d, s);
            return true;
        case 5: out = SumaRGB565(d, s); return true;
        default: out = trans ? MezclaRGB565(d, MedioExactoRGB565(d, s)) : MezclaRGB565(d, s); return true;
    }
}

struct Imagenes {
    static constexpr int32_t kAlto = 3;
    const int32_t kAncho;
    GEBitmapPlano p16, p8;
    GEBitmapRLE rle;
    std::vector<FilaRLE> filas;
    std::vector<std::vector<PixelRLE>> decodificadas;
    uint16_t paleta[256];
    // Three rows: random ones, or those given.
    explicit Imagenes(int32_t ancho = 37, const std::vector<FilaRLE>& dadas = {}) : kAncho(ancho) {
        Lcg a(7);
        p16.Crea(kAncho, kAlto, 16);
        p8.Crea(kAncho, kAlto, 8);
        for (int y = 0; y < kAlto; y++)
            for (int x = 0; x < kAncho; x++) {
                uint16_t v = uint16_t(a());
                std::memcpy(p16.GetFila(y) + 2 * x, &v, 2);
                p8.GetFila(y)[x] = uint8_t(a());
            }
        for (uint16_t& c : paleta) c = uint16_t(a());
        for (int y = 0; y < kAlto; y++) filas.push_back(dadas.empty() ? FilaRLEAleatoria(a, kAncho) : dadas[size_t(y)]);
        for (const FilaRLE& f : filas) decodificadas.push_back(DecodificaFila(f));
        CreaRLE(rle, kAncho, filas);
        // The decoded forms a draw caches: every pixel through the palette, with its run's class.
        for (int y = 0; y < kAlto; y++) {
            std::vector<PixelRLE> f = DecodificaFila(filas[size_t(y)]);
            for (int x = 0; x < kAncho; x++) {
                ex8.push_back(paleta[p8.GetFila(y)[x]]);
                const bool hay = size_t(x) < f.size() && f[size_t(x)].estado != 0;
                exRLE.push_back(hay ? paleta[f[size_t(x)].indice] : uint16_t(0));
                clasesRLE.push_back(!hay ? 0 : f[size_t(x)].estado == 2 ? 2 : 1);
            }
        }
        ex8.resize(ex8.size() + GEBitmap::kHolguraExpansion, 0xDEAD);
        exRLE.resize(exRLE.size() + GEBitmap::kHolguraExpansion, 0xDEAD);
        clasesRLE.resize(clasesRLE.size() + GEBitmap::kHolguraExpansion, 2);
    }
    // Hands the writers the decoded form of image k, or takes it back; it ends with the spare
    // entries a draw's decoded form has.
    void Expande(Clase k, bool si) {
        GEBitmap& im = De(k);
        im.expansion = !si || k == P16 ? nullptr : k == P8 ? ex8.data() : exRLE.data();
        im.expansionClases = si && k == RLE ? clasesRLE.data() : nullptr;
    }
    std::vector<uint16_t> ex8, exRLE;
    std::vector<uint8_t> clasesRLE;
    GEBitmap& De(Clase k) {
        return k == RLE ? static_cast<GEBitmap&>(rle) : k == P16 ? static_cast<GEBitmap&>(p16) : p8;
    }
    // Source pixel of column c of row y; false when the row has no such pixel or it is transparent.
    bool Pixel(Clase k, int y, int64_t c, uint16_t& s, bool& trans, bool& fin) {
        trans = false;
        fin = false;
        if (k == RLE) {
            const std::vector<PixelRLE>& f = decodificadas[size_t(y)];
            if (c >= int64_t(f.size())) {
                fin = true;
                return false;
            }
            if (f[size_t(c)].estado == 0) return false;
            trans = f[size_t(c)].estado != 2;
            s = paleta[f[size_t(c)].indice];
            return true;
        }
        if (c >= kAncho) {
            fin = true;
            return false;
        }
        if (k == P16)
            std::memcpy(&s, p16.GetFila(y) + 2 * c, 2);
        else
            s = paleta[p8.GetFila(y)[c]];
        return true;
    }
};

// One call: unscaled uses inicio as the skip.
struct Geometria {
    int desplazamiento; // destination start pixel within the buffer (odd = unaligned)
    int32_t cuenta, inicio, paso;
};

// Draws one span with f over a copy of fondo and compares every pixel with the reference; the
// number of pixels that differ (the first three are reported).
int FallosSpanBitmap(Imagenes& im, Clase k, int modo, bool escalado, bool mascara, FuncionSpan f, const Geometria& g,
                     int y, const std::vector<uint8_t>& vis, const std::vector<uint16_t>& fondo) {
    // 32-bit aligned buffer; the span starts at pixel desplazamiento.
    std::vector<uint16_t> dst(fondo);
    std::vector<uint16_t> esperado(fondo);
    f(im.De(k), y, dst.data() + g.desplazamiento, g.cuenta, g.inicio, g.paso, im.paleta,
      mascara ? vis.data() : nullptr);
    for (int32_t i = 0; i < g.cuenta; i++) {
        int64_t col = escalado ? (int64_t(g.inicio) + int64_t(i) * g.paso) >> 16 : g.inicio + i;
        uint16_t s = 0;
        bool trans, fin;
        bool hay = im.Pixel(k, y, col, s, trans, fin);
        if (fin) break;
        if (!hay) continue;
        uint8_t v = mascara ? vis[size_t(escalado ? col - (g.inicio >> 16) : i)] : 0;
        uint16_t& p = esperado[size_t(g.desplazamiento + i)];
        uint16_t r;
        if (Referencia(k, modo, escalado, mascara, p, s, trans, v, r)) p = r;
    }
    int fallos = 0;
    for (size_t i = 0; i < esperado.size(); i++)
        if (dst[i] != esperado[i] && ++fallos <= 3)
            ADD_FAILURE() << "pixel " << i << " = " << std::hex << dst[i] << ", expected " << esperado[i];
    return fallos;
}

} // namespace

TEST(SpansBitmap, CadaEscritorIgualQueLaReferenciaPixelAPixel) {
    Imagenes im;
    const Geometria sinEscala[] = {
        {0, 37, 0, 0}, {1, 37, 0, 0},  {1, 34, 3, 0},  {0, 7, 5, 0},  {1, 1, 2, 0},
        {0, 1, 36, 0}, {3, 10, 30, 0}, {2, 13, 11, 0}, {1, 20, 0, 0},
    };
    const Geometria escalados[] = {
        {0, 74, 0, 0x8000},       {1, 80, 0x4000, 0x8000},  {1, 30, 0x2345, 0x18000}, {0, 37, 0, 0x10000},
        {1, 25, 0x30000, 0x5555}, {0, 9, 0x1F000, 0x20000}, {2, 50, 0x7FFF, 0x13333}, {1, 3, 0x240000, 0x10000},
    };
    Lcg a(99);
    std::vector<uint8_t> vis(4096);
    for (size_t i = 0; i < vis.size(); i += 4) {
        uint32_t r = a() % 8;
        for (size_t j = 0; j < 4; j++) vis[i + j] = uint8_t(r < 3 ? r : a() % 3); // some uniform groups of 4
    }
    std::vector<uint16_t> fondo(200);
    for (uint16_t& v : fondo) v = uint16_t(a());

    // Every instruction set the processor can run, not only the one in use.
    for (int32_t conjunto = 0; TablaSpansConjunto(conjunto, 0); conjunto++)
        for (Clase k : {RLE, P16, P8})
            for (int modo = 1; modo <= 6; modo++)
                for (int escalado = 0; escalado < 2; escalado++)
                    for (int mascara = 0; mascara < 2; mascara++) {
                        ASSERT_NE(im.De(k).GetSpan(ModoDibujo(modo), 13, uint8_t(escalado), uint8_t(mascara)), nullptr);
                        FuncionSpan f = (*TablaSpansConjunto(conjunto, k))[size_t(IndiceSpan(modo, escalado, mascara))];
                        ASSERT_NE(f, nullptr);
                        const auto& geos = escalado
                                               ? std::vector<Geometria>(std::begin(escalados), std::end(escalados))
                                               : std::vector<Geometria>(std::begin(sinEscala), std::end(sinEscala));
                        for (const Geometria& g : geos)
                            for (int fila = 0; fila < Imagenes::kAlto * 2; fila++) {
                                // Every row twice: from the coded image, then from its decoded form.
                                const bool expandida = fila >= Imagenes::kAlto;
                                const int y = fila % Imagenes::kAlto;
                                im.Expande(k, expandida);
                                SCOPED_TRACE(std::string(expandida ? "decoded " : "") + "set " +
                                             std::to_string(conjunto) + " " + std::string(NombreClase[k]) + " mode " +
                                             std::to_string(modo) + (escalado ? " scaled" : "") +
                                             (mascara ? " masked" : "") + " at " + std::to_string(g.desplazamiento) +
                                             " count " + std::to_string(g.cuenta) + " from " +
                                             std::to_string(g.inicio) + " step " + std::to_string(g.paso) + " row " +
                                             std::to_string(y));
                                if (FallosSpanBitmap(im, k, modo, escalado != 0, mascara != 0, f, g, y, vis, fondo))
                                    return;
                            }
                    }
}

namespace {

// A mask of ten rows of visibility bytes, pasoFila apart, repeated down; rows 2, 6, ... hold no
// marked sample. Its scaled reads start a byte further on. enSitio: its rows are offered in place,
// up to the next empty row or the table's end, as the largest of `fuentes` tables (none: rows of
// zeros); row reads that found a row are counted.
class MascaraTabla : public GEElementoGrafico {
public:
    static constexpr int64_t kPasoFila = 100;
    explicit MascaraTabla(Lcg& a) {
        for (uint8_t& v : bytes) v = uint8_t(a() % 3);
        // Of f tables, table j holds the mask's byte i where i % f is j, a byte no larger elsewhere.
        for (size_t f = 2; f <= GEFilasMascara::kMaxFuentes; f++)
            for (size_t j = 0; j < f; j++) {
                partes[f][j].resize(bytes.size());
                for (size_t i = 0; i < bytes.size(); i++)
                    partes[f][j][i] = i % f == j ? bytes[i] : std::min(bytes[i], uint8_t(a() % 3));
            }
    }
    int Situa(const GEOrigenElemento&) override { return 0; }
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* b, int32_t) override {
        const int r = Lee(fila, x, n, b);
        leidas += r == 0;
        return r;
    }
    bool FilasEnSitio(int32_t fila, int32_t x, int32_t n, int32_t, GEFilasMascara& filas) override {
        if (!enSitio) return false;
        filas = GEFilasMascara{};
        while (fila % 10 + filas.filas < 10 && Fila(fila + filas.filas, x)) filas.filas++;
        filas.fuentes = fuentes;
        for (int32_t j = 0; j < fuentes; j++) {
            const uint8_t* tabla = fuentes == 1 ? bytes.data() : partes[fuentes][j].data();
            filas.bytes[j] = tabla + (fila % 10) * kPasoFila + x;
            filas.paso[j] = kPasoFila;
            filas.hasta[j] = n;
        }
        return true;
    }
    int LeeFilaEscalada(int32_t fila, int32_t x, int32_t n, uint8_t* b, float) override {
        return Lee(fila, x + 1, n, b);
    }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}
    // Row fila from column x, or null when it is empty.
    const uint8_t* Fila(int32_t fila, int32_t x) const {
        return fila % 4 == 2 ? nullptr : bytes.data() + (fila % 10) * kPasoFila + x;
    }
    std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(kPasoFila) * 10 + 8);
    std::vector<uint8_t> partes[GEFilasMascara::kMaxFuentes + 1][GEFilasMascara::kMaxFuentes];
    bool enSitio = false;
    int32_t fuentes = 1;
    int leidas = 0;

private:
    int Lee(int32_t fila, int32_t x, int32_t n, uint8_t* b) const {
        const uint8_t* f = Fila(fila, x);
        if (!f) return 1;
        std::memcpy(b, f, size_t(n));
        return 0;
    }
};

} // namespace

TEST(SpansBitmap, BloqueIgualQueSusFilasUnaAUna) {
    // A whole draw in one call against its rows drawn one by one with the span writer, coded and
    // decoded, unscaled and scaled (rows repeated and skipped), stopping at the image's last row;
    // masked draws read each row's mask from the element, its rows sampled apart from the
    // image's, straight or scaled, and leave the rows it marks empty; an element holding its rows
    // in place is read there, through row reads only for its empty rows.
    Imagenes im(45);
    struct Caso {
        int64_t fila, pasoFila;
        int32_t filas, cuenta, inicio, paso;
    };
    const Caso sinEscala[] = {{0, 0x10000, 3, 45, 0, 0}, {1 << 16, 0x10000, 5, 30, 7, 0}, {0, 0x10000, 2, 1, 44, 0}};
    const Caso escalados[] = {
        {0, 0x8000, 9, 90, 0, 0x8000}, {0x4000, 0x18000, 4, 20, 0x2345, 0x18000}, {0, 0x30000, 3, 40, 0x1000, 0x5555}};
    constexpr int64_t kPitch = 100;
    Lcg a(31);
    std::vector<uint16_t> fondo(size_t(kPitch) * 10);
    for (uint16_t& v : fondo) v = uint16_t(a());
    MascaraTabla tabla(a);
    for (int32_t conjunto = 0; TablaBloquesConjunto(conjunto, 0); conjunto++)
        for (Clase k : {RLE, P16, P8})
            for (size_t i = 0; i < 28; i++) {
                FuncionBloque b = (*TablaBloquesConjunto(conjunto, k))[i];
                FuncionSpan f = (*TablaSpansConjunto(conjunto, k))[i];
                ASSERT_EQ(b == nullptr, f == nullptr) << "entry " << i;
                if (!b) continue;
                SetAlfaSpan(int32_t(i) * 3 % 33);
                const bool escalado = i % 14 >= 7, mascara = i >= 14;
                for (const Caso& c : escalado ? std::vector<Caso>(std::begin(escalados), std::end(escalados))
                                              : std::vector<Caso>(std::begin(sinEscala), std::end(sinEscala)))
                    for (float factor : {1.0f, 0.5f})
                        for (bool expandida : {false, true})
                            for (int32_t fuentes : {-1, 1, 2, 3, 4, 0}) {
                                // fuentes -1: rows read one by one.
                                const bool enSitio = fuentes >= 0;
                                if (!mascara && (factor != 1.0f || enSitio)) continue;
                                // The mask bytes the writer reads: its span's columns.
                                const int32_t n =
                                    escalado ? int32_t(((int64_t(c.inicio) + int64_t(c.cuenta - 1) * c.paso) >> 16) -
                                                       (c.inicio >> 16) + 1)
                                             : c.cuenta;
                                SCOPED_TRACE(testing::Message()
                                             << "set " << conjunto << " " << NombreClase[k] << " entry " << i
                                             << (expandida ? " decoded" : "") << " from row " << c.fila << " count "
                                             << c.cuenta << " from " << c.inicio << " factor " << factor
                                             << " sources in place " << fuentes);
                                im.Expande(k, expandida);
                                tabla.enSitio = enSitio;
                                tabla.fuentes = std::max(fuentes, 0);
                                tabla.leidas = 0;
                                const MascaraBloque m{&tabla, c.fila + 0x18000, c.pasoFila + 0x4000, 3, n, 0, factor};
                                std::vector<uint16_t> bloque(fondo), filas(fondo);
                                b(im.De(k), c.fila, c.pasoFila, c.filas, reinterpret_cast<uint8_t*>(bloque.data() + 1),
                                  kPitch * 2, c.cuenta, c.inicio, c.paso, im.paleta, mascara ? &m : nullptr);
                                const std::vector<uint8_t> ceros(size_t(n), 0);
                                int64_t fila = c.fila;
                                for (int32_t r = 0; r < c.filas && (fila >> 16) < Imagenes::kAlto;
                                     r++, fila += c.pasoFila) {
                                    const uint8_t* v = tabla.Fila(int32_t((m.fila + r * m.pasoFila) >> 16),
                                                                  m.x + (factor == 1.0f ? 0 : 1));
                                    if (mascara && !v) continue;
                                    if (fuentes == 0 && factor == 1.0f) v = ceros.data();
                                    f(im.De(k), int32_t(fila >> 16), filas.data() + 1 + r * kPitch, c.cuenta, c.inicio,
                                      c.paso, im.paleta, mascara ? v : nullptr);
                                }
                                ASSERT_EQ(bloque, filas);
                                if (enSitio && factor == 1.0f) {
                                    EXPECT_EQ(tabla.leidas, 0);
                                }
                            }
            }
    SetAlfaSpan(32);
}

namespace {

// A mask of three rows offered in place as sources over ranges of the span's columns, each
// source's bytes random; its row reads write the rows merged by hand, each source 0 outside its
// range. Tables leave a margin each side, so that ranges past the span still point inside them.
class MascaraPiezas : public GEElementoGrafico {
public:
    static constexpr int32_t kFilas = 3, kPaso = 128, kMargen = 8;
    struct Fuente {
        int32_t desde, hasta;
    };
    explicit MascaraPiezas(Lcg& a) {
        for (std::vector<uint8_t>& t : tablas) {
            t.resize(size_t(2 * kMargen + kFilas * kPaso));
            for (uint8_t& v : t) v = uint8_t(a() % 3);
        }
    }
    int Situa(const GEOrigenElemento&) override { return 0; }
    int LeeFila(int32_t fila, int32_t, int32_t n, uint8_t* b, int32_t) override {
        leidas++;
        std::memset(b, 0, size_t(n));
        for (size_t j = 0; j < fuentes.size(); j++)
            for (int32_t i = std::max(fuentes[j].desde, 0); i < std::min(fuentes[j].hasta, n); i++)
                b[i] = std::max(b[i], tablas[j][size_t(kMargen + fila * kPaso + i)]);
        return 0;
    }
    int LeeFilaEscalada(int32_t fila, int32_t x, int32_t n, uint8_t* b, float) override {
        return LeeFila(fila, x, n, b, 0);
    }
    bool FilasEnSitio(int32_t fila, int32_t, int32_t, int32_t, GEFilasMascara& filas) override {
        if (!enSitio) return false;
        filas = GEFilasMascara{};
        filas.filas = kFilas - fila;
        filas.fuentes = int32_t(fuentes.size());
        for (size_t j = 0; j < fuentes.size(); j++) {
            filas.bytes[j] = tablas[j].data() + kMargen + fila * kPaso + fuentes[j].desde;
            filas.paso[j] = kPaso;
            filas.desde[j] = fuentes[j].desde;
            filas.hasta[j] = fuentes[j].hasta;
        }
        return true;
    }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}
    std::vector<uint8_t> tablas[GEFilasMascara::kMaxFuentes];
    std::vector<Fuente> fuentes;
    bool enSitio = false;
    int leidas = 0;
};

} // namespace

TEST(SpansBitmap, BloqueConFuentesEnParteDeLaFilaIgualQueSusLecturas) {
    // Sources covering part of the span are read as 0 outside their columns: a masked draw reading
    // them in place draws what it draws through the row reads, with no row read; ranges outside
    // the span are not trusted, and those rows are read through the row reads.
    constexpr int32_t kN = 100;
    using F = MascaraPiezas::Fuente;
    struct Caso {
        std::vector<F> fuentes;
        bool enSitio;
    };
    const Caso casos[] = {
        {{{10, kN}}, true},
        {{{0, 60}}, true},
        {{{10, 60}}, true},
        {{{99, kN}}, true},
        {{{0, 1}}, true},
        {{{0, kN}, {37, kN}}, true},
        {{{0, 40}, {60, kN}}, true},
        {{{0, 50}, {50, kN}}, true},
        {{{5, 70}, {30, kN}}, true},
        {{{0, kN}, {3, 50}, {20, 90}}, true},
        {{{10, 20}, {15, 80}, {0, kN}, {50, 51}}, true},
        {{{40, 40}, {0, kN}}, true},
        {{{0, kN}, {0, kN}}, true},
        {{{-1, 50}}, false},
        {{{0, kN + 1}}, false},
        {{{0, kN}, {30, 20}}, false},
    };
    Imagenes im(kN);
    Lcg a(41);
    MascaraPiezas mascara(a);
    constexpr int64_t kPitch = kN + 4;
    std::vector<uint16_t> fondo(size_t(kPitch) * MascaraPiezas::kFilas);
    for (uint16_t& v : fondo) v = uint16_t(a());
    const MascaraBloque m{&mascara, 0, 0x10000, 0, kN, 0, 1.0f};
    for (const Caso& c : casos) {
        mascara.fuentes = c.fuentes;
        for (int32_t conjunto = 0; TablaBloquesConjunto(conjunto, 0); conjunto++)
            for (Clase k : {RLE, P16, P8}) {
                std::string rangos;
                for (const F& f : c.fuentes) rangos += " " + std::to_string(f.desde) + "-" + std::to_string(f.hasta);
                SCOPED_TRACE("sources" + rangos + " set " + std::to_string(conjunto) + " " + NombreClase[k]);
                const FuncionBloque b =
                    (*TablaBloquesConjunto(conjunto, k))[size_t(IndiceSpan(DIBUJO_NORMAL, false, true))];
                auto dibuja = [&](bool enSitio) {
                    std::vector<uint16_t> d(fondo);
                    mascara.enSitio = enSitio;
                    mascara.leidas = 0;
                    b(im.De(k), 0, 0x10000, MascaraPiezas::kFilas, reinterpret_cast<uint8_t*>(d.data() + 1), kPitch * 2,
                      kN, 0, 0, im.paleta, &m);
                    return d;
                };
                const std::vector<uint16_t> esperado = dibuja(false);
                // The shared row buffer as another draw might leave it: hidden everywhere.
                std::memset(BufferFilaElemento, 2, sizeof BufferFilaElemento);
                ASSERT_EQ(dibuja(true), esperado);
                EXPECT_EQ(mascara.leidas, c.enSitio ? 0 : MascaraPiezas::kFilas);
            }
    }
}

TEST(SpansBitmap, FilasRLEAnchasIgualQueLaReferencia) {
    // Rows longer than the writers' work chunks, drawn whole and from inside, unscaled and scaled.
    Imagenes im(700);
    const Geometria sinEscala[] = {{0, 700, 0, 0}, {1, 600, 37, 0}, {0, 257, 255, 0}, {3, 513, 100, 0}};
    const Geometria escalados[] = {
        {0, 1400, 0, 0x8000}, {1, 900, 0x14000, 0xC000}, {2, 800, 0x7FFF, 0x13333}, {0, 300, 0x1000, 0x25000}};
    Lcg a(5);
    std::vector<uint8_t> vis(4096);
    for (uint8_t& v : vis) v = uint8_t(a() % 3);
    std::vector<uint16_t> fondo(1500);
    for (uint16_t& v : fondo) v = uint16_t(a());
    for (int32_t conjunto = 0; TablaSpansConjunto(conjunto, 0); conjunto++)
        for (int modo = 1; modo <= 6; modo++)
            for (int escalado = 0; escalado < 2; escalado++)
                for (int mascara = 0; mascara < 2; mascara++) {
                    FuncionSpan f = (*TablaSpansConjunto(conjunto, RLE))[size_t(IndiceSpan(modo, escalado, mascara))];
                    for (const Geometria& g : escalado
                                                  ? std::vector<Geometria>(std::begin(escalados), std::end(escalados))
                                                  : std::vector<Geometria>(std::begin(sinEscala), std::end(sinEscala)))
                        for (int y = 0; y < Imagenes::kAlto; y++) {
                            SCOPED_TRACE(testing::Message()
                                         << "set " << conjunto << " mode " << modo << (escalado ? " scaled" : "")
                                         << (mascara ? " masked" : "") << " count " << g.cuenta << " from " << g.inicio
                                         << " row " << y);
                            if (FallosSpanBitmap(im, RLE, modo, escalado != 0, mascara != 0, f, g, y, vis, fondo))
                                return;
                        }
                }
}

TEST(SpansBitmap, AlfaConCadaPesoIgualQueLaReferencia) {
    // Every weight from 0 to 32, including the two ends where one side drops out.
    Imagenes im;
    const Geometria geos[] = {{1, 37, 0, 0}, {0, 74, 0, 0x8000}};
    Lcg a(21);
    std::vector<uint8_t> vis(4096);
    for (uint8_t& v : vis) v = uint8_t(a() % 3);
    std::vector<uint16_t> fondo(200);
    for (uint16_t& v : fondo) v = uint16_t(a());
    for (int32_t alfa = 0; alfa <= 32; alfa++)
        for (int32_t conjunto = 0; TablaSpansConjunto(conjunto, 0); conjunto++)
            for (Clase k : {RLE, P16, P8})
                for (int mascara = 0; mascara < 2; mascara++)
                    for (bool expandida : {false, true})
                        for (const Geometria& g : geos) {
                            const bool escalado = g.paso != 0;
                            ASSERT_NE(im.De(k).GetSpan(DIBUJO_ALFA, alfa, uint8_t(escalado), uint8_t(mascara)),
                                      nullptr);
                            FuncionSpan f =
                                (*TablaSpansConjunto(conjunto, k))[size_t(IndiceSpan(DIBUJO_ALFA, escalado, mascara))];
                            im.Expande(k, expandida);
                            SCOPED_TRACE(testing::Message()
                                         << "weight " << alfa << (expandida ? " decoded" : "") << " set " << conjunto
                                         << " " << NombreClase[k] << (escalado ? " scaled" : "")
                                         << (mascara ? " masked" : ""));
                            if (FallosSpanBitmap(im, k, DIBUJO_ALFA, escalado, mascara != 0, f, g, 2, vis, fondo))
                                return;
                        }
    SetAlfaSpan(32);
}

TEST(SpansBitmap, SpansEscaladosMuyLargosIgualQueLaReferencia) {
    // Scaled spans of thousands of pixels, past what one table of source columns holds, for every
    // image kind, drawn from the coded rows and from their decoded form, row by row and whole.
    Imagenes im(3000);
    const Geometria escalados[] = {{0, 6000, 0, 0x8000}, {1, 5000, 0x1234, 0x9000}, {0, 4200, 0x30000, 0xB000}};
    Lcg a(11);
    std::vector<uint8_t> vis(4096);
    for (uint8_t& v : vis) v = uint8_t(a() % 3);
    std::vector<uint16_t> fondo(6100);
    for (uint16_t& v : fondo) v = uint16_t(a());
    for (int32_t conjunto = 0; TablaSpansConjunto(conjunto, 0); conjunto++)
        for (Clase k : {RLE, P16, P8})
            for (int modo : {1, 2, 6})
                for (int mascara = 0; mascara < 2; mascara++)
                    for (bool expandida : {false, true}) {
                        FuncionSpan f = (*TablaSpansConjunto(conjunto, k))[size_t(IndiceSpan(modo, true, mascara))];
                        im.Expande(k, expandida);
                        for (const Geometria& g : escalados) {
                            SCOPED_TRACE(testing::Message()
                                         << (expandida ? "decoded " : "") << "set " << conjunto << " " << NombreClase[k]
                                         << " mode " << modo << (mascara ? " masked" : "") << " count " << g.cuenta
                                         << " from " << g.inicio);
                            if (FallosSpanBitmap(im, k, modo, true, mascara != 0, f, g, 1, vis, fondo)) return;
                            if (mascara) continue;
                            // The whole-draw writer, its rows longer than one table, as its span writer (one row
                            // twice).
                            FuncionBloque b = (*TablaBloquesConjunto(conjunto, k))[size_t(IndiceSpan(modo, true, 0))];
                            std::vector<uint16_t> bloque(fondo), filas(fondo);
                            b(im.De(k), int64_t(1) << 16, 0, 2, reinterpret_cast<uint8_t*>(bloque.data()), 0, g.cuenta,
                              g.inicio, g.paso, im.paleta, nullptr);
                            for (int r = 0; r < 2; r++)
                                f(im.De(k), 1, filas.data(), g.cuenta, g.inicio, g.paso, im.paleta, nullptr);
                            ASSERT_EQ(bloque, filas);
                        }
                    }
}

TEST(SpansBitmap, FilasDeUnaSolaClaseIgualQueLaReferencia) {
    // Rows 300 wide (two runs of each class, the first 255 long) wholly solid, wholly
    // transparent and wholly translucent: spans inside one run and across the two.
    Lcg a(31);
    auto indices = [&](FilaRLE& f, int n) {
        for (int i = 0; i < n; i++) f.push_back(uint8_t(a()));
    };
    FilaRLE solida = {0, 0, 255}, transparente = {255, 0, 0, 0, 45}, translucida = {0, 255};
    indices(solida, 255);
    solida.insert(solida.end(), {0, 0, 0, 45});
    indices(solida, 45);
    indices(translucida, 255);
    translucida.insert(translucida.end(), {0, 45});
    indices(translucida, 45);
    Imagenes im(300, {solida, transparente, translucida});
    const Geometria geos[] = {{0, 300, 0, 0}, {1, 200, 50, 0}, {0, 40, 240, 0}, {3, 20, 260, 0}, {1, 5, 0, 0}};
    std::vector<uint8_t> vis(4096);
    for (uint8_t& v : vis) v = uint8_t(a() % 3);
    std::vector<uint16_t> fondo(320);
    for (uint16_t& v : fondo) v = uint16_t(a());
    for (int32_t conjunto = 0; TablaSpansConjunto(conjunto, 0); conjunto++)
        for (int modo = 1; modo <= 6; modo++)
            for (int mascara = 0; mascara < 2; mascara++)
                for (bool expandida : {false, true})
                    for (const Geometria& g : geos)
                        for (int y = 0; y < Imagenes::kAlto; y++) {
                            ASSERT_NE(im.rle.GetSpan(ModoDibujo(modo), 13, 0, uint8_t(mascara)), nullptr);
                            FuncionSpan f =
                                (*TablaSpansConjunto(conjunto, RLE))[size_t(IndiceSpan(modo, false, mascara))];
                            im.Expande(RLE, expandida);
                            SCOPED_TRACE(testing::Message()
                                         << (expandida ? "decoded " : "") << "set " << conjunto << " mode " << modo
                                         << (mascara ? " masked" : "") << " count " << g.cuenta << " from " << g.inicio
                                         << " row " << y);
                            if (FallosSpanBitmap(im, RLE, modo, false, mascara != 0, f, g, y, vis, fondo)) return;
                        }
}

TEST(SpansBitmap, FilaRLEDeEjemplo) {
    // Transparent 2, translucent 1 (index 5), solid 3 (indices 6, 7, 8).
    GEBitmapRLE im;
    CreaRLE(im, 6, {{0x02, 0x01, 0x05, 0x03, 0x06, 0x07, 0x08}});
    uint16_t paleta[256] = {};
    paleta[5] = 0xFFFF;
    paleta[6] = 0x1111;
    paleta[7] = 0x2222;
    paleta[8] = 0x3333;
    FuncionSpan f = im.GetSpan(DIBUJO_NORMAL, 32, 0, 0);
    ASSERT_NE(f, nullptr);
    struct Caso {
        int32_t cuenta, salto;
        std::vector<uint16_t> esperado;
    };
    const Caso casos[] = {
        {6, 0, {0x4000, 0x4000, MedioRGB565(0x4000, 0xFFFF), 0x1111, 0x2222, 0x3333}},
        {3, 3, {0x1111, 0x2222, 0x3333, 0x4000, 0x4000, 0x4000}},
        {2, 3, {0x1111, 0x2222, 0x4000, 0x4000, 0x4000, 0x4000}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.salto);
        std::vector<uint16_t> dst(6, 0x4000);
        f(im, 0, dst.data(), c.cuenta, c.salto, 0, paleta, nullptr);
        EXPECT_EQ(dst, c.esperado);
    }
}

TEST(SpansBitmap, EspejoPoneElPrimerPixelAlFinal) {
    GEBitmapRLE im;
    CreaRLE(im, 4, {{0x00, 0x00, 0x04, 1, 2, 3, 4}});
    uint16_t paleta[256];
    for (int i = 0; i < 256; i++) paleta[i] = uint16_t(i);
    FuncionSpan f = im.GetSpan(DIBUJO_NORMAL | DIBUJO_ESPEJO, 32, 0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f, TablaSpansRLE[0]);
    std::vector<uint16_t> dst(4, 0);
    f(im, 0, dst.data(), 3, 1, 0, paleta, nullptr);
    EXPECT_EQ(dst, (std::vector<uint16_t>{4, 3, 2, 0}));
}

TEST(SpansBitmap, EspejoDeLaImagenDecodificadaIgualQueElDeLaCodificada) {
    // The mirrored writer over decoded rows, whole groups of sixteen and rows ending inside one,
    // against the same rows drawn from their coded bytes.
    Imagenes im(45);
    struct Caso {
        int32_t cuenta, salto;
    };
    const Caso casos[] = {{45, 0}, {37, 3}, {32, 13}, {16, 0}, {17, 28}, {5, 2}};
    Lcg a(17);
    std::vector<uint16_t> fondo(64);
    for (uint16_t& v : fondo) v = uint16_t(a());
    for (int32_t conjunto = 0; TablaSpansConjunto(conjunto, 0); conjunto++) {
        FuncionSpan f = (*TablaSpansConjunto(conjunto, RLE))[0];
        for (const Caso& c : casos)
            for (int y = 0; y < Imagenes::kAlto; y++) {
                SCOPED_TRACE(testing::Message()
                             << "set " << conjunto << " count " << c.cuenta << " from " << c.salto << " row " << y);
                std::vector<uint16_t> codificada(fondo), decodificada(fondo);
                im.Expande(RLE, false);
                f(im.rle, y, codificada.data() + 1, c.cuenta, c.salto, 0, im.paleta, nullptr);
                im.Expande(RLE, true);
                f(im.rle, y, decodificada.data() + 1, c.cuenta, c.salto, 0, im.paleta, nullptr);
                ASSERT_EQ(decodificada, codificada);
            }
    }
    im.Expande(RLE, false);
}

TEST(SpansBitmap, OperacionesDePixel) {
    EXPECT_EQ(SumaRGB565(0x001F, 0x0001), 0x001F);
    EXPECT_EQ(SumaRGB565(0xF800, 0x0800), 0xF800);
    EXPECT_EQ(RestaRGB565(0x0010, 0x0011), 0x0000);
    EXPECT_EQ(MedioRGB565(0x0001, 0x0001), 0x0000);
    EXPECT_EQ(MedioExactoRGB565(0x0001, 0x0001), 0x0001);
    SetAlfaSpan(32);
    EXPECT_EQ(MezclaRGB565(0x1234, 0xABCD), 0xABCD);
    SetAlfaSpan(0);
    EXPECT_EQ(MezclaRGB565(0x1234, 0xABCD), 0x1234);
    // The pair forms give the one-pixel result on each half.
    Lcg a(3);
    for (int i = 0; i < 2000; i++) {
        SetAlfaSpan(int32_t(a() % 33));
        uint32_t d = a() | (a() << 16), s = a() | (a() << 16);
        auto mitades = [&](uint16_t (*op)(uint16_t, uint16_t)) {
            return uint32_t(op(uint16_t(d), uint16_t(s))) | uint32_t(op(uint16_t(d >> 16), uint16_t(s >> 16))) << 16;
        };
        ASSERT_EQ(SumaRGB565Doble(d, s), mitades(SumaRGB565));
        ASSERT_EQ(RestaRGB565Doble(d, s), mitades(RestaRGB565));
        ASSERT_EQ(MezclaRGB565Doble(d, s), mitades(MezclaRGB565));
        ASSERT_EQ(MedioRGB565Doble(d, s), mitades(MedioRGB565));
    }
    SetAlfaSpan(32);
}

TEST(SpansBitmap, EleccionDelEscritor) {
    GEBitmapPlano p16, p8, p32, vacio;
    p16.Crea(4, 1, 16);
    p8.Crea(4, 1, 8);
    p32.Crea(4, 1, 32);
    GEBitmapRLE rle;
    CreaRLE(rle, 4, {{0x04}});
    // Modes 3 and 4 share a writer except unmasked 16-bit rows.
    EXPECT_NE(p16.GetSpan(3, 32, 0, 0), p16.GetSpan(4, 32, 0, 0));
    EXPECT_NE(p16.GetSpan(3, 32, 1, 0), p16.GetSpan(4, 32, 1, 0));
    EXPECT_EQ(p16.GetSpan(3, 32, 0, 1), p16.GetSpan(4, 32, 0, 1));
    EXPECT_EQ(p8.GetSpan(3, 32, 0, 0), p8.GetSpan(4, 32, 0, 0));
    EXPECT_EQ(rle.GetSpan(3, 32, 1, 1), rle.GetSpan(4, 32, 1, 1));
    // No writer: mode 7, 32-bit images, empty images, mode 0 of a plain image, mirrored requests
    // other than mode 1 unscaled unmasked.
    EXPECT_EQ(p16.GetSpan(7, 32, 0, 0), nullptr);
    EXPECT_EQ(p32.GetSpan(1, 32, 0, 0), nullptr);
    EXPECT_EQ(vacio.GetSpan(1, 32, 0, 0), nullptr);
    EXPECT_EQ(p8.GetSpan(0, 32, 0, 0), nullptr);
    EXPECT_EQ(rle.GetSpan(DIBUJO_RESTA | DIBUJO_ESPEJO, 32, 0, 0), nullptr);
    EXPECT_EQ(rle.GetSpan(DIBUJO_ESPEJO, 32, 0, 0), nullptr);
    EXPECT_EQ(rle.GetSpan(DIBUJO_NORMAL | DIBUJO_ESPEJO, 32, 1, 0), nullptr);
    EXPECT_EQ(rle.GetSpan(DIBUJO_NORMAL | DIBUJO_ESPEJO, 32, 0, 1), nullptr);
    // The lookup sets the blend weights, also outside mode 6; the mirrored one leaves them.
    p16.GetSpan(DIBUJO_SUMA, 10, 0, 0);
    EXPECT_EQ(AlfaSpan, 10);
    EXPECT_EQ(AlfaSpanInverso, 22);
    rle.GetSpan(DIBUJO_NORMAL | DIBUJO_ESPEJO, 5, 0, 0);
    EXPECT_EQ(AlfaSpan, 10);
    SetAlfaSpan(32);
}

TEST(SpansBitmap, EscaladoPlanoParaEnElBordeDeLaImagen) {
    GEBitmapPlano im;
    im.Crea(3, 1, 16);
    uint16_t px[3] = {1, 2, 3};
    std::memcpy(im.GetFila(0), px, 6);
    FuncionSpan f = im.GetSpan(DIBUJO_NORMAL, 32, 1, 0);
    std::vector<uint16_t> dst(10, 0x7777);
    f(im, 0, dst.data(), 10, 0, 0x8000, nullptr, nullptr);
    EXPECT_EQ(dst, (std::vector<uint16_t>{1, 1, 2, 2, 3, 3, 0x7777, 0x7777, 0x7777, 0x7777}));
}

TEST(SpansBitmap, FilaRLECortadaNoLeeFueraDelBloque) {
    // A count byte promising more indices than the block holds ends the row there.
    GEBitmapRLE im;
    CreaRLE(im, 20, {{0x00, 0x14, 1, 2}});
    uint16_t paleta[256] = {};
    std::vector<uint16_t> dst(20, 9);
    for (int escalado = 0; escalado < 2; escalado++) {
        im.GetSpan(DIBUJO_NORMAL, 32, uint8_t(escalado), 0)(im, 0, dst.data(), 20, 0, 0x10000, paleta, nullptr);
        EXPECT_EQ(dst, std::vector<uint16_t>(20, 9));
    }
}

TEST(SpansBitmap, OperacionesEnCarrilesIgualQueLasDeUnPixel) {
    // Every channel extreme against every other, then random pairs, at every blend weight.
    std::vector<uint16_t> valores;
    for (int r : {0, 1, 15, 16, 30, 31})
        for (int g : {0, 1, 31, 32, 62, 63})
            for (int b : {0, 1, 15, 16, 30, 31}) valores.push_back(uint16_t(r << 11 | g << 5 | b));
    Lcg a(17);
    for (int i = 0; i < 4000; i++) valores.push_back(uint16_t(a()));
    for (int32_t alfa = 0; alfa <= 32; alfa++) {
        SetAlfaSpan(alfa);
        const uint16_t pa = uint16_t(AlfaSpan);
        for (size_t i = 0; i < valores.size(); i++) {
            const uint16_t d = valores[i], s = valores[(i * 7919 + size_t(alfa)) % valores.size()];
            SCOPED_TRACE(testing::Message() << std::hex << d << " " << s << std::dec << " alpha " << alfa);
            ASSERT_EQ(carril::Mezcla(d, s, pa), MezclaRGB565(d, s));
            if (alfa) continue;
            ASSERT_EQ(carril::Medio(d, s), MedioRGB565(d, s));
            ASSERT_EQ(carril::MedioExacto(d, s), MedioExactoRGB565(d, s));
            ASSERT_EQ(carril::Suma(d, s), SumaRGB565(d, s));
            ASSERT_EQ(carril::Resta(d, s), RestaRGB565(d, s));
        }
    }
    SetAlfaSpan(32);
}

#if defined(__x86_64__)
namespace {

// Sixteen blends on AVX2 lanes, weight w from 0 to 32.
__attribute__((target("avx2"))) void MezclaCarriles16(const uint16_t* d, const uint16_t* s, uint16_t w, uint16_t* out) {
    carril16::Guarda(out, carril16::Mezcla(carril16::Carga(d), carril16::Carga(s), carril16::Peso(w)));
}

} // namespace

TEST(SpansBitmap, MezclaEnCarrilesAnchosIgualQueLaDeUnPixelParaCadaPareja) {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2";
    // Every pair of green values, and with them every pair of red and of blue values, at every weight.
    std::vector<uint16_t> d, s;
    for (int i = 0; i < 64 * 64; i++) {
        const int a = i % 64, b = i / 64;
        d.push_back(uint16_t((a % 32) << 11 | a << 5 | (b % 32)));
        s.push_back(uint16_t((b % 32) << 11 | b << 5 | (a % 32)));
        d.push_back(uint16_t((b / 2) << 11 | a << 5 | (a / 2)));
        s.push_back(uint16_t((a / 2) << 11 | b << 5 | (b / 2)));
    }
    uint16_t out[16];
    for (int32_t alfa = 0; alfa <= 32; alfa++) {
        SetAlfaSpan(alfa);
        for (size_t i = 0; i < d.size(); i += 16) {
            MezclaCarriles16(d.data() + i, s.data() + i, uint16_t(alfa), out);
            for (size_t j = 0; j < 16; j++)
                ASSERT_EQ(out[j], MezclaRGB565(d[i + j], s[i + j]))
                    << std::hex << d[i + j] << " " << s[i + j] << std::dec << " weight " << alfa;
        }
    }
    SetAlfaSpan(32);
}
#endif
