// Fonts: the three formats as the data builder writes them, measured and drawn, with the colour
// escape; malformed files and the shared double-byte tables.
#include "ConstructorDatos/EscritorFuentes.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "comun/FicherosTemporales.h"
#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Lienzo {
    Lienzo(int ancho, int alto) {
        EXPECT_EQ(sup.CreaOffscreen(ancho, alto, 16, 0xF800, 0x07E0, 0x001F), 0);
        area.Init(&sup);
    }
    uint16_t Px(int x, int y) const {
        uint16_t v;
        std::memcpy(&v, sup.GetMemoria() + y * Pitch() + x * 2, 2);
        return v;
    }
    int Pitch() const { return (sup.GetAncho() * 16 + 31) / 32 * 4; }
    int Cuenta(uint16_t v) const {
        int n = 0;
        for (int y = 0; y < sup.GetAlto(); y++)
            for (int x = 0; x < sup.GetAncho(); x++) n += Px(x, y) == v;
        return n;
    }
    GESuperficieMemoria sup;
    GEAreaDibujo area;
};

// A glyph of solid ink, or of the given levels.
GlifoEscrito Glifo(char c, int ancho, int alto, int desp, std::vector<uint8_t> niveles = {}) {
    GlifoEscrito g;
    g.caracter = uint8_t(c);
    g.ancho = ancho;
    g.alto = alto;
    g.desplazamientoY = desp;
    g.niveles = niveles.empty() ? std::vector<uint8_t>(size_t(ancho * alto), 2) : niveles;
    return g;
}

FuenteEscrita Abc() {
    FuenteEscrita f;
    f.espaciado = 2;
    f.altoLinea = 20;
    f.glifos = {Glifo('A', 5, 10, 8), Glifo('B', 6, 10, 8), Glifo('C', 7, 10, 8)};
    return f;
}

template <class F> std::unique_ptr<F> Carga(const std::vector<uint8_t>& b, bool doble = false, int esperado = 0) {
    auto f = std::make_unique<F>();
    EXPECT_EQ(f->CargaDeMemoria(b.data(), b.size(), doble), esperado);
    EXPECT_TRUE(f->IsCargada());
    return f;
}

class ConFicheros : public testing::Test {
protected:
    FicherosTemporales ficheros_;
    const DirTemporal& dir_ = ficheros_.Dir();
};

} // namespace

TEST(GEFuente, MedidasDeTexto) {
    auto f = Carga<GEFuenteFNM>(EscribeFnm(Abc()));
    struct Caso {
        const char* texto;
        int32_t ancho;
    };
    const Caso casos[] = {{"AB", 15}, {"AB\nC", 15}, {"abc", 24}, {"A\t900B", 15}, {"", 0}, {"A?", 9}, {"\t9", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(f->GetAnchoTexto(c.texto), c.ancho);
    }
    EXPECT_EQ(f->GetAltoTexto("AB"), 10);
    EXPECT_EQ(f->GetAvance('Z'), 2);
    GERectangulo r;
    f->GetRectTexto(100, 50, "A\nB", r);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.ancho, r.alto}), (std::vector<int>{100, 42, 8, 30}));
    EXPECT_FALSE(f->tieneMinusculas);
    EXPECT_EQ(f->desplazamientoComun, 8);
}

TEST(GEFuente, AltoDeLineaCalculado) {
    FuenteEscrita e = Abc();
    e.altoLinea = 0;
    auto f = Carga<GEFuenteFNM>(EscribeFnm(e));
    EXPECT_EQ(f->altoLinea, 12);
}

