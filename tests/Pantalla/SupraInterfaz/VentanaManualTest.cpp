// The manual window: reading manual texts, filling lines, continuation pages and moving between
// pages.
#include "Pantalla/SupraInterfaz/VentanaManual.h"

#include "ConstructorDatos/EscritorManual.h"

#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Sonido/MapeadorInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Every printable character 5 pixels wide, no spacing: a 140-pixel line reaches its width at 28.
class FuenteFija : public GEFuenteFNM {
public:
    // Codes 32 to 126 (95 of them) share the single glyph 0 and the other map entries stay at 255.
    // Filling the tables by hand means no font file is needed, and line breaks can be worked out
    // from character counts alone.
    FuenteFija() {
        cargada = true;
        espaciado = 0;
        glifos.push_back({5, 10, 8, 0});
        std::memset(mapa, 255, sizeof mapa);
        for (int c = 32; c < 127; ++c) mapa[c] = 0;
        numCaracteres = 95;
    }
};

// Joins n words w100, w101 and so on with single blanks and no trailing one. For n up to 900 each
// word has four characters, so five words take 24 characters (120 pixels) and a sixth would make
// 29, past a 140-pixel line.
std::string Palabras(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " w" : "w") + std::to_string(100 + i);
    return s;
}

} // namespace

// Gives each test a window that has been through Init, which puts the page LIBRETAMANUAL at index
// 0. Pages read by a test therefore start at index 1.
class VentanaManualTest : public ::testing::Test {
protected:
    void SetUp() override {
        v.fuente = &fuente;
        v.mapeador = &mapeador;
        // A failed Init is fatal here, so the test body does not run on a half-prepared window.
        ASSERT_EQ(v.Init(), 0);
    }
    void Lee(const std::string& s) { v.LeeTextos(s.data(), s.size()); }
    // The page must exist and the element must be a text: the cast is unchecked, and only the
    // element index is checked, by at().
    const ElementoTexto& Texto(int32_t pagina, size_t i = 0) {
        return static_cast<const ElementoTexto&>(*v.GetPagina(pagina)->elementos.at(i));
    }
    // Pages in order, by name.
    std::string Nombres() {
        std::string s;
        for (int32_t i = 0; i < v.GetNumPaginas(); ++i) s += (i ? "," : "") + v.GetPagina(i)->nombre;
        return s;
    }

    // The window holds pointers to the font and the mapper. Both are declared before it, so they
    // are destroyed after it.
    FuenteFija fuente;
    MapeadorInput mapeador;
    VentanaManual v;
};

TEST_F(VentanaManualTest, PasajesYDirectivasFormanElTexto) {
    struct Caso {
        const char* bloque;
        const char* esperado;
    };
    // Blanks come from the passages and from the breaks between them, and characters outside
    // quotes are dropped. An unknown action appears under its own name, but only once a later
    // passage takes it in: with none after it, the directive leaves nothing. A passage without a
    // closing quote ends with the block.
    const Caso casos[] = {
        {"\"abc\" \"def\"", "abc def"},
        {"\"abc\nde f\"", "abc de f"},
        {"\"a\"\n\n\"b\"", "a b"},
        // What a directive inserts runs into the next passage, which brings its own blank.
        {"\"press\" #key NOEXISTE \" now\"", "press NOEXISTE now"},
        {"\"x\" comment only \"y\"", "x y"},
        {"\"x\" #key NOEXISTE", "x"},
        {"\"open", "open"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bloque);
        // A fresh window for each case, without Init: there is no notebook page, so the page read
        // is number 0 and the count is 1.
        VentanaManual w;
        w.fuente = &fuente;
        w.mapeador = &mapeador;
        std::string f = std::string("P\nTEXTFMT ---- 0 0\n") + c.bloque + "\nENDTEXTFMT\nENDTOKEN\n";
        w.LeeTextos(f.data(), f.size());
        ASSERT_EQ(w.GetNumPaginas(), 1);
        EXPECT_EQ(static_cast<const ElementoTexto&>(*w.GetPagina(0)->elementos.at(0)).texto, c.esperado);
    }
}

