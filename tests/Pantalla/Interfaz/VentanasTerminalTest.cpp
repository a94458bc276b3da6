// The items panel's window kinds: required pictures, button frames and palette rows, gauges,
// countdown, key-letter place and the windows hanging from the root while shown.
#include "Pantalla/Interfaz/VentanasTerminal.h"

#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorInterfaz.h"
#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "Pantalla/Interfaz/ControlTerminal.h"
#include "Pantalla/Interfaz/ControlesTerminal.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Ventanas/GestorVentanas.h"
#include "comun/FicherosTemporales.h"
#include "comun/LienzoPrueba.h"
#include "utils/DocumentoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Builds the panel's window kinds from short text records and checks them by result codes, fields
// and the pixels they change on a memory canvas. SetUp writes the demo picture library to a
// temporary folder and links manager, terminal and control. Nodo turns a record into a node whose
// document lives until TearDown, and a window's Init reads its placement and pictures from that
// node. The drawing cases fill the canvas with one value, draw and count what changed. Cases that
// redirect the global options or screen interface to local objects put the old pointers back.
EventoInput RatonVentanas(uint32_t tipo, int32_t x, int32_t y) {
    EventoInput e;
    e.tipo = tipo;
    e.a = x;
    e.b = y;
    return e;
}

// A control of a group that counts its clicks.
class ControlVentanasPrueba : public ControlTerminal {
public:
    // Lets the greyed button case tell a completed click from a mere press.
    void Pulsa() override { ++pulsaciones; }
    int pulsaciones = 0;
};

class VentanasTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser_.Init(), 0);
        anterior_ = g_ParserMsb;
        g_ParserMsb = &parser_;
        const std::vector<uint8_t> panel = GrlPanelDemo();
        // Records name this library only as PANEL.GRL, so it must be in the interface folder
        // before the first window is built.
        ASSERT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / "DATA/INTERFAZ/PANEL.GRL", panel.data(), panel.size()));
        // Gives one known letter place, ARRIBA at (3, 4), for the key-letter case.
        DocumentoMsb* d = parser_.ParseTexto("[ .POSLETRA [ .ARRIBA ( 3 4 ) ] ]", nullptr);
        ASSERT_NE(d, nullptr);
        terminal_.graficos = &graficos_;
        ASSERT_EQ(terminal_.LoadDocumento(nullptr, d), 0);
        control_.terminal = &terminal_;
    }
    void TearDown() override {
        // Same order as building, reversed: terminal, record documents, global pointer, and the
        // parser last because it frees the documents.
        terminal_.Libera();
        for (DocumentoMsb* d : nodos_) parser_.FreeDocumento(d);
        g_ParserMsb = anterior_;
        parser_.Free();
    }
    // The returned node belongs to its document, which nodos_ keeps, so it stays valid until
    // TearDown.
    const NodoMsb* Nodo(const std::string& claves) {
        DocumentoMsb* d = parser_.ParseTexto(("[ " + claves + " ]").c_str(), nullptr);
        EXPECT_NE(d, nullptr);
        // The failure is already recorded by the line above; the null only avoids using a missing
        // document.
        if (!d) return nullptr;
        nodos_.push_back(d);
        return d->GetRaiz();
    }
    // Going through the base class lets one helper build any kind that needs only a record;
    // buttons use their own Init because they also take an InfoBoton.
    int Init(VentanaTerminal& v, const std::string& claves) { return v.InitVentana(&control_, Nodo(claves)); }
    // Pixels of the canvas that the drawing changed inside the rectangle, and the lowest changed row.
    static int32_t Cambiados(vista_prueba::LienzoMemoria& l, const GERectangulo& r, int32_t* primeraFila = nullptr) {
        // The -1 remains when nothing changed, which is how an empty gauge shows in the tables.
        int32_t n = 0, fila = -1;
        for (int32_t y = r.y; y < r.y + r.alto; ++y)
            for (int32_t x = r.x; x < r.x + r.ancho; ++x)
                if (l.Pixel(x, y) != 0x1234) {
                    ++n;
                    // Rows are scanned by rising y, so the first hit is the changed row with the
                    // smallest y.
                    if (fila < 0) fila = y;
                }
        if (primeraFila) *primeraFila = fila;
        return n;
    }

    FicherosTemporales ficheros_;
    ParserMsb parser_;
    ParserMsb* anterior_ = nullptr;
    std::vector<DocumentoMsb*> nodos_;
    GestorLibreriasGraficas graficos_;
    Terminal terminal_;
    ControlVentanasPrueba control_;
};

} // namespace