TEST(GEFuente, FilaDeTresNivelesYEscapeDeColor) {
    FuenteEscrita e;
    e.altoLinea = 10;
    e.glifos = {Glifo('A', 3, 1, 0, {0, 1, 2})};
    auto f = Carga<GEFuenteFNM>(EscribeFnm(e));
    Lienzo l(8, 1);
    l.area.DrawTexto(*f, 0, 0, 0xFFFF, "A", DIBUJO_NORMAL);
    EXPECT_EQ(l.Px(0, 0), 0x0000);
    EXPECT_EQ(l.Px(1, 0), 0x7BEF);
    EXPECT_EQ(l.Px(2, 0), 0xFFFF);
    // "\t900": red from there on; the escape takes no room.
    Lienzo m(8, 1);
    m.area.DrawTexto(*f, 0, 0, 0xFFFF, "\t900A", DIBUJO_NORMAL);
    EXPECT_EQ(m.Px(2, 0), 0xF800);
    EXPECT_EQ(m.Px(1, 0), 0x7800);
    // Add and subtract take the edge at half strength.
    Lienzo s(8, 1);
    s.area.DrawTexto(*f, 0, 0, 0x0842, "A", DIBUJO_SUMA);
    EXPECT_EQ(s.Px(1, 0), 0x0021);
    EXPECT_EQ(s.Px(2, 0), 0x0842);
}

std::vector<std::string> g_avisosColorFuente;
void AnotaAvisoColorFuente(const char* texto) { g_avisosColorFuente.push_back(texto); }

// A tab not followed by three digits is refused: it and the three characters after it draw
// nothing and take no room (as the measures skip them), the listener hears of the text, and what
// follows is drawn in the default colour, also after a valid escape.
TEST(GEFuente, CodigoDeColorFueraDeRangoSeRechaza) {
    FuenteEscrita e;
    e.altoLinea = 10;
    e.glifos = {Glifo('A', 2, 1, 0), Glifo('9', 2, 1, 0)};
    auto f = Carga<GEFuenteFNM>(EscribeFnm(e));
    struct Caso {
        const char* texto;
        uint16_t color; // of the A at x = 0
        bool aviso;
    };
    const Caso casos[] = {
        {"\t9A9A", 0x1234, true}, {"\t90xA", 0x1234, true},  {"\t900\t99xA", 0x1234, true},
        {"\t:00A", 0x1234, true}, {"\t900A", 0xF800, false},
    };
    SetAvisoColorTexto(AnotaAvisoColorFuente);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        g_avisosColorFuente.clear();
        Lienzo l(8, 1);
        l.area.DrawTexto(*f, 0, 0, 0x1234, c.texto, DIBUJO_NORMAL);
        EXPECT_EQ(l.Px(0, 0), c.color);
        EXPECT_EQ(l.Px(1, 0), c.color);
        EXPECT_EQ(l.Cuenta(0), 8 - 2); // nothing else was drawn
        EXPECT_EQ(f->GetAnchoTexto(c.texto), 4);
        EXPECT_EQ(g_avisosColorFuente, c.aviso ? std::vector<std::string>{c.texto} : std::vector<std::string>{});
    }
    SetAvisoColorTexto(nullptr);
    // Without a listener the text is drawn all the same.
    Lienzo l(8, 1);
    l.area.DrawTexto(*f, 0, 0, 0x1234, "\t9A9A", DIBUJO_NORMAL);
    EXPECT_EQ(l.Px(0, 0), 0x1234);
}

// The rise of a line: the one the glyphs share, or the largest when they differ.
TEST(GEFuente, DesplazamientoDeLinea) {
    FuenteEscrita e = Abc();
    EXPECT_EQ(Carga<GEFuenteFNM>(EscribeFnm(e))->GetDesplazamientoLinea(), 8);
    e.glifos[1].desplazamientoY = 11;
    auto f = Carga<GEFuenteFNM>(EscribeFnm(e));
    EXPECT_EQ(f->desplazamientoComun, -100000);
    EXPECT_EQ(f->GetDesplazamientoLinea(), 11);
}

