// Mask lists read in place: the planes' rows a list offers against its row reads, and draws of
// every masked writer kind through the list against the same list read row by row.
#include "EngineGrafico/GEElementoGraficoBuffer.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "LibreriaGrafica/FixturasSpans.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kLienzoAncho = 120, kLienzoAlto = 80;

// A plain mask over r whose rows are runs of 1 to 12 pixels in the value cycle 0, 1, 2, 1.
void CreaMascara(GEMascaraDelta& m, const GERectangulo& r, uint32_t semilla, bool plano) {
    Lcg a(semilla);
    std::vector<uint8_t> runs;
    std::vector<uint32_t> offsets;
    for (int32_t y = 0; y < r.alto; y++) {
        offsets.push_back(uint32_t(runs.size()));
        for (int32_t x = 0; x < r.ancho;) {
            const int32_t l = std::min(1 + int32_t(a() % 12), r.ancho - x);
            runs.push_back(uint8_t(l));
            x += l;
        }
    }
    ASSERT_EQ(m.Crea(r, uint32_t(runs.size())), 0);
    std::memcpy(m.datos, offsets.data(), 4 * offsets.size());
    std::memcpy(m.datos + 4 * offsets.size(), runs.data(), runs.size());
    if (plano) {
        ASSERT_TRUE(m.ConstruyePlano());
    }
}

// The scenery's masks over the canvas: planes large and small, one cut at the top left, one
// at the right clear of it, one without a plane and one in the band form.
struct Mascaras {
    GEMascaraDelta grande, media, izquierda, derecha, sinPlano, fuenteBandas;
    GEMascaraDeltaRLE bandas;
    Mascaras() {
        CreaMascara(grande, {0, 0, kLienzoAncho, kLienzoAlto}, 3, true);
        CreaMascara(media, {10, 6, 70, 50}, 5, true);
        CreaMascara(izquierda, {-8, -4, 60, 30}, 7, true);
        CreaMascara(derecha, {70, 20, 50, 40}, 13, true);
        CreaMascara(sinPlano, {30, 0, 40, 70}, 9, false);
        CreaMascara(fuenteBandas, {5, 12, 90, 60}, 11, false);
        EXPECT_TRUE(bandas.Construye(fuenteBandas));
        EXPECT_TRUE(bandas.ConstruyePlano());
    }
    GEMascaraGraficaDelta* Por(char c) {
        switch (c) {
            case 'G': return &grande;
            case 'M': return &media;
            case 'I': return &izquierda;
            case 'D': return &derecha;
            case 'S': return &sinPlano;
            default: return &bandas;
        }
    }
};

// A list whose row reads are counted.
class ListaContada : public GEElementoGraficoBuffer {
public:
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, int32_t nivel) override {
        leidas++;
        return GEElementoGraficoBuffer::LeeFila(fila, x, n, buffer, nivel);
    }
    int leidas = 0;
};

// The same list, read through its row reads only.
class SoloFilas : public GEElementoGrafico {
public:
    explicit SoloFilas(GEElementoGrafico& e) : e_(e) {}
    int Situa(const GEOrigenElemento& o) override { return e_.Situa(o); }
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* b, int32_t nivel) override {
        return e_.LeeFila(fila, x, n, b, nivel);
    }
    int LeeFilaEscalada(int32_t fila, int32_t x, int32_t n, uint8_t* b, float f) override {
        return e_.LeeFilaEscalada(fila, x, n, b, f);
    }
    bool EsDibujable() override { return e_.EsDibujable(); }
    float GetEscala() override { return e_.GetEscala(); }
    int GetTipo() override { return e_.GetTipo(); }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}

private:
    GEElementoGrafico& e_;
};

// The list of the named masks (letters of Mascaras::Por), prepared for rectangle r.
void PreparaLista(ListaContada& l, Mascaras& m, const char* nombres, const GERectangulo& r) {
    l.InitLista(4);
    for (const char* c = nombres; *c; c++) l.AddMascara(m.Por(*c));
    l.Prepara(r);
}

} // namespace