TEST_F(VentanasTerminalTest, SinSusImagenesLaVentanaFalla) {
    // Includes the coordinates, so a row built on it can fail only over its pictures.
    const std::string lib = ".LIBRERIA \"PANEL.GRL\" .COORDS ( 0 0 ) ";
    const struct {
        const char* caso;
        int tipo; // 0 static, 1 bar, 2 three bars
        std::string claves;
        // The result of Init: 0 when every required picture was found, 1 when the library or a
        // picture is missing.
        int esperado;
    } casos[] = {
        {"static", 0, lib + ".BMP FONDO_OJO", 0},
        {"static without library", 0, ".COORDS ( 0 0 ) .BMP FONDO_OJO", 1},
        {"static with an unknown picture", 0, lib + ".BMP NADA", 1},
        {"static with a library that does not load", 0, ".LIBRERIA \"NADA.GRL\" .COORDS ( 0 0 ) .BMP FONDO_OJO", 1},
        {"bar", 1, lib + ".NOMBRECHAPA CHAPAVIDA .NOMBREBARRA BARRAVIDA", 0},
        {"bar without its bar", 1, lib + ".NOMBRECHAPA CHAPAVIDA", 1},
        {"bar without its plate", 1, lib + ".NOMBREBARRA BARRAVIDA", 1},
        {"three bars", 2,
         lib + ".NOMBRECHAPA CHAPABARRAS .NOMBREBARRAOXIGENO BARRAOXIGENO .NOMBREBARRAESFUERZO BARRAESFUERZO "
               ".NOMBREBARRARESISTENCIA BARRARESISTENCIA",
         0},
        {"three bars missing one", 2,
         lib + ".NOMBRECHAPA CHAPABARRAS .NOMBREBARRAOXIGENO BARRAOXIGENO .NOMBREBARRAESFUERZO BARRAESFUERZO", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // All three kinds are made fresh for each row, but only the one chosen below is
        // initialised.
        VentanaStatic s;
        VentanaBarra b;
        VentanaTriBarra t;
        // The casts give the branches one common pointer type, which the conditional operator
        // needs.
        VentanaTerminal* v = c.tipo == 0   ? static_cast<VentanaTerminal*>(&s)
                             : c.tipo == 1 ? static_cast<VentanaTerminal*>(&b)
                                           : static_cast<VentanaTerminal*>(&t);
        EXPECT_EQ(Init(*v, c.claves), c.esperado);
        // A failed Init must also leave the window marked as not ready.
        EXPECT_EQ(v->inicializada, c.esperado == 0);
    }
    // Without a SIZE the picture gives it: the static's image, the gauges' plate.
    VentanaStatic s;
    ASSERT_EQ(Init(s, lib + ".BMP FONDO_OJO"), 0);
    EXPECT_EQ(s.rect.ancho, 32);
    EXPECT_EQ(s.rect.alto, 32);
    VentanaTriBarra t;
    ASSERT_EQ(Init(t, lib + ".NOMBRECHAPA CHAPABARRAS .NOMBREBARRAOXIGENO BARRAOXIGENO .NOMBREBARRAESFUERZO "
                            "BARRAESFUERZO .NOMBREBARRARESISTENCIA BARRARESISTENCIA .OFFSET ( 2 3 )"),
              0);
    // The 12 x 40 comes from the plate CHAPABARRAS and not from one of the three bars.
    EXPECT_EQ(t.rect.ancho, 12);
    EXPECT_EQ(t.rect.alto, 40);
    EXPECT_EQ(t.offsetX, 2);
    EXPECT_EQ(t.offsetY, 3);
}

TEST_F(VentanasTerminalTest, CaraEnDosDimensionesNecesitaSuMuerto) {
    Opciones opciones;
    Opciones* antes = g_Opciones;
    g_Opciones = &opciones;
    for (bool tresD : {true, false}) {
        opciones.caras3D = tresD;
        for (bool muerto : {true, false}) {
            VentanaCara v;
            const int r = Init(v, muerto ? ".COORDS ( 0 0 ) .SIZE ( 40 40 ) .LIBRERIA \"PANEL.GRL\" .MUERTO CARAMUERTA"
                                         : ".COORDS ( 0 0 ) .SIZE ( 40 40 )");
            // Only the flat face without its dead picture fails; the 3D face needs no picture from
            // the record.
            EXPECT_EQ(r, tresD || muerto ? 0 : 1) << tresD << muerto;
        }
    }
    g_Opciones = antes;
}

TEST_F(VentanasTerminalTest, BotonEligeSuMarcoYFilaPorEstado) {
    // Loaded by hand because the pictures are looked up by name below, before any button has been
    // made.
    ASSERT_NE(graficos_.GetLibreria("DATA\\INTERFAZ\\PANEL.GRL"), nullptr);
    // The four names are the normal, pointer-over, pressed and disabled frames, in that order; the
    // second button has only the normal one.
    InfoBoton completo{"COMPLETO", {{"FONDO_CARAS", "FONDO_OJO", "FONDO_BARRA", "FONDO_CAMINO"}}, "PANEL.GRL", 0};
    InfoBoton solo{"SOLO", {{"CHAPABARRAS", "", "", ""}}, "PANEL.GRL", 0};
    // Kept as pointers so that the test can tell exactly which picture GetImagen chose.
    GEBitmap* normal = GraficoTerminal(&terminal_, "FONDO_CARAS");
    GEBitmap* encima = GraficoTerminal(&terminal_, "FONDO_OJO");
    GEBitmap* pulsado = GraficoTerminal(&terminal_, "FONDO_BARRA");
    GEBitmap* desactivado = GraficoTerminal(&terminal_, "FONDO_CAMINO");
    GEBitmap* soloNormal = GraficoTerminal(&terminal_, "CHAPABARRAS");
    ASSERT_TRUE(normal && encima && pulsado && desactivado && soloNormal);
    const struct {
        const char* caso;
        uint32_t flags;
        // A checked button looks the same as a pressed one, and grey wins over the pointer being
        // on it.
        bool marcado, gris;
        GEBitmap* conTodos;
        // The palette row expected when the single picture has to show the state by itself.
        int32_t filaSolo;
    } casos[] = {
        {"normal", 0, false, false, normal, VentanaBoton::FILA_NORMAL},
        {"pointer over", VentanaTerminal::RATON_ENCIMA, false, false, encima, VentanaBoton::FILA_ENCIMA},
        {"pressed", VentanaTerminal::PULSADA, false, false, pulsado, VentanaBoton::FILA_PULSADO},
        {"checked", 0, true, false, pulsado, VentanaBoton::FILA_PULSADO},
        {"greyed", VentanaTerminal::RATON_ENCIMA, false, true, desactivado, VentanaBoton::FILA_GRIS},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const InfoBoton* info : {&completo, &solo}) {
            VentanaBoton v;
            ASSERT_EQ(v.Init(&control_, Nodo(".COORDS ( 0 0 )"), info, false), 0);
            // Added after Init and with an or, so the flags read from the record stay set.
            v.flags |= c.flags;
            v.marcado = c.marcado;
            v.SetGris(c.gris);
            // Starts at a value that is no expected row, so GetImagen has to write it.
            int32_t fila = -1;
            GEBitmap* b = v.GetImagen(fila);
            if (info == &completo) {
                EXPECT_EQ(b, c.conTodos);
                // With a frame for each state the picture itself tells the state, so the palette
                // row stays the normal one. With one picture it is the other way round.
                EXPECT_EQ(fila, VentanaBoton::FILA_NORMAL);
            } else {
                EXPECT_EQ(b, soloNormal);
                EXPECT_EQ(fila, c.filaSolo);
            }
        }
    }
    // The normal frame's palette rows: 1.4 and 1.2 times brighter, and grey.
    GEPaleta* p = soloNormal->paleta;
    ASSERT_NE(p, nullptr);
    // Takes the top five bits of a 16-bit colour and scales them to 0 to 248. One step is 8, which
    // is the tolerance used below.
    auto Rojo = [p](int32_t fila) { return int32_t(p->GetFila(fila)[2] >> 11) << 3; };
    // 120 * 14 / 10 = 168 for pressed and 120 * 12 / 10 = 144 for pointer over.
    EXPECT_NEAR(Rojo(VentanaBoton::FILA_PULSADO), 120 * 14 / 10, 8);
    EXPECT_NEAR(Rojo(VentanaBoton::FILA_ENCIMA), 120 * 12 / 10, 8);
    EXPECT_NEAR(Rojo(VentanaBoton::FILA_NORMAL), 120, 8);
    // Without pictures the button has no size of its own, and a frame set beyond them shows nothing.
    VentanaBoton vacio;
    // A null InfoBoton is accepted: Init succeeds, the width is 0 and GetImagen returns null.
    ASSERT_EQ(vacio.Init(&control_, Nodo(".COORDS ( 0 0 )"), nullptr, false), 0);
    EXPECT_EQ(vacio.rect.ancho, 0);
    int32_t fila = 0;
    EXPECT_EQ(vacio.GetImagen(fila), nullptr);
}