TEST_F(VentanaManualTest, TeclaDeLaAccionOGuion) {
    // Only AYUDA gets a key. PAUSA is a known action without one and reads as a dash, unlike an
    // unknown name, which is shown as written.
    ASSERT_EQ(mapeador.CargaEntradas({{"AYUDA", {"KEY_A"}}}), 0);
    char tecla[64] = {};
    // The expected key text is asked of the mapper, so the test does not depend on how the key is
    // named. It must not be empty, or the comparison below would prove nothing.
    mapeador.GetTextoAccion(FindAccionInput("AYUDA"), tecla, sizeof tecla, true);
    ASSERT_NE(tecla[0], 0);
    Lee("P\nTEXTFMT ---- 0 0\n\"a\" #key PAUSA \" b\" #key AYUDA \" c\"\nENDTEXTFMT\nENDTOKEN\n");
    EXPECT_EQ(Texto(1).texto, std::string("a - b ") + tecla + " c");
}

TEST_F(VentanaManualTest, PalabraMasAnchaQueLaLineaVaSola) {
    std::string larga(40, 'x');
    // 27 characters fit a line (28 reach its width).
    EXPECT_EQ(v.CuentaLineas(("ab " + larga + " cd").c_str(), 0, 0), 3);
    // A word wider than the line (200 pixels against 140) still counts as one line. It is neither
    // split nor preceded by an empty line.
    EXPECT_EQ(v.CuentaLineas(larga.c_str(), 0, 0), 1);
    EXPECT_EQ(v.CuentaLineas(std::string(27, 'a').c_str(), 0, 0), 1);
    // 13 + 1 + 14 makes 28 characters, exactly 140 pixels. Reaching the width already breaks the
    // line, so the second word moves down.
    EXPECT_EQ(v.CuentaLineas((std::string(13, 'a') + " " + std::string(14, 'b')).c_str(), 0, 0), 2);
    EXPECT_EQ(v.CuentaLineas("", 0, 0), 0);
}

TEST_F(VentanaManualTest, SangriaYUltimaLineaEstrechanLaLinea) {
    PaginaManual p;
    v.SeleccionaLineas(p); // 32 lines: line 15 has indent 28, line 31 is 28 narrower
    // Despite the name this is 23 characters: wide enough to overflow a line shortened by 28 (112
    // pixels), yet short enough for a full one (140).
    std::string veinte = std::string(11, 'a') + " " + std::string(11, 'b'); // 115 pixels
    EXPECT_EQ(v.CuentaLineas(veinte.c_str(), 0, 0), 1);
    EXPECT_EQ(v.CuentaLineas(veinte.c_str(), 0, 15), 2);
    EXPECT_EQ(v.CuentaLineas(veinte.c_str(), 0, 31), 2);
    // The second argument is the element's own indent: 140 - 40 leaves 100 pixels even on an
    // ordinary line.
    EXPECT_EQ(v.CuentaLineas(veinte.c_str(), 40, 0), 2);
    // Beyond the table the width is the full line less the element's indent.
    EXPECT_EQ(v.CuentaLineas(veinte.c_str(), 0, 40), 1);
}

TEST_F(VentanaManualTest, PaginaLargaDaUnaExtension) {
    // Five words a line: 200 words need 40 lines.
    std::string f = "LARGA\nTEXTFMT ---- 1 0\n\"" + Palabras(200) + "\"\nENDTEXTFMT\nENDTOKEN\nOTRA\nENDTOKEN\n";
    Lee(f);
    ASSERT_EQ(Nombres(), "LIBRETAMANUAL,LARGA,EXTENSION,OTRA");
    const PaginaManual& a = *v.GetPagina(1);
    const PaginaManual& b = *v.GetPagina(2);
    EXPECT_EQ(a.indiceCadena, 0);
    EXPECT_FALSE(a.ultimaCadena);
    EXPECT_EQ(b.indiceCadena, 1);
    EXPECT_TRUE(b.ultimaCadena);
    // The first page is full to its last line; the rest starts at line 1 with no word lost.
    const ElementoTexto& ta = Texto(1);
    const ElementoTexto& tb = Texto(2);
    EXPECT_EQ(ta.lineaInicio + v.CuentaLineas(ta.texto.c_str(), 0, ta.lineaInicio), 32);
    EXPECT_EQ(tb.lineaInicio, 1);
    // The two parts join without adding anything, so the blank at the cut must stay in one of
    // them. The next check shows that it ends the first part and the second starts with a word.
    EXPECT_EQ(ta.texto + tb.texto, Palabras(200));
    EXPECT_EQ(tb.texto.substr(0, 1), "w");

    v.SetPagina(1);
    v.PaginaSiguiente();
    EXPECT_EQ(v.GetIndiceActual(), 2);
    v.PaginaAnterior();
    EXPECT_EQ(v.GetIndiceActual(), 1);
    v.PaginaAnterior(); // the notebook page is blocked
    EXPECT_EQ(v.GetIndiceActual(), 1);
    v.SetPagina(3);
    v.PaginaSiguiente(); // last page
    EXPECT_EQ(v.GetIndiceActual(), 3);
}