TEST(GEFuente, FuenteDeColorUsaLaFilaBrillante) {
    FuenteEscrita e;
    e.altoLinea = 10;
    GlifoEscrito g = Glifo('A', 2, 2, 2, {2, 2, 1, 0});
    g.indices = {0, 0, 0, 0};
    e.glifos = {g};
    auto f = Carga<GEFuenteFNC>(EscribeFnc(e, {100, 100, 100}));
    ASSERT_TRUE(f->IsColor());
    ASSERT_NE(f->paleta, nullptr);
    const uint16_t normal = f->paleta->GetFilaDirecta(0)[0], brillo = f->paleta->GetFilaDirecta(1)[0];
    EXPECT_NE(normal, brillo);
    EXPECT_EQ(brillo, uint16_t(((140 >> 3) << 11) | ((140 >> 2) << 5) | (140 >> 3)));
    for (ModoDibujo modo : {ModoDibujo(DIBUJO_NORMAL), ModoDibujo(DIBUJO_NORMAL | DIBUJO_BRILLO)}) {
        Lienzo l(4, 4);
        // The colour escape is skipped; colour glyphs keep their own colours.
        l.area.DrawTexto(*f, 1, 2, 0, "\t900A", modo);
        const uint16_t c = modo & DIBUJO_BRILLO ? brillo : normal;
        EXPECT_EQ(l.Px(1, 0), c);
        EXPECT_EQ(l.Px(2, 0), c);
        EXPECT_EQ(l.Px(1, 1), MedioRGB565(0, c)); // translucent edge
        EXPECT_EQ(l.Px(2, 1), 0);
        EXPECT_EQ(f->GetAnchoTexto("\t900A"), 4);
    }
}

TEST(GEFuente, DobleByteCompartido) {
    std::vector<GlifoDobleEscrito> glifos = FuenteDobleDemo();
    std::vector<uint8_t> b = EscribeBft(13, glifos);
    auto primera = Carga<GEFuenteBFT>(b, true);
    EXPECT_EQ(GetNumFuentesBFT(), 1);
    EXPECT_TRUE(primera->EsPrimerByteDoble(0x88));
    EXPECT_FALSE(primera->EsPrimerByteDoble('A'));
    EXPECT_EQ(primera->GetAvance(' '), 6);
    EXPECT_EQ(primera->GetAvance(0x889F), 12);
    EXPECT_EQ(primera->GetAnchoTexto("A\x88\x9F"), 24);
    EXPECT_EQ(primera->altoLinea, 13);
    // A second font reads nothing (even garbage) and answers through the shared tables.
    std::vector<uint8_t> basura(5, 0xEE);
    auto segunda = Carga<GEFuenteBFT>(basura, true);
    EXPECT_EQ(GetNumFuentesBFT(), 2);
    EXPECT_EQ(segunda->GetAvance(0x88A0), 12);
    primera.reset();
    EXPECT_EQ(segunda->GetAvance(0x88A0), 12);
    // Drawn in the escape's colour: the box glyph's top row is all ink.
    Lienzo l(16, 16);
    l.area.DrawTexto(*segunda, 0, 13, 0xFFFF, "\t900\x88\x9F", DIBUJO_NORMAL);
    for (int x = 0; x < 12; x++) EXPECT_EQ(l.Px(x, 0), 0xF800) << x;
    EXPECT_EQ(l.Px(12, 0), 0);
    segunda.reset();
    EXPECT_EQ(GetNumFuentesBFT(), 0);
}