// The demo's button pictures have their hot spot at their centre: a centred button draws its picture
// over its own rectangle, and its pixel test finds the picture where it is drawn; drawn at its
// origin, the picture's hot spot lands there and only its lower right quarter shows in the window.
TEST_F(VentanasTerminalTest, BotonCentradoDibujaSuImagenPorSuPuntoCentral) {
    const std::vector<uint8_t> botones = GrlBotonesDemo();
    // A second library, because this case needs pictures whose hot spot is not at their corner.
    ASSERT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / "DATA/INTERFAZ/BOTONES.GRL", botones.data(), botones.size()));
    ASSERT_NE(graficos_.GetLibreria("DATA\\INTERFAZ\\BOTONES.GRL"), nullptr);
    GEBitmap* ojo = GraficoTerminal(&terminal_, "BOJO");
    ASSERT_NE(ojo, nullptr);
    EXPECT_EQ(ojo->puntoX, ojo->ancho / 2);
    EXPECT_EQ(ojo->puntoY, ojo->alto / 2);
    InfoBoton info{"BOJO", {{"BOJO", "", "", ""}}, "BOTONES.GRL", 0};
    vista_prueba::LienzoMemoria lienzo(96, 96);
    ASSERT_EQ(lienzo.error, 0);
    const struct {
        const char* claves;
        // Uncentred, the hot spot (16, 16) lands on (20, 20), so the picture covers 4 to 35. The
        // window starts at 20 and clips the rest, leaving the 16 x 16 square from 20 to 35.
        GERectangulo dibujo;
    } casos[] = {
        {".COORDS ( 20 20 ) .PINTARCENTRADO 1", {20, 20, 32, 32}},
        {".COORDS ( 20 20 )", {20, 20, 16, 16}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.claves);
        VentanaBoton v;
        ASSERT_EQ(v.Init(&control_, Nodo(c.claves), &info, false), 0);
        ASSERT_EQ(v.rect.ancho, 32);
        // The canvas is shared by both rows, so the first drawing has to be wiped before the
        // second is counted.
        lienzo.Llena(0x1234);
        v.Draw(lienzo.area);
        const int32_t dentro = Cambiados(lienzo, c.dibujo);
        // Asks for more than half and not for all, which leaves room for transparent pixels in the
        // picture.
        EXPECT_GT(dentro, c.dibujo.ancho * c.dibujo.alto / 2);
        // Equal counts for the whole canvas and for the expected place mean that nothing was drawn
        // elsewhere.
        EXPECT_EQ(Cambiados(lienzo, {0, 0, 96, 96}), dentro) << "nothing drawn outside the picture's place";
    }
    // The pixel test of the centred button: its frame's corners are in, a point beside them out.
    VentanaBoton v;
    ASSERT_EQ(v.Init(&control_, Nodo(".COORDS ( 20 20 ) .PINTARCENTRADO 1"), &info, false), 0);
    EXPECT_TRUE(v.IsInside(20, 20));
    // 20 + 32 - 1 = 51 is the last column and row; 52 is the first one outside.
    EXPECT_TRUE(v.IsInside(51, 51));
    EXPECT_FALSE(v.IsInside(52, 51));
}