TEST_F(VentanaManualTest, ExtensionDePaginaBloqueadaSigueEnSuCadena) {
    // At five words a line, 32 lines hold at most 160 words, so 400 words need a third page and
    // the chain gets two extensions.
    std::string f = "B\nBLOQUEA\nTEXTFMT ---- 1 0\n\"" + Palabras(400) + "\"\nENDTEXTFMT\nENDTOKEN\nC\nENDTOKEN\n";
    Lee(f);
    ASSERT_EQ(Nombres(), "LIBRETAMANUAL,B,EXTENSION,EXTENSION,C");
    // BLOQUEA is written once, for B, and its extensions inherit it. Without that, the tests for
    // leaving a blocked page would not hold at the end of the chain.
    EXPECT_TRUE(v.GetPagina(3)->bloqueada);
    v.SetPagina(1);
    v.PaginaSiguiente();
    v.PaginaSiguiente();
    EXPECT_EQ(v.GetIndiceActual(), 3);
    v.PaginaSiguiente(); // a blocked page is not left for an ordinary page
    EXPECT_EQ(v.GetIndiceActual(), 3);
    v.PaginaAnterior();
    v.PaginaAnterior();
    EXPECT_EQ(v.GetIndiceActual(), 1);
}

// The rule is static and looks only at the two pages, so no window or fixture is needed.
TEST(VentanaManual, PuedePasar) {
    struct P {
        const char* nombre;
        bool bloqueada;
        int32_t cadena;
    };
    struct Caso {
        P a, b;
        bool esperado;
    };
    // Order matters, as the step goes from a to b: OBJETIVOS may be left for its own extension,
    // but is not entered from a page of another name. A blocked page can be left only within its
    // chain, and a page without a name cannot be left at all.
    const Caso casos[] = {
        {{"A", false, -1}, {"B", false, -1}, true},
        {{"A", false, -1}, {"OBJETIVOS", false, 0}, false},
        {{"EXTENSION", false, 2}, {"OBJETIVOS", false, 0}, false},
        {{"OBJETIVOS", false, 0}, {"EXTENSION", false, 1}, true},
        {{"LIBRETAMANUAL", true, -1}, {"A", false, -1}, false},
        {{"A", true, 0}, {"EXTENSION", true, 1}, true},
        {{"", false, -1}, {"A", false, -1}, false},
        {{"OBJETIVOS", false, -1}, {"OBJETIVOS", false, -1}, true},
    };
    auto pagina = [](const P& p, PaginaManual& out) {
        out.nombre = p.nombre;
        out.bloqueada = p.bloqueada;
        out.indiceCadena = p.cadena;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.a.nombre) + " -> " + c.b.nombre);
        PaginaManual a, b;
        pagina(c.a, a);
        pagina(c.b, b);
        EXPECT_EQ(VentanaManual::PuedePasar(&a, &b), c.esperado);
    }
}

TEST_F(VentanaManualTest, NombresDePaginaExactos) {
    // The lower-case page comes first, at index 1, so a search that ignored case would return 1
    // instead of 2.
    Lee("menuprin\nENDTOKEN\nMENUPRIN\nENDTOKEN\nX\nTEXTFMT DESTINO 0 0\n\"go\"\nENDTEXTFMT\nENDTOKEN\n");
    EXPECT_EQ(v.SetPaginaPorNombre("MENUPRIN"), 2);
    EXPECT_EQ(v.SetPaginaPorNombre("X"), 3);
    // Unknown or null names show the main index.
    EXPECT_EQ(v.SetPaginaPorNombre("NADA"), 2);
    EXPECT_EQ(v.SetPaginaPorNombre(nullptr), 2);
    // Index -1 asks for the main index too. The current index then holds the page found, 2, and
    // not -1.
    v.SetPagina(-1);
    EXPECT_EQ(v.GetIndiceActual(), 2);
}

TEST_F(VentanaManualTest, SinMenuPrincipalNoHayPagina) {
    Lee("A\nENDTOKEN\n");
    // Page 1 is shown first so that the -1 below results from the failed search and not from the
    // window's starting state.
    v.SetPagina(1);
    v.SetPagina(-1);
    EXPECT_EQ(v.GetIndiceActual(), -1);
    EXPECT_EQ(v.GetPaginaActual(), nullptr);
}