TEST(GEFuente, FicherosMalFormadosQuedanSinCaracteres) {
    std::vector<uint8_t> buena = EscribeFnm(Abc());
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
    };
    std::vector<Caso> casos;
    casos.push_back({"empty", {}});
    casos.push_back({"cut in the records", std::vector<uint8_t>(buena.begin(), buena.begin() + 290)});
    casos.push_back({"cut in the data", std::vector<uint8_t>(buena.begin(), buena.end() - 1)});
    std::vector<uint8_t> b = buena;
    b[272 + 16 * 3] = 0xF0; // first glyph's offset far past the data
    casos.push_back({"offset past the data", b});
    b = buena;
    b[272 + 3] = 0x80; // negative width
    casos.push_back({"negative width", b});
    b = buena;
    std::memset(&b[4], 'A', 260); // no terminator in the character list
    casos.push_back({"list without end", b});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = Carga<GEFuenteFNM>(c.bytes, false, 2);
        EXPECT_EQ(f->numCaracteres, 0);
        EXPECT_EQ(f->GetAnchoTexto("AB"), 4);
        Lienzo l(20, 20);
        l.area.DrawTexto(*f, 0, 10, 0xFFFF, "ABC", DIBUJO_NORMAL);
        EXPECT_EQ(l.Cuenta(0), 400);
    }
    // A colour glyph whose coded rows run past the block, a double-byte offset past its data.
    FuenteEscrita e = Abc();
    std::vector<uint8_t> fnc = EscribeFnc(e, {1, 2, 3});
    fnc.resize(fnc.size() - 3);
    std::memcpy(
        &fnc[0],
        std::vector<uint8_t>{uint8_t((fnc.size() - 272 - 60) & 0xFF), uint8_t((fnc.size() - 272 - 60) >> 8), 0, 0}
            .data(),
        4);
    Carga<GEFuenteFNC>(fnc, false, 2);
    std::vector<uint8_t> bft = EscribeBft(13, FuenteDobleDemo());
    bft[8 + 2] = 0xFF;
    bft[8 + 3] = 0xFF;
    Carga<GEFuenteBFT>(bft, true, 2);
    EXPECT_EQ(GetNumFuentesBFT(), 0);
}

TEST_F(ConFicheros, CargaFuentePorExtension) {
    EXPECT_EQ(CargaFuente("DATA\\FONTS\\X.XYZ"), nullptr);
    EXPECT_EQ(CargaFuente("DATA\\FONTS\\SINPUNTO"), nullptr);
    // A missing file: loaded, no characters.
    std::unique_ptr<GEFuente> f(CargaFuente("DATA\\FONTS\\NADA.fnm"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsCargada());
    EXPECT_EQ(f->numCaracteres, 0);
    // The data builder's demo fonts load in the reader, whatever the case of the extension.
    ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
    const char* nombres[] = {"Font_14.fnm",       "Font_chat.fnm",      "Font_8.FNM",
                             "Font_26.fnm",       "Font_8_Libreta.fnm", "Font_6.fnm",
                             "Font_12_Color.fnc", "Font_19_Color.fnc",  "FONT.BFT"};
    for (const char* n : nombres) {
        SCOPED_TRACE(n);
        std::unique_ptr<GEFuente> g(CargaFuente((std::string("DATA\\FONTS\\") + n).c_str()));
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->GetAnchoTexto("Kestrovan"), 20);
        Lienzo l(200, 40);
        l.area.DrawTexto(*g, 2, 30, 0xFFFF, "Kestrovan\t900 HD", DIBUJO_NORMAL);
        EXPECT_GT(40 * 200 - l.Cuenta(0), 20);
    }
    std::unique_ptr<GEFuente> c(CargaFuente("DATA\\FONTS\\Font_14.fnm"));
    EXPECT_TRUE(c->tieneMinusculas);
    EXPECT_GT(c->GetAnchoTexto("abc"), 0);
}

// Every accented letter and sign of the Spanish texts (Windows-1252) has a glyph of its own in
// each demo font: drawn alone it leaves ink, not the replacement glyph's, and the whole text's
// ink is its letters' ink together, nothing dropped and nothing named as missing.
TEST_F(ConFicheros, FuentesDeLaDemoDibujanLasLetrasAcentuadas) {
    ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
    const std::string letras = "\xE1\xE9\xED\xF3\xFA\xFC\xF1\xC1\xC9\xCD\xD3\xDA\xDC\xD1\xBF\xA1";
    const char* nombres[] = {"Font_14.fnm",        "Font_chat.fnm", "Font_8.fnm",        "Font_26.fnm",
                             "Font_8_Libreta.fnm", "Font_6.fnm",    "Font_12_Color.fnc", "Font_19_Color.fnc"};
    for (const char* n : nombres) {
        SCOPED_TRACE(n);
        std::unique_ptr<GEFuente> f(CargaFuente((std::string("DATA\\FONTS\\") + n).c_str()));
        ASSERT_NE(f, nullptr);
        auto tinta = [&](const std::string& texto) {
            Lienzo l(400, 60);
            l.area.DrawTexto(*f, 2, 40, 0xFFFF, texto.c_str(), DIBUJO_NORMAL);
            return 400 * 60 - l.Cuenta(0);
        };
        testing::internal::CaptureStderr();
        const int sustituto = tinta("?");
        int suma = 0;
        for (char c : letras) {
            SCOPED_TRACE(int(uint8_t(c)));
            const int t = tinta(std::string(1, c));
            EXPECT_GT(t, 0);
            EXPECT_NE(f->Dibujable(uint8_t(c)), uint32_t('?'));
            suma += t;
        }
        EXPECT_GT(sustituto, 0);
        EXPECT_EQ(tinta(letras), suma);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Without small letters the capital is drawn.
        if (!f->tieneMinusculas) {
            EXPECT_EQ(f->Dibujable(0xF1), 0xD1u);
        }
    }
}