TEST_F(VentanasTerminalTest, BotonGrisIgnoraElRaton) {
    GestorVentanas gestor;
    InfoBoton info{"B", {{"FONDO_CARAS", "", "", ""}}, "PANEL.GRL", 0};
    VentanaBoton v;
    // The rectangular hit area keeps the picture's transparent pixels out of this case.
    ASSERT_EQ(v.Init(&control_, Nodo(".COORDS ( 10 10 ) .AREARECTANGULAR 1"), &info, false), 0);
    EXPECT_EQ(v.rect.ancho, 32);
    // A press takes the capture through the manager, so the window needs one even outside a tree.
    v.gestor = &gestor;
    // The grey round comes first and must leave nothing behind that would spoil the click of the
    // second.
    for (bool gris : {true, false}) {
        v.SetGris(gris);
        v.OnMouse(0, RatonVentanas(EVT_IZQ_ABAJO, 12, 12));
        EXPECT_EQ(bool(v.flags & VentanaTerminal::PULSADA), !gris);
        v.OnMouse(0, RatonVentanas(EVT_IZQ_ARRIBA, 12, 12));
    }
    // One click in total for two identical gestures: only the round without grey counted.
    EXPECT_EQ(control_.pulsaciones, 1);
    v.gestor = nullptr;
}

