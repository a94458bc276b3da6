// The items panel's window base: placement keys, anchoring, clicks, and the countdown, bar and
// rank helpers.
#include "Pantalla/Interfaz/VentanaTerminal.h"

#include "Pantalla/Interfaz/ControlTerminal.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/DocumentoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the clicks the window hands to it.
class ControlContado : public ControlTerminal {
public:
    void Pulsa() override { ++pulsaciones; }
    void PulsaDerecho() override { ++derechas; }
    // Kept apart so that a right click counted as a left one would show up.
    int pulsaciones = 0, derechas = 0;
};

// A window whose picture covers its left half.
class VentanaMedia : public VentanaTerminal {
public:
    // Coordinates are relative to the window's corner. At the default width of 40, columns 0 to 19
    // are opaque and 20 to 39 transparent, though still inside the rectangle.
    bool IsPixelOpaco(int32_t x, int32_t y) const override {
        return x >= 0 && y >= 0 && x < rect.ancho / 2 && y < rect.alto;
    }
    // 40 x 30 is the size a window ends up with when its record gives none or names an unknown
    // one.
    int32_t GetAnchoDefecto() const override { return 40; }
    int32_t GetAltoDefecto() const override { return 30; }
};

EventoInput Raton(uint32_t tipo, int32_t x, int32_t y) {
    EventoInput e;
    e.tipo = tipo;
    e.a = x;
    e.b = y;
    return e;
}

class VentanaTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser_.Init(), 0);
        // The parser is reached through a global, so the earlier pointer is kept for TearDown to
        // put back.
        anterior_ = g_ParserMsb;
        g_ParserMsb = &parser_;
        // Named places and sizes that records refer to by .POS and .TAM. MITAD has only one
        // coordinate on purpose, for the failing case.
        DocumentoMsb* d = parser_.ParseTexto(R"([
  .POSELEM [ .ESQUINA [ .COORDS ( "-SIZEX" "-SIZEY" ) ] .MITAD [ .COORDS ( 5 ) ] ]
  .TAMELEM [ .CUADRO [ .SIZE ( 16 12 ) ] ]
])",
                                             nullptr);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(terminal_.LoadDocumento(nullptr, d), 0);
        control_.terminal = &terminal_;
    }
    void TearDown() override {
        // The terminal lets go first, then the documents are freed; the parser is freed last
        // because FreeDocumento needs it.
        terminal_.Libera();
        for (DocumentoMsb* d : nodos_) parser_.FreeDocumento(d);
        g_ParserMsb = anterior_;
        parser_.Free();
    }
    // The window placed from a record written as its keys.
    int Init(VentanaTerminal& v, const std::string& claves) {
        DocumentoMsb* d = parser_.ParseTexto(("[ " + claves + " ]").c_str(), nullptr);
        EXPECT_NE(d, nullptr);
        // ASSERT can't be used in a function that returns a value. The -1 keeps a parse failure
        // apart from the 1 that Init returns for a bad placement.
        if (!d) return -1;
        // The window is given a node inside this document, so the document is kept until TearDown.
        nodos_.push_back(d);
        return v.Init(&control_, d->GetRaiz());
    }

    ParserMsb parser_;
    ParserMsb* anterior_ = nullptr;
    std::vector<DocumentoMsb*> nodos_;
    Terminal terminal_;
    ControlContado control_;
};

} // namespace