// A character the font lacks is drawn and measured as its replacement glyph '?', and named once
// on standard error with the font's file; a font without '?' leaves it out as before, and blanks
// and line ends are never replaced.
TEST_F(ConFicheros, CaracterQueFaltaDibujaElSustituto) {
    FuenteEscrita e = Abc();
    e.glifos.push_back(Glifo('?', 4, 10, 8));
    std::vector<uint8_t> b = EscribeFnm(e);
    ASSERT_TRUE(EscribeFichero(dir_ / "DATA/FONTS/ABC.fnm", std::string(b.begin(), b.end())));
    std::unique_ptr<GEFuente> f(CargaFuente("DATA\\FONTS\\ABC.fnm"));
    ASSERT_NE(f, nullptr);
    auto sin = Carga<GEFuenteFNM>(EscribeFnm(Abc()));
    struct Caso {
        const char* texto;
        int32_t ancho, anchoSinSustituto;
    };
    const Caso casos[] = {
        {"A\xE1"
         "B",
         7 + 6 + 8, 7 + 2 + 8},        // a lower-case a acute, turned to a capital the font lacks
        {"AxB", 7 + 6 + 8, 7 + 2 + 8}, // x is upper-cased to X, which it lacks
        {"A B", 7 + 2 + 8, 7 + 2 + 8}, // a blank stays a blank
        {"A\nB", 8, 8},
    };
    testing::internal::CaptureStderr();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(f->GetAnchoTexto(c.texto), c.ancho);
        EXPECT_EQ(sin->GetAnchoTexto(c.texto), c.anchoSinSustituto);
    }
    Lienzo l(40, 12);
    for (int i = 0; i < 3; i++)
        l.area.DrawTexto(*f, 0, 9, 0xFFFF,
                         "A\xE1"
                         "B\xE1",
                         DIBUJO_NORMAL);
    // A (0-4), ? (7-10), B (13-18), ? again (21-24): solid glyphs of ink.
    EXPECT_EQ(l.Cuenta(0xFFFF), (5 + 4 + 6 + 4) * 10);
    EXPECT_EQ(l.Px(8, 5), 0xFFFF);
    EXPECT_EQ(l.Px(22, 5), 0xFFFF);
    const std::string error = testing::internal::GetCapturedStderr();
    // Each missing character once, with the text it was first met in; the draws add nothing.
    EXPECT_EQ(error, "kstv2: font DATA\\FONTS\\ABC.fnm has no character 0xC1 (text \"A\\xE1B\"); drawn as '?'\n"
                     "kstv2: font DATA\\FONTS\\ABC.fnm has no character 0x58 (text \"AxB\"); drawn as '?'\n");
    // The font without '?' draws nothing for it.
    Lienzo m(40, 12);
    m.area.DrawTexto(*sin, 0, 9, 0xFFFF,
                     "A\xE1"
                     "B",
                     DIBUJO_NORMAL);
    EXPECT_EQ(m.Cuenta(0xFFFF), (5 + 6) * 10);
}