TEST_F(VentanasTerminalTest, LetraDeTeclaDesdePosLetra) {
    InfoBoton info{"B", {{"FONDO_CARAS", "", "", ""}}, "PANEL.GRL", 0};
    for (auto [tle, dx, dy] : {std::tuple{"ARRIBA", 3, 4}, std::tuple{"NADA", 0, 0}}) {
        VentanaBoton v;
        // .TLE names an entry of .POSLETRA from SetUp's document; a name that is not there leaves
        // the letter's shift at 0, 0 and isn't an error.
        ASSERT_EQ(v.Init(&control_, Nodo(std::string(".COORDS ( 0 0 ) .TLE ") + tle), &info, false), 0);
        EXPECT_EQ(v.letraDx, dx) << tle;
        EXPECT_EQ(v.letraDy, dy) << tle;
    }
}

TEST_F(VentanasTerminalTest, BarraDibujaSusFilasDeAbajo) {
    vista_prueba::LienzoMemoria lienzo(64, 64);
    ASSERT_EQ(lienzo.error, 0);
    VentanaBarra v;
    ASSERT_EQ(Init(v, ".LIBRERIA \"PANEL.GRL\" .COORDS ( 10 10 ) .NOMBRECHAPA CHAPAVIDA .NOMBREBARRA BARRAVIDA"), 0);
    // The bar's full extent: 8 columns and the 40 rows from y = 10 to 49.
    const GERectangulo r{10, 10, 8, 40};
    const struct {
        // Rows shown are 40 * percentage / 100 without the fraction, counted from the bottom. 50
        // gives 20 rows starting at 10 + 40 - 20 = 30; 3 gives 1 row, the one at y = 49; 1 gives
        // none.
        int32_t porcentaje, pixeles, primeraFila;
    } casos[] = {{0, 0, -1}, {100, 8 * 40, 10}, {50, 8 * 20, 30}, {1, 0, -1}, {3, 8, 49}};
    for (const auto& c : casos) {
        lienzo.Llena(0x1234);
        // Set directly on the window, so no state record is needed to move the gauge.
        v.porcentaje = c.porcentaje;
        v.Draw(lienzo.area);
        int32_t fila = 0;
        EXPECT_EQ(Cambiados(lienzo, r, &fila), c.pixeles) << c.porcentaje;
        EXPECT_EQ(fila, c.primeraFila) << c.porcentaje;
    }
    // Nothing while the terminal is hidden.
    lienzo.Llena(0x1234);
    // The gauge is full at the same time, so only the hidden terminal can explain a blank canvas.
    terminal_.oculto = 1;
    v.porcentaje = 100;
    v.Draw(lienzo.area);
    EXPECT_EQ(Cambiados(lienzo, r), 0);
    terminal_.oculto = 0;
}