TEST(GEElementoGraficoBuffer, FilasEnSitioSonLasDeSusLecturas) {
    // Wherever a list offers its rows in place, each of those rows is, byte by byte, the largest
    // of its sources, each 0 outside the columns it covers, and equal to the row it reads; masks
    // covering part of the span are sources over that part (starting or ending inside it, a pixel
    // of it, beside or over one another); it offers none where one without a plane meets the span
    // or more masks meet it than a draw merges, and never below full resolution.
    Mascaras m;
    // todo: every mask meeting the span keeps a plane, and no more meet it than a draw merges.
    struct Caso {
        const char* mascaras;
        int32_t x, n;
        bool todo;
    };
    const Caso casos[] = {
        {"G", 0, 120, true},     {"G", 37, 9, true},     {"GM", 12, 60, true},     {"GM", 5, 60, true},
        {"GM", 9, 60, true},     {"GM", 21, 60, true},   {"GM", 20, 60, true},     {"GMI", 12, 40, true},
        {"GMI", -10, 140, true}, {"MI", 60, 20, true},   {"GS", 31, 30, false},    {"GS", 80, 30, true},
        {"GSB", 2, 3, true},     {"GMIB", 12, 40, true}, {"GMIBG", 12, 40, false}, {"B", 6, 85, true},
        {"B", 40, 17, true},     {"I", -20, 5, true},    {"I", 53, 7, true},       {"", 0, 10, false},
        {"M", 0, 120, true},     {"GM", 79, 20, true},   {"GM", 0, 11, true},      {"ID", 0, 120, true},
        {"IM", 0, 120, true},    {"IMD", 0, 120, true},  {"IMDB", 0, 120, true},   {"IMDBG", 0, 120, false},
        {"GDS", 60, 60, false},
    };
    for (const Caso& c : casos)
        for (int32_t dy : {0, 3}) {
            SCOPED_TRACE(testing::Message()
                         << "masks " << c.mascaras << " from " << c.x << " count " << c.n << " clip row " << dy);
            ListaContada l;
            PreparaLista(l, m, c.mascaras, {0, dy, kLienzoAncho, kLienzoAlto});
            GEFilasMascara filas;
            EXPECT_FALSE(l.FilasEnSitio(0, c.x, c.n, 1, filas));
            if (!*c.mascaras) {
                EXPECT_FALSE(l.FilasEnSitio(0, c.x, c.n, 0, filas));
                continue;
            }
            int32_t enSitio = 0, leidasAparte = 0;
            for (int32_t fila = -3; fila < kLienzoAlto + 3; fila++) {
                ASSERT_TRUE(l.FilasEnSitio(fila, c.x, c.n, 0, filas));
                ASSERT_GE(filas.fuentes, 0);
                ASSERT_LE(filas.fuentes, GEFilasMascara::kMaxFuentes);
                if (filas.filas == 0) {
                    // The rows it sends to the row reads are rows it would not offer either.
                    ASSERT_GE(filas.aparte, 1);
                    GEFilasMascara siguientes;
                    for (int32_t k = 1; k < std::min(filas.aparte, kLienzoAlto + 3 - fila); k++) {
                        ASSERT_TRUE(l.FilasEnSitio(fila + k, c.x, c.n, 0, siguientes));
                        ASSERT_EQ(siguientes.filas, 0) << "row " << fila + k;
                    }
                    leidasAparte++;
                    continue;
                }
                for (int32_t j = 0; j < filas.fuentes; j++) {
                    ASSERT_LE(0, filas.desde[j]);
                    ASSERT_LE(filas.desde[j], filas.hasta[j]);
                    ASSERT_LE(filas.hasta[j], c.n);
                }
                for (int32_t k = 0; k < std::min(filas.filas, kLienzoAlto + 3 - fila); k++) {
                    std::vector<uint8_t> leida(size_t(c.n), 9), junta(size_t(c.n), 0);
                    ASSERT_EQ(l.LeeFila(fila + k, c.x, c.n, leida.data(), 0), 0);
                    for (int32_t j = 0; j < filas.fuentes; j++)
                        for (int32_t i = filas.desde[j]; i < filas.hasta[j]; i++)
                            junta[size_t(i)] =
                                std::max(junta[size_t(i)], filas.bytes[j][k * filas.paso[j] + i - filas.desde[j]]);
                    ASSERT_EQ(junta, leida) << "row " << fila + k;
                    enSitio++;
                }
            }
            if (c.todo) {
                EXPECT_EQ(leidasAparte, 0);
            } else {
                EXPECT_GT(leidasAparte, 0);
            }
            EXPECT_GT(enSitio + leidasAparte, 0);
        }
}