TEST_F(VentanaTerminalTest, TamanoYPosicionDeLasClaves) {
    const struct {
        const char* claves;
        // The word -SIZEX stands for minus the window's own width, in either letter case: with
        // .SIZE ( 7 8 ) x becomes -7, while SIZEY without the minus gives 8.
        GERectangulo rect;
        // A negative x anchors to the right and a negative y to the bottom, whether written as a
        // number such as -3 or through a size word.
        uint32_t flags;
        // The layer is 200 plus .PESO, so a weight of 5 gives 205.
        int32_t capa;
    } casos[] = {
        {".COORDS ( 10 20 ) .SIZE ( 7 8 )", {10, 20, 7, 8}, 0, 200},
        {".COORDS ( 10 20 )", {10, 20, 40, 30}, 0, 200},
        {".COORDS ( 1 2 ) .TAM CUADRO .PESO 5", {1, 2, 16, 12}, 0, 205},
        {".COORDS ( 1 2 ) .TAM NADA", {1, 2, 40, 30}, 0, 200},
        {".COORDS ( \"-sizex\" \"SIZEY\" ) .SIZE ( 7 8 )", {-7, 8, 7, 8}, VentanaTerminal::ANCLADA_DERECHA, 200},
        {".POS ESQUINA .TAM CUADRO",
         {-16, -12, 16, 12},
         VentanaTerminal::ANCLADA_DERECHA | VentanaTerminal::ANCLADA_ABAJO,
         200},
        {".COORDS ( 0 -3 ) .PINTARCENTRADO 1 .AREARECTANGULAR 1 .DOBLECLICKCOMOCLICK 1",
         {0, -3, 40, 30},
         VentanaTerminal::PINTARCENTRADO | VentanaTerminal::AREARECTANGULAR | VentanaTerminal::DOBLECLICKCOMOCLICK |
             VentanaTerminal::ANCLADA_ABAJO,
         200},
    };
    for (const auto& c : casos) {
        VentanaMedia v;
        ASSERT_EQ(Init(v, c.claves), 0) << c.claves;
        EXPECT_EQ(v.rect.x, c.rect.x) << c.claves;
        EXPECT_EQ(v.rect.y, c.rect.y) << c.claves;
        EXPECT_EQ(v.rect.ancho, c.rect.ancho) << c.claves;
        EXPECT_EQ(v.rect.alto, c.rect.alto) << c.claves;
        EXPECT_EQ(v.flags, c.flags) << c.claves;
        EXPECT_EQ(v.capa, c.capa) << c.claves;
        EXPECT_TRUE(v.inicializada);
    }
}

TEST_F(VentanaTerminalTest, SinCoordenadasCompletasFalla) {
    // In turn: no place at all, an unknown name, a named place with one coordinate, and a single
    // coordinate written directly.
    for (const char* claves : {".SIZE ( 7 8 )", ".POS NADA", ".POS MITAD", ".COORDS ( 4 )"}) {
        VentanaMedia v;
        EXPECT_EQ(Init(v, claves), 1) << claves;
        EXPECT_FALSE(v.inicializada) << claves;
    }
}

TEST_F(VentanaTerminalTest, MiniCaraConCaras3D) {
    Opciones opciones;
    Opciones* antes = g_Opciones;
    // Points the global at a local object, so it has to be restored before the test ends.
    g_Opciones = &opciones;
    for (bool tresD : {true, false}) {
        opciones.caras3D = tresD;
        VentanaMedia v;
        ASSERT_EQ(Init(v, ".COORDS ( 0 0 ) .SIZE ( 50 40 ) .MINICARA 1"), 0);
        // With 3D faces on, a mini face ignores its record's 50 x 40 and takes 44 x 69.
        EXPECT_EQ(v.rect.ancho, tresD ? 44 : 50);
        EXPECT_EQ(v.rect.alto, tresD ? 69 : 40);
    }
    g_Opciones = antes;
}