TEST_F(VentanasTerminalTest, TriBarraOrdenDeDibujo) {
    VentanaTriBarra v;
    ASSERT_EQ(Init(v, ".LIBRERIA \"PANEL.GRL\" .COORDS ( 0 0 ) .NOMBRECHAPA CHAPABARRAS .NOMBREBARRAOXIGENO "
                      "BARRAOXIGENO .NOMBREBARRAESFUERZO BARRAESFUERZO .NOMBREBARRARESISTENCIA BARRARESISTENCIA"),
              0);
    const struct {
        // Entry i is the place of bar i, with 0 oxygen, 1 effort and 2 resistance. {2, 0, 1} puts
        // bar 1 first, bar 2 next and bar 0 last, so the order is 1, 2, 0.
        int32_t posiciones[3];
        // A bar marked 0 is left out of the order and the rest close up: {2, 0, 1} without bar 1
        // gives 2, 0.
        uint8_t mostradas[3];
        std::vector<int32_t> orden;
    } casos[] = {
        {{0, 1, 2}, {1, 1, 1}, {0, 1, 2}},
        {{2, 0, 1}, {1, 1, 1}, {1, 2, 0}},
        {{2, 0, 1}, {1, 0, 1}, {2, 0}},
        {{0, 1, 2}, {0, 0, 0}, {}},
        // Two bars at one position: oxygen, effort, resistance in that order.
        {{1, 1, 0}, {1, 1, 1}, {2, 0, 1}},
    };
    for (const auto& c : casos) {
        std::copy(std::begin(c.posiciones), std::end(c.posiciones), v.posiciones);
        std::copy(std::begin(c.mostradas), std::end(c.mostradas), v.mostradas);
        // Left without initial values on purpose: GetOrdenDibujo returns how many entries it
        // filled, and only those are read.
        int32_t orden[3];
        const int32_t n = v.GetOrdenDibujo(orden);
        EXPECT_EQ(std::vector<int32_t>(orden, orden + n), c.orden);
    }
    // With no bar shown only the console glass draws.
    std::fill(std::begin(v.mostradas), std::end(v.mostradas), uint8_t(0));
    vista_prueba::LienzoMemoria lienzo(64, 64);
    for (uint8_t cristal : {0, 1}) {
        lienzo.Llena(0x1234);
        v.cristal = cristal;
        v.Draw(lienzo.area);
        // The plate isn't drawn by itself either: with the glass off and no bars, the canvas stays
        // untouched.
        EXPECT_EQ(Cambiados(lienzo, {0, 0, 12, 40}) > 0, cristal == 1);
    }
}

TEST_F(VentanasTerminalTest, ContadorRecibeSuTexto) {
    ControlContador c;
    c.terminal = &terminal_;
    // The control makes the window kind that fits it and keeps it, as a loaded panel would.
    c.ventana = c.CreaVentana();
    ASSERT_EQ(c.ventana->InitVentana(&c, Nodo(".COORDS ( 0 0 ) .SIZE ( 60 20 )")), 0);
    // The same id as the state record below, so the record is one meant for this control.
    c.idElemento = 164;
    ElementoPanel e;
    e.idElemento = 164;
    e.minutos = 3;
    e.segundos = 7;
    e.decimas = 5;
    // The third value is the shift that comes back with the text: 18 once the minutes are left
    // out, 0 with all three parts.
    for (auto [tres, texto, dx] : {std::tuple{1, "03:07:5", 0}, std::tuple{0, "07:5", 18}}) {
        e.tresPartes = uint8_t(tres);
        // The values reach the window through its control; the window itself is never written to
        // here.
        c.AplicaEstado(e);
        char b[32];
        // Starts at neither expected shift, so GetTexto must set it.
        int32_t d = -1;
        // The cast holds because CreaVentana of a counter control made this window.
        static_cast<VentanaContador*>(c.ventana.get())->GetTexto(b, sizeof b, d);
        EXPECT_STREQ(b, texto);
        EXPECT_EQ(d, dx);
    }
}