TEST_F(VentanaManualTest, ColocaTextosAlLeer) {
    // Texts without link at a positive start line follow each other from line 2; a linked text
    // keeps its own start line.
    Lee("P\nTEXTFMT ---- 1 0\n\"" + Palabras(10) +
        "\"\nENDTEXTFMT\nTEXTFMT ---- 9 0\n\"b\"\nENDTEXTFMT\nTEXTFMT L 5 0\n\"c\"\nENDTEXTFMT\nENDTOKEN\n");
    EXPECT_EQ(Texto(1, 0).lineaInicio, 2);
    EXPECT_EQ(Texto(1, 1).lineaInicio, 2 + v.CuentaLineas(Texto(1, 0).texto.c_str(), 0, 2));
    EXPECT_EQ(Texto(1, 2).lineaInicio, 5);
}

TEST_F(VentanaManualTest, EntradaHostilQuedaAcotada) {
    std::string largo(5000, 'N');
    std::string f = largo +
                    "\nGFX ---- IMG ..\\..\\X.GRL 1 2\nGFX ---- IMG A/B.GRL 1 2\nGFX ---- IMG BUENO.GRL 1 "
                    "2\nTEXTFMT ---- 0 0\n\"" +
                    std::string(3000, 'a') + "\"\nENDTEXTFMT\nENDTOKEN\n";
    Lee(f);
    ASSERT_EQ(v.GetNumPaginas(), 2);
    const PaginaManual& p = *v.GetPagina(1);
    EXPECT_LE(p.nombre.size(), 63u);
    EXPECT_TRUE(p.tieneGraficos);
    // The pictures whose file names hold a path separator still count as elements. They keep their
    // place with an empty file name, so the valid one is at index 2.
    ASSERT_EQ(p.elementos.size(), 4u);
    EXPECT_EQ(static_cast<const ElementoGrafico&>(*p.elementos[0]).fichero, "");
    EXPECT_EQ(static_cast<const ElementoGrafico&>(*p.elementos[1]).fichero, "");
    EXPECT_EQ(static_cast<const ElementoGrafico&>(*p.elementos[2]).fichero, "BUENO.GRL");
    // A line is cut at 2048 characters (the opening quote is one of them).
    EXPECT_EQ(static_cast<const ElementoTexto&>(*p.elementos[3]).texto.size(), 2047u);
}

TEST_F(VentanaManualTest, NumerosYTextosDesmesuradosQuedanAcotados) {
    // The text has a link, so its start line is not reassigned and the limit of 64 shows. The
    // picture's coordinates do not fit in 32 bits and must end at the nearest limit, 4096 or
    // -4096, not wrap round.
    std::string f = "P\nTEXTFMT L 2147483647 1\n\"x\"\nENDTEXTFMT\nGFX ---- I A.GRL 99999999999 -99999999999\n"
                    "ENDTOKEN\nQ\nTEXTFMT ---- 0 0\n\"";
    // Each line has 1,499 characters and a line break, under the 2048 limit for a line, so only
    // the limit on the whole text cuts here: 40 lines give about 60,000 characters.
    for (int i = 0; i < 40; ++i) f += Palabras(300) + "\n";
    f += "\"\nENDTEXTFMT\nENDTOKEN\n";
    Lee(f);
    ASSERT_GE(v.GetNumPaginas(), 4);
    const PaginaManual& p = *v.GetPagina(1);
    EXPECT_EQ(Texto(1, 0).lineaInicio, 64);
    EXPECT_EQ(static_cast<const ElementoGrafico&>(*p.elementos[1]).x, 4096);
    EXPECT_EQ(static_cast<const ElementoGrafico&>(*p.elementos[1]).y, -4096);
    // The long text is bounded and split over continuation pages with nothing lost.
    std::string todo;
    for (int32_t i = 2; i < v.GetNumPaginas(); ++i) {
        EXPECT_EQ(v.GetPagina(i)->nombre, i == 2 ? "Q" : "EXTENSION");
        todo += Texto(i).texto;
    }
    EXPECT_LE(todo.size(), 16384u);
    // The lower bound catches words lost between pages: the joined parts must come close to the
    // 16384 limit, not merely stay below it.
    EXPECT_GT(todo.size(), 16000u);
}