TEST_F(VentanaTerminalTest, AnclajeEnLaEsquinaATodoTamanoDePantalla) {
    VentanaMedia v;
    ASSERT_EQ(Init(v, ".POS ESQUINA .TAM CUADRO"), 0);
    for (auto [ancho, alto] : {std::pair{640, 480}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
        // The last argument is the direction: 1 adds the screen size to the anchored sides, -1
        // takes it off. At 640 wide, x goes from -16 to 624, and 624 + 16 = 640.
        v.DesplazaAnclaje(ancho, alto, 1);
        EXPECT_EQ(v.rect.x + v.rect.ancho, ancho);
        EXPECT_EQ(v.rect.y + v.rect.alto, alto);
        // Each size has to be undone before the next, or the shifts would add up.
        v.DesplazaAnclaje(ancho, alto, -1);
        EXPECT_EQ(v.rect.x, -16);
        EXPECT_EQ(v.rect.y, -12);
    }
    VentanaMedia fija;
    ASSERT_EQ(Init(fija, ".COORDS ( 3 4 )"), 0);
    // With no negative coordinate there is no anchor flag, so the window stays where it is at any
    // screen size.
    fija.DesplazaAnclaje(640, 480, 1);
    EXPECT_EQ(fija.rect.x, 3);
    EXPECT_EQ(fija.rect.y, 4);
}

TEST_F(VentanaTerminalTest, PulsarYSoltarDentroDaUnClic) {
    GestorVentanas gestor;
    VentanaMedia v;
    ASSERT_EQ(Init(v, ".COORDS ( 100 100 )"), 0);
    // The press asks the manager for the capture, so it is set by hand on a window that hangs from
    // no tree.
    v.gestor = &gestor;
    // Press and release on the picture: one click; the capture is taken and given back.
    v.OnMouse(0, Raton(EVT_IZQ_ABAJO, 105, 105));
    EXPECT_TRUE(v.flags & VentanaTerminal::PULSADA);
    EXPECT_EQ(gestor.capturada, &v);
    v.OnMouse(0, Raton(EVT_IZQ_ARRIBA, 105, 105));
    EXPECT_EQ(control_.pulsaciones, 1);
    EXPECT_FALSE(v.flags & VentanaTerminal::PULSADA);
    EXPECT_EQ(gestor.capturada, nullptr);
    // Released on the transparent half, already handled, or without a press: nothing.
    v.OnMouse(0, Raton(EVT_IZQ_ABAJO, 105, 105));
    // x = 135 is column 35 of the window, past the 20 opaque ones: the press ends without a click.
    v.OnMouse(0, Raton(EVT_IZQ_ARRIBA, 135, 105));
    v.OnMouse(0, Raton(EVT_IZQ_ABAJO, 105, 105));
    // An event already handled elsewhere still ends the press, so the plain release after it finds
    // nothing to complete.
    v.OnMouse(1, Raton(EVT_IZQ_ARRIBA, 105, 105));
    v.OnMouse(0, Raton(EVT_IZQ_ARRIBA, 105, 105));
    EXPECT_EQ(control_.pulsaciones, 1);
    // Right button.
    v.OnMouse(0, Raton(EVT_DCHO_ABAJO, 101, 101));
    v.OnMouse(0, Raton(EVT_DCHO_ARRIBA, 101, 101));
    EXPECT_EQ(control_.derechas, 1);
    // A lost capture ends the press.
    v.OnMouse(0, Raton(EVT_IZQ_ABAJO, 105, 105));
    // Clears the pressed state, so the release that follows doesn't count although it lands on the
    // picture.
    v.OnPierdeCaptura();
    v.OnMouse(0, Raton(EVT_IZQ_ARRIBA, 105, 105));
    EXPECT_EQ(control_.pulsaciones, 1);
    // Ignoring the mouse: no press at all.
    v.ignorarRaton = 1;
    v.OnMouse(0, Raton(EVT_IZQ_ABAJO, 105, 105));
    EXPECT_FALSE(v.flags & VentanaTerminal::PULSADA);
    // Set by hand above, so it is cleared by hand too.
    v.gestor = nullptr;
}

TEST_F(VentanaTerminalTest, DobleClicSoloConSuClave) {
    for (bool clave : {false, true}) {
        // The control is shared by both rounds, so its counts start again in each.
        control_.pulsaciones = control_.derechas = 0;
        VentanaMedia v;
        ASSERT_EQ(Init(v, clave ? ".COORDS ( 0 0 ) .DOBLECLICKCOMOCLICK 1" : ".COORDS ( 0 0 )"), 0);
        // The second press of a double click arrives as a double-click event, then its release.
        v.OnMouse(0, Raton(EVT_IZQ_ABAJO, 1, 1));
        v.OnMouse(0, Raton(EVT_IZQ_ARRIBA, 1, 1));
        v.OnMouse(0, Raton(EVT_IZQ_DOBLE, 1, 1));
        v.OnMouse(0, Raton(EVT_IZQ_ABAJO, 1, 1));
        v.OnMouse(0, Raton(EVT_IZQ_ARRIBA, 1, 1));
        v.OnMouse(0, Raton(EVT_DCHO_DOBLE, 1, 1));
        // Two press and release pairs give 2 clicks; with the key, the double-click event counts
        // as a third. The right button had only a double click, hence 1 or 0.
        EXPECT_EQ(control_.pulsaciones, clave ? 3 : 2) << clave;
        EXPECT_EQ(control_.derechas, clave ? 1 : 0) << clave;
        // Handled elsewhere or outside the picture: no click.
        v.OnMouse(1, Raton(EVT_IZQ_DOBLE, 1, 1));
        // Column 30 is in the transparent half, so even the window with the key ignores it.
        v.OnMouse(0, Raton(EVT_IZQ_DOBLE, 30, 1));
        EXPECT_EQ(control_.pulsaciones, clave ? 3 : 2) << clave;
    }
}

TEST_F(VentanaTerminalTest, ZonaDePulsacionYRaton) {
    VentanaMedia pixel, rectangulo;
    ASSERT_EQ(Init(pixel, ".COORDS ( 10 10 )"), 0);
    ASSERT_EQ(Init(rectangulo, ".COORDS ( 10 10 ) .AREARECTANGULAR 1"), 0);
    EXPECT_TRUE(pixel.IsInside(10, 10));
    // x = 40 is column 30: inside the rectangle but transparent. The rectangular window accepts
    // that same point.
    EXPECT_FALSE(pixel.IsInside(40, 10));
    EXPECT_TRUE(rectangulo.IsInside(40, 10));
    // The right edge is exclusive: 10 + 40 = 50 is the first column outside.
    EXPECT_FALSE(rectangulo.IsInside(50, 10));
    pixel.OnMouseEnter();
    EXPECT_TRUE(pixel.flags & VentanaTerminal::RATON_ENCIMA);
    pixel.OnMouseLeave();
    EXPECT_FALSE(pixel.flags & VentanaTerminal::RATON_ENCIMA);
    // Drawn only while the terminal is visible and not hidden.
    EXPECT_TRUE(pixel.IsDibujable());
    // Either condition alone is enough to stop drawing, so each is tried by itself.
    terminal_.oculto = 1;
    EXPECT_FALSE(pixel.IsDibujable());
    terminal_.oculto = 0;
    terminal_.visible = 0;
    EXPECT_FALSE(pixel.IsDibujable());
}

TEST(VentanaTerminalTextos, Contador) {
    const struct {
        int32_t m, s, d;
        // When false the minutes are left out altogether: 3, 7, 5 becomes 07:5.
        bool tres;
        const char* texto;
    } casos[] = {{3, 7, 5, true, "03:07:5"},
                 {3, 7, 5, false, "07:5"},
                 {12, 45, 0, true, "12:45:0"},
                 {0, 10, 9, false, "10:9"},
                 {0, 0, 0, true, "00:00:0"}};
    for (const auto& c : casos) {
        char b[32];
        TextoContador(c.m, c.s, c.d, c.tres, b, sizeof b);
        EXPECT_STREQ(b, c.texto);
    }
    char corto[4];
    // Four bytes hold three characters and the closing zero, so 03:07:5 is cut to 03: and stays
    // terminated.
    TextoContador(3, 7, 5, true, corto, sizeof corto);
    EXPECT_STREQ(corto, "03:");
}

TEST(VentanaTerminalTextos, FilasDeBarra) {
    const struct {
        // The percentage is limited to 0 to 100 and the division drops the fraction: 33 * 50 / 100
        // gives 16, and 150 percent of 40 stays 40.
        int32_t alto, porcentaje, filas;
    } casos[] = {{40, 0, 0}, {40, 100, 40}, {40, 50, 20}, {33, 50, 16}, {40, 150, 40}, {40, -5, 0}, {0, 50, 0}};
    for (const auto& c : casos) EXPECT_EQ(FilasBarra(c.alto, c.porcentaje), c.filas) << c.alto << " " << c.porcentaje;
}

TEST(VentanaTerminalTextos, TextoDeRango) {
    TablaCadenas t;
    const char datos[] = "RSOL Soldado\nRCAB Cabo\nROFI Oficial\n";
    // The length leaves out the literal's closing zero, which is not part of the text.
    t.LoadTexto(datos, sizeof datos - 1);
    TablaCadenas* antes = g_TablaCadenas;
    g_TablaCadenas = &t;
    const char* esperados[] = {"Soldado", "Soldado", "Cabo", "Oficial"};
    // Ranks 0 and 1 share the first text, so rank 2 is the second and rank 3 the third.
    for (int32_t r = 0; r < 4; ++r) EXPECT_STREQ(GetTextoRango(r), esperados[r]) << r;
    // A rank outside 0 to 3 gives an empty text, not a null pointer.
    EXPECT_STREQ(GetTextoRango(4), "");
    EXPECT_STREQ(GetTextoRango(-1), "");
    // The table is local, so the global must stop pointing at it before the test returns.
    g_TablaCadenas = antes;
}