TEST_F(VentanasTerminalTest, LasVentanasMostradasCuelganDeLaRaiz) {
    // A root and terminal of its own, so that the windows have something to hang from. The root is
    // declared first and so outlives the terminal.
    V_Ventana raiz;
    GERectangulo pantalla{0, 0, 640, 480};
    raiz.Init(0, "RAIZ", &pantalla);
    Terminal t;
    // Set before loading, so the root is known by the time the loaded controls hang their windows.
    t.raizVentanas = &raiz;
    t.graficos = &graficos_;
    DocumentoMsb* d = parser_.ParseTexto(R"([
  .DUENOS ( (
    ( "STATIC" [ .ELEM "FONDO_OJO" .EMPIEZADISPONIBLE 1 .LIBRERIA "PANEL.GRL" .BMP "FONDO_OJO" .COORDS ( "-SIZEX" "-SIZEY" ) ] )
    ( "STATIC" [ .ELEM "FONDO_CARAS" .EMPIEZADISPONIBLE 0 .LIBRERIA "PANEL.GRL" .BMP "FONDO_CARAS" .COORDS ( 0 0 ) ] )
  ) )
])",
                                         nullptr);
    ASSERT_NE(d, nullptr);
    t.SetOrigen(640, 480);
    ASSERT_EQ(t.LoadDocumento(nullptr, d), 0);
    // The document only describes the elements; this call makes each one's control, for owner 0,
    // which FindControl finds below.
    for (const char* n : {"FONDO_OJO", "FONDO_CARAS"}) ASSERT_EQ(t.CreaElementoCodigo(0, 0, GetIdElemento(n)), 0);
    t.FinCarga();
    ControlTerminal* esquina = t.FindControl(0, GetIdElemento("FONDO_OJO"));
    ControlTerminal* apagado = t.FindControl(0, GetIdElemento("FONDO_CARAS"));
    ASSERT_TRUE(esquina && apagado);
    // .EMPIEZADISPONIBLE decides it: the window of the element that starts available has the root
    // as parent, the other has none.
    EXPECT_EQ(esquina->ventana->padre, &raiz);
    EXPECT_EQ(apagado->ventana->padre, nullptr);
    // In the bottom right corner at every screen size.
    for (auto [ancho, alto] : {std::pair{640, 480}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
        // Called again for each screen with no undo in between, so SetOrigen itself has to take
        // off the previous shift.
        t.SetOrigen(ancho, alto);
        EXPECT_EQ(esquina->ventana->rect.x + esquina->ventana->rect.ancho, ancho);
        EXPECT_EQ(esquina->ventana->rect.y + esquina->ventana->rect.alto, alto);
    }
    // Available: hung; the page switched off: taken down; released with the terminal either way.
    apagado->SetDisponible(true);
    t.ActualizaPagina(0, nullptr, 0);
    // Checked after the page has been updated and not right after SetDisponible.
    EXPECT_EQ(apagado->ventana->padre, &raiz);
    EXPECT_EQ(raiz.hijas.GetNumElementos(), 2);
    t.SetPaginaActiva(0, false);
    // Switching the page off takes down both windows, but their controls keep their availability.
    EXPECT_EQ(raiz.hijas.GetNumElementos(), 0);
    t.SetPaginaActiva(0, true);
    // Both come back without calling SetDisponible again.
    EXPECT_EQ(raiz.hijas.GetNumElementos(), 2);
    // The root lives on after this, so releasing the terminal must leave it no pointer to a
    // destroyed window.
    t.Libera();
    EXPECT_EQ(raiz.hijas.GetNumElementos(), 0);
}

TEST_F(VentanasTerminalTest, TextoDeClaveSegunElTipoDeVentana) {
    // 66 names "MOLOTOV", 47 "LANZALLAMAS"; 5000 names nothing.
    control_.idElemento = 66;
    // None of these windows is initialised: their key text needs only the owner and, for some
    // kinds, the last record's id.
    VentanaContador contador;
    contador.dueno = &control_;
    VentanaBarra barra;
    barra.dueno = &control_;
    VentanaBoton boton;
    boton.dueno = &control_;
    VentanaCara cara;
    cara.dueno = &control_;
    VentanaStatic estatico;
    estatico.dueno = &control_;
    char b[32];
    EXPECT_STREQ(contador.GetClave(b, sizeof b), "MOLOTOV");
    EXPECT_STREQ(estatico.GetClave(b, sizeof b), "MOLOTOV");
    // A face has no key text, even though its owner has a named element.
    EXPECT_STREQ(cara.GetClave(b, sizeof b), "");
    // Gauges and buttons name the element of their last record; a button without one its own.
    barra.idUltimo = 47;
    // The gauge's own last record wins over the 66 of its control.
    EXPECT_STREQ(barra.GetClave(b, sizeof b), "LANZALLAMAS");
    // Here idUltimo has not been set yet, so the button falls back on its control's element.
    EXPECT_STREQ(boton.GetClave(b, sizeof b), "MOLOTOV");
    boton.idUltimo = 47;
    EXPECT_STREQ(boton.GetClave(b, sizeof b), "LANZALLAMAS");
    barra.idUltimo = 5000;
    // An id without a name gives an empty text; it doesn't fall back on the control's 66.
    EXPECT_STREQ(barra.GetClave(b, sizeof b), "");
    // The text is cut to the buffer.
    char corto[4];
    // Four bytes leave room for three letters and the closing zero.
    EXPECT_STREQ(contador.GetClave(corto, sizeof corto), "MOL");
    // With no buffer there is nothing to write to, and the null pointer comes back as it went in.
    EXPECT_EQ(contador.GetClave(nullptr, 0), nullptr);
    control_.idElemento = 0;
}