TEST_F(VentanaManualTest, LineaBajoElPuntero) {
    PaginaManual p;
    // An empty page selects the standard table of 32 lines, which has to be in place before points
    // are looked up.
    v.SeleccionaLineas(p);
    struct Caso {
        int32_t x, y, linea;
    };
    const Caso casos[] = {
        {44, 50, 0},
        {183, 50, 0},
        {184, 50, -1},
        {44, 51, 1},
        {44, 36, 0},
        {44, 35, -1},
        // Line 15 starts 28 further in; the last line is 112 wide.
        {50, 260, -1},
        {72, 260, 15},
        {224, 270, 31},
        {335, 270, 31},
        {336, 270, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(v.GetLineaEn(c.x, c.y), c.linea);
    }
}

TEST_F(VentanaManualTest, ManualDeLaDemo) {
    Lee(TextoManualDemo());
    ASSERT_EQ(Nombres(), "LIBRETAMANUAL,MENUPRIN,CONTROLES,PATRULLAS,EXTENSION,SECRETO,BOTIQUIN");
    EXPECT_TRUE(v.GetPagina(1)->tieneGraficos);
    EXPECT_TRUE(v.GetPagina(5)->bloqueada);
    // The index links to its pages; the blocked page is not reached by turning pages.
    v.SetPagina(1);
    const LineaManual& l = v.GetLinea(3);
    EventoInput e;
    e.tipo = EVT_IZQ_ABAJO;
    e.a = l.x + 10;
    // A line's area lies above its y, so the click goes 5 pixels up to land inside it.
    e.b = l.y - 5;
    v.OnInput(e);
    EXPECT_EQ(v.GetPaginaActual()->nombre, "CONTROLES");
    EXPECT_NE(Texto(2).texto.find("manual with - and pause"), std::string::npos);
    // Page 4 is the extension that ends PATRULLAS and page 5 is the blocked SECRETO, so the step
    // forward is refused.
    v.SetPagina(4);
    v.PaginaSiguiente();
    EXPECT_EQ(v.GetIndiceActual(), 4);
}

// A left press on a button, as the mouse gives it, works the button: Siguiente turns the page,
// MISSION shows the objectives page (the index here, where the mission gave none) and
// MenuPrincipal the index.
TEST_F(VentanaManualTest, LosBotonesResponden) {
    Lee(TextoManualDemo());
    const struct {
        int boton;
        const char* pagina;
    } casos[] = {{VentanaManual::BOTON_SIGUIENTE, "PATRULLAS"},
                 {VentanaManual::BOTON_MISION, "MENUPRIN"},
                 {VentanaManual::BOTON_MENU_PRINCIPAL, "MENUPRIN"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        // Every press changes the page, so each case starts again from CONTROLES, whose next page
        // is PATRULLAS.
        v.SetPaginaPorNombre("CONTROLES");
        const auto& r = v.GetBoton(c.boton)->rect;
        EventoInput e;
        e.tipo = EVT_IZQ_ABAJO;
        e.a = r.x + r.ancho / 2;
        e.b = r.y + r.alto / 2;
        v.OnInput(e);
        // The current page can be null, as when there is no main index, so this check must come
        // before its name is read.
        ASSERT_NE(v.GetPaginaActual(), nullptr);
        EXPECT_EQ(v.GetPaginaActual()->nombre, c.pagina);
    }
}

TEST_F(VentanaManualTest, CambioDeModoDejaLosBotonesEnSuSitio) {
    // Positions are recorded after Init and before the change of mode, to be compared one by one
    // afterwards.
    int32_t antes[VentanaManual::NUM_BOTONES][2];
    for (int i = 0; i < VentanaManual::NUM_BOTONES; ++i) {
        antes[i][0] = v.GetBoton(i)->rect.x;
        antes[i][1] = v.GetBoton(i)->rect.y;
    }
    GEModoVideo modo;
    modo.ancho = 800;
    modo.alto = 600;
    v.NotificaModoVideo(modo);
    for (int i = 0; i < VentanaManual::NUM_BOTONES; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v.GetBoton(i)->rect.x, antes[i][0]);
        EXPECT_EQ(v.GetBoton(i)->rect.y, antes[i][1]);
    }
    // Fixed coordinates as well, since comparing before with after would also pass if the buttons
    // had been misplaced from the start.
    EXPECT_EQ(v.GetBoton(0)->rect.x, 48);
    EXPECT_EQ(v.GetBoton(3)->rect.y, 57);
}