TEST(GEElementoGraficoBuffer, DibujosConFilasEnSitioIgualQueFilaAFila) {
    // Every masked writer kind (16-bit, paletted and run-length images, each mode, unscaled and
    // scaled) draws through a list read in place what it draws through the same list read row by
    // row: lists of none to five masks, covering the image whole or in part (a pixel of it, beside
    // or over one another), without a plane, cut at the canvas's edges, and below full resolution.
    constexpr int32_t kW = 37, kH = 29;
    Mascaras m;
    Lcg a(21);
    GEPaleta paleta;
    paleta.Crea(256, 1);
    paleta.filtro = nullptr;
    for (int i = 0; i < 256; i++) paleta.SetColor16(0, i, uint16_t(a()));
    GEBitmapPlano p16, p8;
    p16.Crea(kW, kH, 16);
    p8.Crea(kW, kH, 8);
    for (int32_t y = 0; y < kH; y++)
        for (int32_t x = 0; x < kW; x++) {
            const uint16_t v = uint16_t(a());
            std::memcpy(p16.GetFila(y) + 2 * x, &v, 2);
            p8.GetFila(y)[x] = uint8_t(a());
        }
    GEBitmapRLE rle;
    std::vector<FilaRLE> filasRLE;
    for (int32_t y = 0; y < kH; y++) filasRLE.push_back(FilaRLEAleatoria(a, kW));
    CreaRLE(rle, kW, filasRLE);
    GEBitmap* imagenes[] = {&p16, &p8, &rle};
    const char* nombres[] = {"16-bit", "8-bit", "run-length"};
    // todo: every row of an unscaled draw is read in place.
    struct Caso {
        const char* mascaras;
        int32_t x, y;
        bool todo;
    };
    const Caso casos[] = {
        {"GM", 15, 10, true},  {"GM", 44, 10, true},   {"GM", 43, 10, true},     {"GMI", 12, 8, true},
        {"GS", 20, 30, false}, {"GMIB", 14, 14, true}, {"GMIBG", 14, 14, false}, {"GMB", -9, -6, true},
        {"GB", 100, 60, true}, {"IB", -20, 40, true},  {"", 20, 20, false},      {"M", 0, 10, true},
        {"GM", 60, 20, true},  {"GM", 79, 10, true},   {"ID", 40, 10, true},     {"IMD", 30, 5, true},
        {"IMDB", 30, 8, true},
    };
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(kLienzoAncho, kLienzoAlto, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    const int32_t pitch = (kLienzoAncho * 16 + 31) / 32 * 4;
    auto dibuja = [&](GEBitmap& im, ModoDibujo modo, float escala, int32_t nivel, const Caso& c, GEElementoGrafico& e) {
        Lcg fondo(5);
        uint8_t* p = const_cast<uint8_t*>(sup.GetMemoria());
        for (int32_t i = 0; i < pitch * kLienzoAlto / 2; i++) {
            const uint16_t v = uint16_t(fondo());
            std::memcpy(p + 2 * i, &v, 2);
        }
        if (escala == 1.0f)
            area.DrawBitmap(c.x, c.y, &im, 0, &paleta, modo, 11, &e, nivel);
        else
            area.DrawBitmapEscalado(float(c.x), float(c.y), escala, &im, 0, &paleta, modo, 11, &e, nivel);
        return std::vector<uint8_t>(p, p + pitch * kLienzoAlto);
    };
    for (const Caso& c : casos)
        for (int k = 0; k < 3; k++)
            for (ModoDibujo modo = 1; modo <= 6; modo++)
                for (float escala : {1.0f, 0.75f, 1.6f})
                    for (int32_t nivel : {0, 1}) {
                        if (nivel != 0 && escala != 1.0f) continue;
                        SCOPED_TRACE(testing::Message()
                                     << "masks " << c.mascaras << " at " << c.x << ", " << c.y << " " << nombres[k]
                                     << " mode " << modo << " scale " << escala << " level " << nivel);
                        const int32_t w = int32_t(float(kW) * escala), h = int32_t(float(kH) * escala);
                        ListaContada l;
                        PreparaLista(l, m, c.mascaras, {c.x, c.y, w, h});
                        SoloFilas filas(l);
                        const std::vector<uint8_t> esperado = dibuja(*imagenes[k], modo, escala, nivel, c, filas);
                        l.leidas = 0;
                        ASSERT_EQ(dibuja(*imagenes[k], modo, escala, nivel, c, l), esperado);
                        if (c.todo && escala == 1.0f && nivel == 0) {
                            EXPECT_EQ(l.leidas, 0);
                        } else if (*c.mascaras && escala == 1.0f) {
                            EXPECT_GT(l.leidas, 0);
                        }
                    }
}