TEST_F(VentanasTerminalTest, CaraTresDDibujaLaCabezaDelPersonaje) {
    Opciones opciones;
    opciones.caras3D = true;
    opciones.frameadoAdaptativo = false;
    Opciones* antes = g_Opciones;
    g_Opciones = &opciones;
    DescripcionFigura d;
    // The smallest figure that will do: one bone named as the head and one four-frame animation
    // for it to play.
    d.huesos = {"Cabeza"};
    d.animaciones = {{"QUIETO", 4}};
    const std::vector<uint8_t> abi = EscribeModelo(ModeloFigura(d));
    ASSERT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / "DATA/ANIMS/ABI/QUIETA.ABI", abi.data(), abi.size()));
    // Ties the name CARACOMANDO to the model just written; the sequence library reads this file in
    // Load.
    ASSERT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / "DATA/ANIMS/SECUENCIAS3D.MSB",
                                    std::string("[ .SECUENCIAS ( [ .ID \"CARACOMANDO\" .ABI \"QUIETA\" ] ) ]")));
    SupraInterfaz supra;
    SupraInterfaz* anterior = g_SupraInterfaz;
    // Redirected to a local object, as g_Opciones was above, so both have to be put back at the
    // end.
    g_SupraInterfaz = &supra;
    supra.secuencias3d = std::make_unique<LibreriaSecuencias3d>();
    // The sequences must be loaded before InitTablaSecuenciasCara is handed the library.
    ASSERT_EQ(supra.secuencias3d->Load(true), 0);
    InitTablaSecuenciasCara(supra.secuencias3d.get());
    // The commando's resting face is its head's QUIETO.
    ASSERT_GE(GetSecuenciaCara(1, 1), 0);
    terminal_.visible = 1;
    VentanaCara v;
    ASSERT_EQ(Init(v, ".COORDS ( 20 20 ) .SIZE ( 40 40 )"), 0);
    // The same 1 is the first argument of GetSecuenciaCara above, so the face looks for the
    // sequence known to exist.
    v.tipoPersonaje = 1;
    vista_prueba::LienzoMemoria lienzo(100, 100);
    ASSERT_EQ(lienzo.error, 0);
    // The face asks for its sequence as the screen ticks, then a draw shows it.
    v.Update();
    // Update has already asked for the sequence; the image checked below is read after this draw.
    v.Draw(lienzo.area);
    ASSERT_NE(v.animacion.GetActual(), nullptr);
    EXPECT_EQ(v.animacion.GetActual()->id, GetClaveSecuenciaCara(1, 1));
    EXPECT_FLOAT_EQ(v.animacion.GetVelocidad(), VentanaCara::kVelocidadCara);
    ASSERT_NE(v.animacion.GetImagen(), nullptr);
    EXPECT_GT(Cambiados(lienzo, {0, 0, 100, 100}), 0);
    // Drawing again leaves the face on its frame; the next tick moves it on.
    const uint32_t frame = v.animacion.GetActual()->frame;
    // Drawing must not move time on, or a face would run faster on a screen that is redrawn more
    // often.
    v.Draw(lienzo.area);
    EXPECT_EQ(v.animacion.GetActual()->frame, frame);
    v.Update();
    EXPECT_NE(v.animacion.GetActual()->frame, frame);
    // Done while the sequence library and the options are still in place, before the globals go
    // back to their old values.
    v.Free();
    g_SupraInterfaz = anterior;
    g_Opciones = antes;
}
