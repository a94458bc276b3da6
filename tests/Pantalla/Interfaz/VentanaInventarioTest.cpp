// The inventory window: its controls' geometry and clicks, the portraits' faces, where a dragged
// item lands, the lock while an order is pending, the partner leaving, the network split's magazine
// and a missing library.
#include "comun/FicherosTemporales.h"
#include "comun/LienzoPrueba.h"
#include "comun/MundoPrueba.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/GrlInventario.h"
#include "ConstructorDatos/Ordenes.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Interfaz/ControlesInventario.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/ClaveCuatro.h"
#include "comun/ServiciosPantallaPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the inventory exchange window without a running game: orders and sounds go to two
// recording lists instead of the panels and the sound system. The fixture builds a small world
// with an owner and a partner, each with contents and a grid, and tests call the window's handlers
// directly or through its controls, then read the recorded orders and the window's state. An order
// given locks the window until OrdenTerminada, so tests that go on after one must call it. Later
// tests load real library files from a temporary folder and compare pixels.
struct OrdenInventarioDada {
    Bicho* panelDe;
    Orden orden;
};
// The window's hooks are plain function pointers with no user data, so what they record has to
// live outside the fixture. SetUp empties both lists, otherwise one test's orders would count in
// the next.
std::vector<OrdenInventarioDada> g_OrdenesInventario;
std::vector<int32_t> g_SonidosInventario;

// Keeps a copy of the order with the character whose panel it was given through. Returning true
// tells the window that the order was taken, and the tests then find it locked.
bool RecogeOrdenInventario(Bicho* panelDe, const Orden& o) {
    g_OrdenesInventario.push_back({panelDe, o});
    return true;
}
void RecogeSonidoInventario(int32_t clave) { g_SonidosInventario.push_back(clave); }

// A character with contents and a backpack grid.
struct PortadorInventario {
    // Both parts are allocated here because the entity holds them by raw pointer. Life starts full
    // at 100 of 100, so a test that needs a wounded character lowers it itself.
    PortadorInventario(const char* nombre, int32_t ancho, int32_t alto) : bicho(nombre) {
        bicho.contenido = new ContenidoBicho;
        bicho.contenido->Init(&bicho);
        bicho.cuadricula = new CuadriculaMochila;
        bicho.cuadricula->Init(&bicho, ancho, alto, 0);
        bicho.bando = bicho.bandoOriginal = BANDO_ALIADO;
        bicho.vida = 100, bicho.vidaMaxima = 100;
    }
    // The body runs before the bicho member is destroyed. Clearing the pointers after the deletes
    // keeps that later destructor from meeting freed memory.
    ~PortadorInventario() {
        delete bicho.cuadricula;
        bicho.cuadricula = nullptr;
        delete bicho.contenido;
        bicho.contenido = nullptr;
    }
    Bicho bicho;
};

// Saves the globals the window reads, puts test objects in their place and restores them
// afterwards. The window is built without its picture library, so its controls have no size unless
// a test gives them one.
class PruebaVentanaInventario : public ::testing::Test {
protected:
    void SetUp() override {
        anteriorMundo = g_Mundo;
        g_Mundo = &mundo;
        anteriorSupra = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        // A copy of the whole game state. Tests may switch on the network flag freely, since
        // TearDown writes this copy back.
        partida = GetEstadoPartida();
        g_OrdenesInventario.clear();
        g_SonidosInventario.clear();
        InventarioIntercambio::s_Orden = RecogeOrdenInventario;
        InventarioIntercambio::s_Sonido = RecogeSonidoInventario;
        ASSERT_EQ(arbol.Init(), 0);
        ASSERT_EQ(raiz.Init(0, "RAIZ", nullptr), 0);
        raiz.rect = {0, 0, 640, 480};
        arbol.SetRaiz(&raiz);
        // The window comes last, once the world, the hooks and the window tree with its root are
        // in place.
        ASSERT_EQ(v.Init(&graficos, &arbol), 0);
    }
    // The window is released first, while the hooks, the world and the tree it uses are still
    // there. The globals are put back at the end.
    void TearDown() override {
        v.Libera();
        arbol.SetRaiz(nullptr);
        InventarioIntercambio::s_Orden = nullptr;
        InventarioIntercambio::s_Sonido = nullptr;
        GetEstadoPartida() = partida;
        VaciaBichos(mundo);
        // dims is declared after objetos and so is destroyed before it, and datosTipo may point at
        // a test's local that has already gone. Both pointers are cleared so that no item is
        // destroyed while pointing at dead data.
        for (auto& o : objetos) o->dimCuad = nullptr, o->datosTipo = nullptr;
        g_SupraInterfaz = anteriorSupra;
        g_Mundo = anteriorMundo;
    }
    // An item of w by h cells placed in the holder's grid at (x, y).
    Bicho* Item(PortadorInventario& p, int32_t w, int32_t h, int32_t x, int32_t y, uint32_t tipo = 0) {
        // The running count gives each item a name of its own: OBJ0, OBJ1 and so on.
        objetos.push_back(std::make_unique<Bicho>(("OBJ" + std::to_string(objetos.size())).c_str()));
        // One DimCuad is added for each item, so straight after a call dims.back() belongs to the
        // item just made. The icon tests rely on this to set its icono.
        dims.push_back(std::make_unique<DimCuad>());
        dims.back()->dimX = w, dims.back()->dimY = h;
        Bicho* o = objetos.back().get();
        o->dimCuad = dims.back().get();
        o->tipo = tipo;
        // The item has to be in both the contents and the grid. These are EXPECT and not ASSERT
        // because ASSERT returns without a value and cannot be used in a function that returns
        // one.
        EXPECT_EQ(p.bicho.contenido->Add(o), 0);
        EXPECT_EQ(p.bicho.cuadricula->AddItem(o, x, y, false), 0);
        return o;
    }
    static EventoInput Evento(int32_t tipo, int32_t x, int32_t y, uint32_t modificadores = 0) {
        EventoInput e;
        // For mouse events a and b are the pointer's x and y; the keyboard tests pass the key code
        // in a instead.
        e.tipo = tipo, e.a = x, e.b = y, e.modificadores = modificadores;
        return e;
    }
    // The screen pixel of a cell of the owner's grid.
    static void PixelDueno(int32_t columna, int32_t fila, int32_t& x, int32_t& y) {
        // Gives the cell's top left corner: column 2 lies two cell sides right of the grid's
        // margin.
        x = InventarioIntercambio::kXRejillaDueno + kMargenXRejilla + columna * kLadoCeldaInventario;
        y = InventarioIntercambio::kYRejillas + kMargenYRejilla + fila * kLadoCeldaInventario;
    }
    // Left click in the middle of a cell of the owner's grid.
    void ClickDueno(int32_t columna, int32_t fila, uint32_t modificadores = 0) {
        int32_t x = 0, y = 0;
        PixelDueno(columna, fila, x, y);
        // Calls the handler directly, past the mouse routing, so the cell is passed beside the
        // pixel. With nothing in the hand the click picks up what the cell holds. During a drag
        // the landing place comes from the last OnRatonArrastre and not from this cell, so tests
        // move the pointer before they drop.
        v.OnClickCelda(v.rejillaDueno, Evento(EVT_IZQ_ABAJO, x + 25, y + 25, modificadores), columna, fila);
    }
    int32_t NumOrdenes(const char* nombre) const {
        int32_t n = 0;
        // Counts over all the orders since SetUp, so a test that gives the same order twice must
        // expect 2 the second time.
        for (const auto& o : g_OrdenesInventario) n += o.orden.tipo == GetTipoOrdenDeNombre(nombre);
        return n;
    }

    // Members are destroyed from the last to the first, so v goes before the tree and the graphics
    // manager it was initialised with.
    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    SupraInterfaz supra;
    SupraInterfaz* anteriorSupra = nullptr;
    EstadoPartida partida;
    GestorVentanas arbol;
    V_Ventana raiz;
    GestorLibreriasGraficas graficos;
    InventarioIntercambio v;
    // The sizes matter to the tests: the owner has six columns by four rows and the partner four
    // by four.
    PortadorInventario dueno{"DUENOINV", 6, 4};
    PortadorInventario pareja{"PAREJAINV", 4, 4};
    std::vector<std::unique_ptr<Bicho>> objetos;
    std::vector<std::unique_ptr<DimCuad>> dims;
};

} // namespace

TEST_F(PruebaVentanaInventario, LaRejillaDaLaCeldaHaciaCeroYSusPixeles) {
    RejillaInventario r;
    ASSERT_EQ(r.Init(300, dueno.bicho.cuadricula, &v, 2, 145), 0);
    int32_t c = -1, f = -1;
    // Ten pixels left of the first cell still reads column 0: the division rounds toward zero.
    r.PixelACelda(2 + 15 - 10, 145 + 18 + 10, c, f);
    // The offset from the first cell is -10, and -10 / 50 is 0 in C++; rounding down would give
    // -1.
    EXPECT_EQ(c, 0);
    EXPECT_EQ(f, 0);
    // Offsets 50 and 49 are the first pixel of column 1 and the last pixel of row 0.
    r.PixelACelda(2 + 15 + 50, 145 + 18 + 49, c, f);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(f, 0);
    int32_t x = 0, y = 0;
    // The inverse conversion gives the cell's top left corner, not its middle.
    r.CeldaAPixel(2, 3, x, y);
    EXPECT_EQ(x, 2 + 15 + 100);
    EXPECT_EQ(y, 145 + 18 + 150);
    // The area leaves out the margins: it starts at 2 + 15 and 145 + 18, and its size comes from
    // the owner's 6 by 4 grid.
    const GERectangulo a = r.GetAreaCeldas();
    EXPECT_EQ(a.x, 17);
    EXPECT_EQ(a.y, 163);
    EXPECT_EQ(a.ancho, 6 * 50);
    EXPECT_EQ(a.alto, 4 * 50);
    // Without its background the control has no size.
    EXPECT_EQ(r.rect.ancho, 0);
    // A control without a grid to show is refused.
    EXPECT_EQ(r.Init(300, nullptr, &v, 0, 0), 1);
}

TEST_F(PruebaVentanaInventario, ElBotonSoloMandaAlSoltarseDentro) {
    BotonInventario* examinar = v.botones[InventarioIntercambio::BOTON_EXAMINAR - 1];
    ASSERT_NE(examinar, nullptr);
    raiz.AddHija(examinar);
    // The button has no picture here and so no size, and gets a rectangle by hand. It covers x 98
    // to 137 and y 100 to 139: 110, 110 is inside and 300, 300 outside.
    examinar->rect = {98, 100, 40, 40};
    examinar->OnMouse(0, Evento(EVT_IZQ_ABAJO, 110, 110));
    EXPECT_EQ(examinar->pulsado, 1);
    // The press captures the mouse, so a release beyond the button still belongs to it. That
    // release clears the pressed state and the capture but sets no mode.
    EXPECT_EQ(arbol.capturada, examinar);
    examinar->OnMouse(0, Evento(EVT_IZQ_ARRIBA, 300, 300));
    EXPECT_EQ(examinar->pulsado, 0);
    EXPECT_EQ(arbol.capturada, nullptr);
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_NADA);
    examinar->OnMouse(0, Evento(EVT_IZQ_ABAJO, 110, 110));
    examinar->OnMouse(0, Evento(EVT_IZQ_ARRIBA, 110, 110));
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_EXAMINAR);
    EXPECT_EQ(v.GetCursor(), 37);
    // A release without a press gives nothing either.
    examinar->OnMouse(0, Evento(EVT_IZQ_ARRIBA, 110, 110));
    // Had the stray release counted as a click, it would have switched the mode off again, because
    // a button pressed while its mode is on clears it.
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_EXAMINAR);
    // The root lets go of the button before TearDown releases the window.
    raiz.RemoveHija(examinar);
}

TEST_F(PruebaVentanaInventario, CadaBotonPoneSuModoYElMismoOtraVezLoApaga) {
    v.SetDueno(&dueno.bicho, true, true);
    const struct {
        int32_t boton, modo, cursor;
    } casos[] = {{InventarioIntercambio::BOTON_EXAMINAR, InventarioIntercambio::MODO_EXAMINAR, 37},
                 {InventarioIntercambio::BOTON_INTERCAMBIAR, InventarioIntercambio::MODO_INTERCAMBIO, 41},
                 {InventarioIntercambio::BOTON_USAR, InventarioIntercambio::MODO_USAR, 43}};
    for (const auto& c : casos) {
        v.OnBoton(c.boton);
        EXPECT_EQ(v.modo, c.modo) << c.boton;
        EXPECT_EQ(v.GetCursor(), c.cursor) << c.boton;
        // Button ids start at 1 and the array at 0, hence the subtraction.
        EXPECT_EQ(v.botonActivo, v.botones[c.boton - 1]);
        // The second click on the same button clears the mode, the cursor and the active button
        // together.
        v.OnBoton(c.boton);
        EXPECT_EQ(v.modo, InventarioIntercambio::MODO_NADA) << c.boton;
        EXPECT_EQ(v.GetCursor(), 0);
        EXPECT_EQ(v.botonActivo, nullptr);
    }
    // One sound for each of the six clicks, on and off alike. SetDueno adds none here, as there
    // are no panels to fill the portrait row.
    EXPECT_EQ(g_SonidosInventario.size(), 6u);
}

TEST_F(PruebaVentanaInventario, LosBotonesDicenSusTextosDeAyuda) {
    for (int32_t id = 1; id <= 4; ++id) EXPECT_NE(v.botones[id - 1]->GetTooltip(0, 0), nullptr) << id;
    BotonInventario b;
    // X, Y and Z name no loaded picture, and Init still succeeds: lacking images is no error for a
    // button.
    ASSERT_EQ(b.Init(310, "X", "Y", "Z", &v, 5, "OTRO", 0, 0), 0);
    EXPECT_EQ(b.GetTooltip(0, 0), nullptr);
    // Without images the button has no size and draws nothing.
    EXPECT_EQ(b.rect.ancho, 0);
    EXPECT_EQ(b.GetImagenActual(), nullptr);
}

// The value is a set of bits: 4 gives CDOCMAP and 3 gives the other two, so 7 gives all three in
// that order. 8 lies outside the three low bits and gives no part.
TEST_F(PruebaVentanaInventario, UnDocumentoSeDibujaPorSusPartesEnOrden) {
    const struct {
        uint8_t dato;
        std::vector<std::string> partes;
    } casos[] = {
        {7, {"CDOCMAP", "CDOCREF", "CCODEBOOK"}}, {4, {"CDOCMAP"}}, {3, {"CDOCREF", "CCODEBOOK"}}, {0, {}}, {8, {}}};
    for (const auto& c : casos) {
        const char* partes[3] = {};
        const int32_t n = GetPartesDocumento(c.dato, partes);
        // This must be an ASSERT: the loop below indexes the expected list by n, and a larger n
        // would run past its end.
        ASSERT_EQ(n, int32_t(c.partes.size())) << int(c.dato);
        for (int32_t i = 0; i < n; ++i) EXPECT_EQ(partes[i], c.partes[size_t(i)]) << int(c.dato);
    }
}

TEST_F(PruebaVentanaInventario, UnaEsquinaA24PixelesQuedaEnSuCeldaYA25PasaALaSiguiente) {
    v.SetDueno(&dueno.bicho, true, true);
    Bicho* o = Item(dueno, 1, 1, 0, 0);
    // With no mode set, a click on an item starts the drag. The owner's grid captures the mouse
    // until the drop.
    ClickDueno(0, 0);
    ASSERT_EQ(v.modo, InventarioIntercambio::MODO_ARRASTRE);
    ASSERT_EQ(v.arrastrado, o);
    EXPECT_EQ(arbol.capturada, v.rejillaDueno);
    EXPECT_EQ(g_SonidosInventario.back(), ClaveCuatro("ENGN"));
    int32_t x0 = 0, y0 = 0;
    PixelDueno(2, 1, x0, y0);
    // The image's corner snaps to the nearest cell, as if half a side were added before dividing
    // by 50. From column 2, at offset 100: 100 + 24 + 25 = 149 stays in column 2 and 100 + 25 + 25
    // = 150 goes to 3. On the other side 100 - 25 + 25 = 100 is still column 2, while 100 - 26 +
    // 25 = 99 falls to column 1.
    const struct {
        int32_t dx, dy, columna, fila;
    } casos[] = {{0, 0, 2, 1}, {24, 24, 2, 1}, {25, 0, 3, 1}, {0, 25, 2, 2}, {-25, -25, 2, 1}, {-26, 0, 1, 1}};
    for (const auto& c : casos) {
        // The pointer holds the image by its middle.
        v.OnRatonArrastre(x0 + c.dx + 25, y0 + c.dy + 25);
        const InventarioIntercambio::EvaluacionDestino ev = v.EvaluaDestino();
        EXPECT_EQ(ev.rejilla, v.rejillaDueno) << c.dx << "," << c.dy;
        EXPECT_EQ(ev.columna, c.columna) << c.dx << "," << c.dy;
        EXPECT_EQ(ev.fila, c.fila) << c.dx << "," << c.dy;
        EXPECT_EQ(ev.destino, InventarioIntercambio::DESTINO_COLOCA);
        EXPECT_FALSE(ev.rechazado);
    }
    // The drop at 24 pixels moves the item to that cell through the owner's panel.
    v.OnRatonArrastre(x0 + 24 + 25, y0 + 25);
    // A second click drops the item.
    ClickDueno(2, 1);
    ASSERT_EQ(NumOrdenes("V_COLOCA_OBJETO"), 1);
    const OrdenInventarioDada& d = g_OrdenesInventario.back();
    EXPECT_EQ(d.panelDe, &dueno.bicho);
    // The order's fields are read by offset, in steps of four: the holder at 0, the item at 4,
    // then the column at 8 and the row at 12.
    EXPECT_EQ(d.orden.GetRef<Bicho>(0), &dueno.bicho);
    EXPECT_EQ(d.orden.GetRef<Bicho>(4), o);
    EXPECT_EQ(d.orden.GetPalabra(8), 2);
    EXPECT_EQ(d.orden.GetPalabra(12), 1);
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_NADA);
    // The window now waits. The item is marked as pending in its grid, and the lock stays until
    // the character reports the order done.
    EXPECT_EQ(v.bloqueado, 1);
    EXPECT_EQ(v.rejillaDueno->pendiente, o);
    EXPECT_EQ(arbol.capturada, nullptr);
}

TEST_F(PruebaVentanaInventario, ElDestinoSegunLoQueCubreLaHuella) {
    v.SetDueno(&dueno.bicho, true, true);
    Bicho* o = Item(dueno, 1, 1, 0, 0);
    Bicho* otro = Item(dueno, 1, 1, 3, 0);
    Item(dueno, 1, 1, 4, 1);
    Bicho* largo = Item(dueno, 2, 1, 0, 3);
    (void)largo;
    ClickDueno(0, 0);
    ASSERT_EQ(v.arrastrado, o);
    // Moves the drag so that the item's corner lies exactly on the given cell, then asks where a
    // drop would land. Nothing is dropped, so one drag serves several checks.
    const auto destino = [&](int32_t columna, int32_t fila) {
        int32_t x = 0, y = 0;
        PixelDueno(columna, fila, x, y);
        v.OnRatonArrastre(x + 25, y + 25);
        return v.EvaluaDestino();
    };
    // Over exactly one other item: a placement that swaps them (single player).
    InventarioIntercambio::EvaluacionDestino ev = destino(3, 0);
    EXPECT_EQ(ev.destino, InventarioIntercambio::DESTINO_COLOCA);
    EXPECT_EQ(ev.otro, otro);
    // In a network game an item over another is refused, but back in its own grid it counts as
    // placed.
    GetEstadoPartida().red = true;
    ev = destino(3, 0);
    EXPECT_EQ(ev.destino, InventarioIntercambio::DESTINO_COLOCA);
    EXPECT_FALSE(ev.rechazado);
    // Back to single player, so the ground check below runs without the network flag.
    GetEstadoPartida().red = false;
    // Outside both grids: to the ground, refused for an owner standing on no floor.
    v.OnRatonArrastre(600, 20);
    // The pointer at 600, 20 is over neither grid, hence the null rejilla. The owner's poligono
    // was never set in this test, and that is what makes the ground refuse the item.
    ev = v.EvaluaDestino();
    EXPECT_EQ(ev.rejilla, nullptr);
    EXPECT_EQ(ev.destino, InventarioIntercambio::DESTINO_SUELO);
    EXPECT_TRUE(ev.rechazado);
    // The refused drop plays 'DEEN' and the item stays in the hand.
    ClickDueno(0, 0);
    // The click named cell 0, 0, but the drop was judged by the pointer's last position outside
    // the grids, so it is refused and gives no order.
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_ARRASTRE);
    EXPECT_EQ(g_SonidosInventario.back(), ClaveCuatro("DEEN"));
    EXPECT_TRUE(g_OrdenesInventario.empty());
}

TEST_F(PruebaVentanaInventario, ElCambioConOtroObjetoLoPoneYCogeElCubierto) {
    v.SetDueno(&dueno.bicho, true, true);
    Bicho* o = Item(dueno, 1, 1, 0, 0);
    Bicho* otro = Item(dueno, 1, 1, 3, 0);
    ClickDueno(0, 0);
    int32_t x = 0, y = 0;
    PixelDueno(3, 0, x, y);
    // The pointer has to be moved over the other item first, since the click alone would not
    // change the landing place.
    v.OnRatonArrastre(x + 25, y + 25);
    ClickDueno(3, 0);
    // A single order covers the swap. It names the item put down; the one it covered goes to the
    // hand and has no order of its own yet.
    ASSERT_EQ(NumOrdenes("V_COLOCA_OBJETO"), 1);
    EXPECT_EQ(g_OrdenesInventario.back().orden.GetRef<Bicho>(4), o);
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_ARRASTRE);
    EXPECT_EQ(v.arrastrado, otro);
}

TEST_F(PruebaVentanaInventario, SalirYEscapeNoHacenNadaMientrasSeArrastra) {
    v.SetDueno(&dueno.bicho, true, true);
    Item(dueno, 1, 1, 0, 0);
    ClickDueno(0, 0);
    ASSERT_TRUE(v.IsArrastrando());
    v.OnBoton(InventarioIntercambio::BOTON_SALIR);
    // 27 is the Escape key. Leaving in the middle of a drag would abandon the item in the hand, so
    // neither way out is taken.
    v.OnEvento(Evento(EVT_TECLA_ABAJO, 27, 0));
    EXPECT_TRUE(v.IsAbierta());
    EXPECT_TRUE(v.IsArrastrando());
    EXPECT_EQ(NumOrdenes("V_DEJA_DE_EXAMINAR"), 0);
    // Without the drag Esc closes, and the owner stops examining.
    v.modo = InventarioIntercambio::MODO_NADA;
    // Clearing modo by hand ends the drag without an order. An accepted drop would have locked the
    // window, and a locked window ignores Escape as well.
    v.OnEvento(Evento(EVT_TECLA_ABAJO, 27, 0));
    EXPECT_FALSE(v.IsAbierta());
    // Closing is what gives this order; the two refused attempts above added none.
    EXPECT_EQ(NumOrdenes("V_DEJA_DE_EXAMINAR"), 1);
    EXPECT_EQ(g_SonidosInventario.back(), ClaveCuatro("MOCH"));
}

TEST_F(PruebaVentanaInventario, UnaOrdenPendienteBloqueaCadaClicHastaQueSeCumple) {
    v.SetDueno(&dueno.bicho, true, true);
    // Below the maximum of 100, so the medical kit has something to heal and can be used.
    dueno.bicho.vida = 40;
    Bicho* botiquin = Item(dueno, 1, 1, 0, 0, TPB_BOTIQUIN);
    Item(dueno, 1, 1, 2, 0);
    v.OnBoton(InventarioIntercambio::BOTON_USAR);
    // Passing over a usable item changes the use cursor from 43 to 12. It is the same condition
    // that decides whether the click gives an order.
    v.OnRatonCelda(v.rejillaDueno, 0, 0);
    EXPECT_EQ(v.GetCursor(), 12);
    ClickDueno(0, 0);
    ASSERT_EQ(NumOrdenes("V_CURATE_DESDE_INVENTARIO"), 1);
    EXPECT_EQ(g_OrdenesInventario.back().orden.GetRef<Bicho>(0), botiquin);
    ASSERT_EQ(v.bloqueado, 1);
    EXPECT_EQ(v.rejillaDueno->pendiente, botiquin);
    // The totals before the ignored input. Sounds are compared too, because a blocked click must
    // also be silent.
    const size_t ordenes = g_OrdenesInventario.size(), sonidos = g_SonidosInventario.size();
    // Buttons, cells (left and right), portraits and the mode's cancel: all ignored.
    for (int32_t id = 1; id <= 4; ++id) v.OnBoton(id);
    ClickDueno(2, 0);
    v.OnClickDerechoCelda(v.rejillaDueno, Evento(EVT_DCHO_ABAJO, 0, 0), 2, 0);
    v.OnClickRetrato(&pareja.bicho);
    v.CancelaModo();
    v.OnEvento(Evento(EVT_TECLA_ABAJO, 27, 0));
    EXPECT_EQ(g_OrdenesInventario.size(), ordenes);
    EXPECT_EQ(g_SonidosInventario.size(), sonidos);
    // Using the kit had already ended the use mode, and none of the four button clicks set
    // another.
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_NADA);
    EXPECT_TRUE(v.IsAbierta());
    // The character reports the order done: the next click picks the item up.
    v.OrdenTerminada();
    EXPECT_EQ(v.bloqueado, 0);
    EXPECT_EQ(v.rejillaDueno->pendiente, nullptr);
    // The same click that was ignored under the lock now starts a drag, so nothing else was
    // holding it back.
    ClickDueno(2, 0);
    EXPECT_TRUE(v.IsArrastrando());
}

// The owner keeps the full life of 100, so the cursor stays at 43 over the kit. The click still
// ends the use mode, but gives no order and therefore sets no lock.
TEST_F(PruebaVentanaInventario, UsarUnBotiquinConLaVidaLlenaNoHaceNada) {
    v.SetDueno(&dueno.bicho, true, true);
    Item(dueno, 1, 1, 0, 0, TPB_BOTIQUIN);
    v.OnBoton(InventarioIntercambio::BOTON_USAR);
    v.OnRatonCelda(v.rejillaDueno, 0, 0);
    EXPECT_EQ(v.GetCursor(), 43);
    ClickDueno(0, 0);
    EXPECT_EQ(NumOrdenes("V_CURATE_DESDE_INVENTARIO"), 0);
    EXPECT_EQ(v.bloqueado, 0);
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_NADA);
}

// The lock depends on the order having been taken. If the window locked itself with no one to
// carry the order out, no OrdenTerminada would follow and it would stay blocked.
TEST_F(PruebaVentanaInventario, SinPanelNoSeDaLaOrdenNiSeBloquea) {
    InventarioIntercambio::s_Orden = nullptr;
    v.SetDueno(&dueno.bicho, true, true);
    Item(dueno, 1, 1, 0, 0);
    ClickDueno(0, 0);
    int32_t x = 0, y = 0;
    PixelDueno(1, 0, x, y);
    v.OnRatonArrastre(x + 25, y + 25);
    ClickDueno(1, 0);
    EXPECT_EQ(v.bloqueado, 0);
    EXPECT_EQ(v.rejillaDueno->pendiente, nullptr);
}

TEST_F(PruebaVentanaInventario, LaParejaQueSeAlejaSeQuitaAlSiguienteCuadro) {
    PoligonoSuelo suelo;
    // Both stand on the same floor polygon, so here distance alone decides whether they are near.
    dueno.bicho.poligono = pareja.bicho.poligono = &suelo;
    // A fallen ally: an exchange partner while near.
    pareja.bicho.flagsEstado |= 0x1;
    // 70 squared is 4900, under the limit of 5000.
    pareja.bicho.pos[0] = 70.0f; // 4900
    v.SetDueno(&dueno.bicho, true, true);
    v.SetCompanero(&pareja.bicho);
    ASSERT_EQ(v.tipo, InventarioIntercambio::TIPO_PAREJA_ALIADA);
    EXPECT_EQ(NumOrdenes("V_MARCA_BICHO_COMO_ESTAN_EXAMINANDOLO"), 1);
    v.Actualiza();
    ASSERT_EQ(v.pareja, &pareja.bicho);
    // No panels were added to the interface manager, so the row holds the owner alone. The partner
    // gets its portrait from a panel, not from being the partner.
    ASSERT_EQ(v.retratos.size(), 1u);
    EXPECT_EQ(v.retratos[0]->bicho, &dueno.bicho);
    EXPECT_EQ(v.retratos[0]->rect.ancho, RetratoInventario::kAncho);
    // At a squared distance of exactly 5000 it is out of range.
    pareja.bicho.pos[0] = 50.0f, pareja.bicho.pos[1] = 50.0f;
    // 50 squared twice is 2500 + 2500 = 5000, so the limit itself already counts as too far.
    EXPECT_FALSE(InventarioIntercambio::EstaCercaParaIntercambio(&dueno.bicho, &pareja.bicho));
    v.Actualiza();
    EXPECT_EQ(v.pareja, nullptr);
    EXPECT_EQ(v.rejillaPareja, nullptr);
    EXPECT_EQ(v.tipo, InventarioIntercambio::TIPO_DUENO_ALIADO);
    // Losing the partner does not close the window in single player. It falls back to the owner's
    // view with the exchange button lit, ready for another partner to be chosen.
    EXPECT_EQ(v.botonActivo, v.botones[InventarioIntercambio::BOTON_INTERCAMBIAR - 1]);
    EXPECT_EQ(v.botonActivo->activo, 1);
    EXPECT_TRUE(v.IsAbierta());
    // suelo is a local of the test and the characters belong to the fixture, which outlives it.
    dueno.bicho.poligono = pareja.bicho.poligono = nullptr;
}

// The partner the window opens with (the soldier robbed, a body, a container) need not be one the
// portrait row would offer: it stays while near and goes once out of range; given from the portrait
// row, the same character is dropped at once.
TEST_F(PruebaVentanaInventario, LaParejaConQueSeAbreSigueMientrasEstaCerca) {
    PoligonoSuelo suelo;
    dueno.bicho.poligono = pareja.bicho.poligono = &suelo;
    // A live soldier: no squad member, not out of action.
    pareja.bicho.bando = pareja.bicho.bandoOriginal = BANDO_ALEMAN;
    // 25 squared is 625, well within range.
    pareja.bicho.pos[0] = 25.0f;
    v.SetDueno(&dueno.bicho, true, true);
    // Makes sure that this soldier really is one the portrait row would refuse; otherwise the two
    // setters below could not be told apart.
    ASSERT_FALSE(v.IsCandidato(&pareja.bicho));
    // This setter marks the partner as the one the window was opened with, so Actualiza checks its
    // distance but does not require it to be a candidate.
    v.SetCompaneroAbierto(&pareja.bicho);
    v.Actualiza();
    EXPECT_EQ(v.pareja, &pareja.bicho);
    EXPECT_EQ(v.tipo, InventarioIntercambio::TIPO_PAREJA_AJENA);
    pareja.bicho.pos[0] = 50.0f, pareja.bicho.pos[1] = 50.0f;
    v.Actualiza();
    EXPECT_EQ(v.pareja, nullptr);
    EXPECT_EQ(v.rejillaPareja, nullptr);
    // Back at the same distance of 25 as in the first half. The setter is what differs, so the
    // drop comes from the candidate check and not from the range.
    pareja.bicho.pos[0] = 25.0f, pareja.bicho.pos[1] = 0.0f;
    v.SetCompanero(&pareja.bicho);
    v.Actualiza();
    EXPECT_EQ(v.pareja, nullptr);
    dueno.bicho.poligono = pareja.bicho.poligono = nullptr;
}

// The counterpart of the single player case: there the partner is removed and the window stays,
// here the window closes and the character is unmarked as being examined.
TEST_F(PruebaVentanaInventario, EnRedLaParejaQueSeAlejaCierraLaVentana) {
    GetEstadoPartida().red = true;
    PoligonoSuelo suelo;
    dueno.bicho.poligono = pareja.bicho.poligono = &suelo;
    pareja.bicho.flagsEstado |= 0x1;
    v.SetDueno(&dueno.bicho, true, true);
    v.SetCompanero(&pareja.bicho);
    v.Actualiza();
    ASSERT_TRUE(v.IsAbierta());
    // 80 squared is 6400, beyond 5000.
    pareja.bicho.pos[1] = 80.0f;
    v.Actualiza();
    EXPECT_FALSE(v.IsAbierta());
    EXPECT_EQ(NumOrdenes("V_DESMARCA_BICHO_COMO_ESTAN_EXAMINANDOLO"), 1);
    dueno.bicho.poligono = pareja.bicho.poligono = nullptr;
}

TEST_F(PruebaVentanaInventario, EnRedElCargadorQueSeSacaNoEntraEnElDueno) {
    GetEstadoPartida().red = true;
    DatosEspecificos datos;
    Bicho* pistola = Item(dueno, 2, 1, 0, 0, TPB_PISTOLA);
    datos.palabras[1] = 12;
    pistola->datosTipo = &datos;
    v.SetDueno(&dueno.bicho, true, true);
    v.SetCompanero(&pareja.bicho);
    // The count every later step is compared with. The magazine in the hand is a temporary item,
    // never added to the owner's contents, so the number must not move at any point.
    const int32_t antes = dueno.bicho.contenido->GetNum();
    int32_t x = 0, y = 0;
    PixelDueno(0, 0, x, y);
    // Inside the pistol's magazine: 0 < dx < 15, 15 < dy < 50.
    v.OnClickCelda(v.rejillaDueno, Evento(EVT_IZQ_ABAJO, x + 5, y + 20), 0, 0);
    // The place inside the pistol's cell decides what is picked up: at 5, 20 it is the magazine,
    // which division and temporal then record.
    ASSERT_TRUE(v.IsArrastrando());
    EXPECT_EQ(v.division, InventarioIntercambio::DIVISION_CARGADOR);
    EXPECT_EQ(v.temporal, 1);
    EXPECT_EQ(dueno.bicho.contenido->GetNum(), antes);
    // Into the partner's grid: the order names the pistol, and the owner's contents never changed.
    v.OnRatonArrastre(InventarioIntercambio::kXRejillaPareja + 15 + 25, InventarioIntercambio::kYRejillas + 18 + 25);
    const InventarioIntercambio::EvaluacionDestino ev = v.EvaluaDestino();
    // The landing place is the partner's first cell; the click that follows carries no useful
    // pixel of its own.
    ASSERT_EQ(ev.rejilla, v.rejillaPareja);
    EXPECT_EQ(ev.destino, InventarioIntercambio::DESTINO_COLOCA);
    v.OnClickCelda(v.rejillaPareja, Evento(EVT_IZQ_ABAJO, 0, 0), 0, 0);
    ASSERT_EQ(NumOrdenes("V_CREA_CARGADOR_Y_PASA"), 1);
    const Orden& o = g_OrdenesInventario.back().orden;
    // Offsets 0, 4 and 8 hold the receiver, the giver and the pistol. The magazine itself is not
    // named, since it exists only in this window until the order is carried out.
    EXPECT_EQ(o.GetRef<Bicho>(0), &pareja.bicho);
    EXPECT_EQ(o.GetRef<Bicho>(4), &dueno.bicho);
    EXPECT_EQ(o.GetRef<Bicho>(8), pistola);
    EXPECT_EQ(dueno.bicho.contenido->GetNum(), antes);
    EXPECT_EQ(v.temporal, 0);
    EXPECT_EQ(v.division, InventarioIntercambio::DIVISION_NINGUNA);
    // A second pick-up closed mid-drag leaves the contents as they were too.
    v.OrdenTerminada();
    // This works because OrdenTerminada has just lifted the lock left by the previous drop.
    v.OnClickCelda(v.rejillaDueno, Evento(EVT_IZQ_ABAJO, x + 5, y + 20), 0, 0);
    ASSERT_EQ(v.temporal, 1);
    // Closing in the middle of the drag discards the temporary magazine.
    v.Cierra();
    EXPECT_EQ(dueno.bicho.contenido->GetNum(), antes);
    EXPECT_EQ(v.temporal, 0);
}

TEST_F(PruebaVentanaInventario, ElIntercambioPasaElObjetoALaPareja) {
    v.SetDueno(&dueno.bicho, true, true);
    v.SetCompanero(&pareja.bicho);
    // One cell wide and two high, so the image is 50 by 100 pixels and is held at 25, 50. The item
    // is added after SetDueno and can still be picked up.
    Bicho* o = Item(dueno, 1, 2, 0, 0);
    ClickDueno(0, 0);
    // Taking off half the image leaves a corner 50 right of the first cell and level with it:
    // column 1, row 0.
    v.OnRatonArrastre(InventarioIntercambio::kXRejillaPareja + 15 + 50 + 25,
                      InventarioIntercambio::kYRejillas + 18 + 50);
    v.OnClickCelda(v.rejillaPareja, Evento(EVT_IZQ_ABAJO, 0, 0), 1, 1);
    ASSERT_EQ(NumOrdenes("V_PASA_OBJETO"), 1);
    const Orden& ord = g_OrdenesInventario.back().orden;
    EXPECT_EQ(g_OrdenesInventario.back().panelDe, &dueno.bicho);
    EXPECT_EQ(ord.GetRef<Bicho>(0), &pareja.bicho);
    EXPECT_EQ(ord.GetRef<Bicho>(4), &dueno.bicho);
    EXPECT_EQ(ord.GetRef<Bicho>(8), o);
    // The order says column 1, row 0 although the click named cell 1, 1, which shows that the drag
    // position decides.
    EXPECT_EQ(ord.GetPalabra(12), 1);
    EXPECT_EQ(ord.GetPalabra(16), 0);
    EXPECT_EQ(v.rejillaPareja->pendiente, o);
}

// A collectable is not dragged: the character is told to take it, and its picture shows over its
// cell of the partner's grid, swept white from the top and then faded out, twenty frames in all.
TEST_F(PruebaVentanaInventario, UnChichinaboSeCogeYSuImagenSeRevelaSobreSuCelda) {
    FicherosTemporales ficheros;
    const std::vector<uint8_t> grl = GrlIconoDemo("CCHICHINABO");
    ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir() / "DATA/INTERFAZ/CCHICHINABO.GRL", grl.data(), grl.size()));
    // The icon's library has to be loaded before the click, because the window takes the box's
    // picture from this manager.
    ASSERT_NE(graficos.GetLibreria("DATA\\INTERFAZ\\CCHICHINABO.GRL"), nullptr);
    v.SetDueno(&dueno.bicho, true, true);
    v.SetCompanero(&pareja.bicho);
    Bicho* t = Item(pareja, 1, 1, 2, 1, TPB_CHICHINABO);
    // dims.back() is the size record of the item made on the line above.
    dims.back()->icono = int32_t(FindIconoCuad("CCHICHINABO"));
    int32_t x = 0, y = 0;
    v.rejillaPareja->CeldaAPixel(2, 1, x, y);
    v.OnClickCelda(v.rejillaPareja, Evento(EVT_IZQ_ABAJO, x + 25, y + 25), 2, 1);
    ASSERT_EQ(NumOrdenes("V_COGE_CHICHINABO_DE_INVENTARIO"), 1);
    // Unlike the placing orders, this one is given through no panel. It sets no lock either, so
    // the window stays usable while the picture plays.
    EXPECT_EQ(g_OrdenesInventario.back().panelDe, nullptr);
    EXPECT_EQ(g_OrdenesInventario.back().orden.GetRef<Bicho>(0), t);
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_NADA);
    EXPECT_EQ(v.bloqueado, 0);
    ASSERT_EQ(v.cajaVisible, 1);
    EXPECT_EQ(v.xCaja, x);
    EXPECT_EQ(v.yCaja, y);
    // The medallion's centre: white on the first frame, its own colours once the sweep has passed,
    // the canvas again once the box has gone.
    vista_prueba::LienzoMemoria lienzo(640, 480);
    const uint16_t fondo = lienzo.Pixel(x + 25, y + 20);
    int32_t cuadros = 0;
    uint16_t primero = 0, barrido = 0;
    // Each Draw moves the picture on by one frame. The limit of 100 ends the loop even if the box
    // never hides itself.
    while (v.cajaVisible && cuadros < 100) {
        // The canvas is refilled for each frame, so the pixel read belongs to that frame alone.
        lienzo.Llena(0x1234);
        v.Draw(lienzo.area);
        ++cuadros;
        if (cuadros == 1) primero = lienzo.Pixel(x + 25, y + 20);
        // Frame 11 of 20 comes after the white sweep has passed this pixel and before the fade is
        // over.
        if (cuadros == 11) barrido = lienzo.Pixel(x + 25, y + 20);
    }
    EXPECT_EQ(cuadros, 20);
    EXPECT_EQ(primero, 0xFFFF);
    EXPECT_NE(barrido, 0xFFFF);
    EXPECT_NE(barrido, fondo);
    lienzo.Llena(0x1234);
    v.Draw(lienzo.area);
    EXPECT_EQ(lienzo.Pixel(x + 25, y + 20), fondo);
    // Without a partner the box stands at the screen corner; closing the window hides it.
    v.Cierra();
    v.SetDueno(&dueno.bicho, true, true);
    Item(dueno, 1, 1, 4, 2, TPB_CHICHINABO);
    dims.back()->icono = int32_t(FindIconoCuad("CCHICHINABO"));
    ClickDueno(4, 2);
    // The recorded list was not emptied in between, so this is the second such order of the test.
    EXPECT_EQ(NumOrdenes("V_COGE_CHICHINABO_DE_INVENTARIO"), 2);
    ASSERT_EQ(v.cajaVisible, 1);
    EXPECT_EQ(v.xCaja, 0);
    EXPECT_EQ(v.yCaja, 0);
    v.Cierra();
    EXPECT_EQ(v.cajaVisible, 0);
    // Closing also lets go of the picture, so a later opening cannot show an old one.
    EXPECT_EQ(v.imagenCaja, nullptr);
}

// The failure is reported twice, through GetError and on the error stream, both naming the file.
// GetVentana stays null, so a caller has to check it after a failed Load.
TEST_F(PruebaVentanaInventario, SinLaLibreriaDelInventarioLaCargaFallaNombrandola) {
    VentanaInventario h;
    testing::internal::CaptureStderr();
    // The capture ends before the checks run, so their own messages are not swallowed by it.
    EXPECT_EQ(h.Load(), 1);
    const std::string salida = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(h.IsInicializado());
    EXPECT_NE(std::string(h.GetError()).find("INVENTARIO.GRL"), std::string::npos);
    EXPECT_NE(salida.find("INVENTARIO.GRL"), std::string::npos);
    EXPECT_EQ(h.GetVentana(), nullptr);
    // An invalid window opens nothing and answers the arrow cursor.
    h.Abre(&dueno.bicho, nullptr);
    EXPECT_EQ(h.GetCursor(), 0);
}

TEST_F(PruebaVentanaInventario, LaCargaTomaLasLibreriasDeRejillasEIconosDelMundo) {
    FicherosTemporales ficheros;
    const auto escribe = [&ficheros](const std::string& nombre, const std::vector<uint8_t>& grl) {
        return EscribeFicheroDatos(ficheros.Dir() / ("DATA/INTERFAZ/" + nombre + ".GRL"), grl.data(), grl.size());
    };
    ASSERT_TRUE(escribe("INVENTARIO", GrlInventarioDemo()));
    ASSERT_TRUE(escribe("CUADRIC", GrlCuadriculaDemo("CUADRIC")));
    // A pistol's icon and its magazine's companion icon.
    const uint32_t icono = FindIconoCuad("CPISTOLA");
    ASSERT_LT(icono, kNumIconosCuad);
    const uint32_t cargador = GetIconoCuadTipo(icono);
    ASSERT_LT(cargador, kNumIconosCuad);
    // The magazine's library is left out on purpose: the first Load must fail and name that file,
    // although the pistol's own icon is there.
    ASSERT_TRUE(escribe("CPISTOLA", GrlIconoDemo("CPISTOLA")));
    Bicho* pistola = Item(dueno, 2, 1, 0, 0, TPB_PISTOLA);
    dims.back()->icono = int32_t(icono);
    // Load looks for the icons of the entities registered in the world, so the pistol must be
    // registered before it runs.
    RegistraBichos(mundo, {&dueno.bicho, pistola});
    {
        VentanaInventario h;
        testing::internal::CaptureStderr();
        EXPECT_EQ(h.Load(), 1);
        const std::string salida = testing::internal::GetCapturedStderr();
        const std::string falta = std::string(NombreIconoCuad(cargador)) + ".GRL";
        EXPECT_NE(salida.find(falta), std::string::npos) << salida;
        EXPECT_FALSE(h.IsInicializado());
    }
    // The one file added between the two attempts. A fresh window object is used, so nothing of
    // the failed load is carried over.
    ASSERT_TRUE(escribe(NombreIconoCuad(cargador), GrlIconoDemo(NombreIconoCuad(cargador))));
    VentanaInventario h;
    ASSERT_EQ(h.Load(), 0) << h.GetError();
    EXPECT_TRUE(h.IsInicializado());
    // These graphics belong to the loaded window and are separate from the fixture's own manager.
    GestorLibreriasGraficas* g = h.GetGraficos();
    for (const char* n : {"Salir", "SalirA", "SalirI", "CellCuadGrid", "EsqSupI", "EsqInfD", "CDOCMAP", "CDOCREF",
                          "CCODEBOOK", "Cuadfusil", "Cuadpistola", "Cuadbazooka", "CUADRIC", "CPISTOLA"})
        EXPECT_NE(g->FindGrafico(n), nullptr) << n;
    InventarioIntercambio* w = h.GetVentana();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->botones[InventarioIntercambio::BOTON_SALIR - 1]->rect.x, 8);
    EXPECT_EQ(w->botones[InventarioIntercambio::BOTON_SALIR - 1]->rect.y, 100);
    // With its picture loaded the button takes its size from it, where the same control built
    // without one has none.
    EXPECT_GT(w->botones[InventarioIntercambio::BOTON_SALIR - 1]->rect.ancho, 0);
    // An owner without a backpack grid opens nothing.
    Bicho sinMochila("SINMOCHILAINV");
    h.Abre(&sinMochila, nullptr);
    // The refusal leaves the window closed and usable: the next call, with a proper owner, opens
    // it.
    EXPECT_FALSE(w->IsAbierta());
    h.Abre(&dueno.bicho, nullptr);
    ASSERT_NE(w->rejillaDueno, nullptr);
    // The grid control takes its background's size, room for the owner's six columns and four rows.
    EXPECT_GE(w->rejillaDueno->rect.ancho, 15 + 5 * 50);
    EXPECT_GE(w->rejillaDueno->rect.alto, 18 + 4 * 50);
    w->Cierra();
}

TEST_F(PruebaVentanaInventario, LaFilaDeRetratosSigueALosCompanerosCercanos) {
    PoligonoSuelo suelo;
    // These two live in the test and not in the fixture, so whatever points at them must be
    // cleared before it ends.
    PortadorInventario cerca{"CERCAINV", 2, 2}, lejos{"LEJOSINV", 2, 2};
    for (Bicho* b : {&dueno.bicho, &cerca.bicho, &lejos.bicho}) b->poligono = &suelo;
    // Fallen allies by the owner, one of them out of range; the owner's own panel is skipped.
    cerca.bicho.flagsEstado |= 0x1, lejos.bicho.flagsEstado |= 0x1;
    // 30 squared is 900, in range; 90 squared is 8100, out of it.
    cerca.bicho.pos[0] = 30.0f;
    lejos.bicho.pos[0] = 90.0f;
    // The order in which the panels are added is the order of the row, after the owner, who comes
    // first in any case.
    for (Bicho* b : {&dueno.bicho, &lejos.bicho, &cerca.bicho}) {
        auto panel = std::make_unique<PanelMochila>();
        panel->bicho = b;
        supra.gestorInterfaz->elementos.push_back(std::move(panel));
    }
    v.SetDueno(&dueno.bicho, true, true);
    v.Actualiza();
    ASSERT_EQ(v.retratos.size(), 2u);
    EXPECT_EQ(v.retratos[0]->bicho, &dueno.bicho);
    EXPECT_EQ(v.retratos[1]->bicho, &cerca.bicho);
    // Portraits stand side by side, each a full width right of the one before.
    EXPECT_EQ(v.retratos[1]->rect.x, RetratoInventario::kAncho);
    EXPECT_EQ(v.retratos[0]->seleccionado, 1);
    EXPECT_EQ(g_SonidosInventario.back(), ClaveCuatro("MOCH"));
    // A frame with nothing changed keeps the row; one coming near rebuilds it in panel order.
    const size_t sonidos = g_SonidosInventario.size();
    v.Actualiza();
    // The sound goes with a rebuilt row, so an equal count shows that the row was left alone.
    EXPECT_EQ(g_SonidosInventario.size(), sonidos);
    // 20 squared is 400, so this one now belongs in the row and takes the place its panel has,
    // ahead of the one already shown.
    lejos.bicho.pos[0] = 20.0f;
    v.Actualiza();
    ASSERT_EQ(v.retratos.size(), 3u);
    EXPECT_EQ(v.retratos[1]->bicho, &lejos.bicho);
    EXPECT_EQ(v.retratos[2]->bicho, &cerca.bicho);
    // In exchange mode a portrait's click makes its character the partner.
    v.OnBoton(InventarioIntercambio::BOTON_INTERCAMBIAR);
    v.OnClickRetrato(&cerca.bicho);
    EXPECT_EQ(v.pareja, &cerca.bicho);
    EXPECT_EQ(v.modo, InventarioIntercambio::MODO_NADA);
    // The partner's portrait is marked as selected.
    EXPECT_EQ(v.retratos[2]->seleccionado, 1);
    // Released here and not left to TearDown, because the portraits point at characters that die
    // with this test. TearDown releases it a second time, so Libera must bear being repeated.
    v.Libera();
    // The panels hold the same kind of raw pointers and go for the same reason.
    supra.gestorInterfaz->elementos.clear();
    for (Bicho* b : {&dueno.bicho, &cerca.bicho, &lejos.bicho}) b->poligono = nullptr;
}

// A portrait draws its face through the game screen's portrait face: the plate, the face picture
// named by its face text, brighter while pressed or selected, and the frame below.
TEST_F(PruebaVentanaInventario, ElRetratoDibujaSuCaraYLaIluminaAlPulsarla) {
    FicherosTemporales ficheros;
    const uint8_t colores[][3] = {{0, 0, 0}, {120, 0, 0}, {0, 100, 0}, {0, 0, 100}, {100, 100, 100}};
    const std::vector<uint8_t> grl =
        EscribeGrl({PaletaGrlDeColores("RETRATOINV", colores, 5)},
                   {MarcoGrl("CARACHAP", 40, 45, 1, 1, 1), MarcoGrl("DUENOINV", 30, 30, 2, 2, 1),
                    MarcoGrl("ALEMAN", 30, 30, 3, 3, 1), MarcoGrl("MARCOCARA", 40, 6, 4, 4, 1)});
    ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir() / "DATA/INTERFAZ/RETRATOINV.GRL", grl.data(), grl.size()));
    // Portraits take their pictures from the main interface's graphics, not from the fixture's
    // manager, so the library is loaded into this one.
    supra.graficosTerminal = std::make_unique<GestorLibreriasGraficas>();
    ASSERT_EQ(supra.graficosTerminal->Activa(), 0);
    ASSERT_NE(supra.graficosTerminal->GetLibreria("DATA\\INTERFAZ\\RETRATOINV.GRL"), nullptr);
    constexpr int32_t kX = 10, kY = 20;
    vista_prueba::LienzoMemoria lienzo(100, 140);
    ASSERT_EQ(lienzo.error, 0);
    const auto dibuja = [&lienzo](RetratoInventario& r) {
        lienzo.Llena(0x1234);
        r.Draw(lienzo.area);
    };
    PortadorInventario soldado{"SOLDADOINV", 2, 2};
    soldado.bicho.bando = soldado.bicho.bandoOriginal = BANDO_ALEMAN;
    uint16_t caras[2] = {};
    const struct {
        Bicho* bicho;
        const char* cara;
    } casos[] = {{&dueno.bicho, "DUENOINV"}, {&soldado.bicho, "ALEMAN"}};
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].cara);
        RetratoInventario r;
        ASSERT_EQ(r.Init(0, &v, casos[i].bicho, kX, kY, casos[i].cara), 0);
        ASSERT_NE(r.retrato, nullptr);
        dibuja(r);
        // The plate shows below the face, the face 6 in from the corner, the frame 45 down.
        const uint16_t chapa = lienzo.Pixel(kX + 2, kY + 40), cara = lienzo.Pixel(kX + 20, kY + 15);
        EXPECT_NE(chapa, 0x1234);
        EXPECT_NE(cara, chapa);
        // The face covers x 6 to 35, so 5 is the last column where the plate still shows beside
        // it.
        EXPECT_EQ(lienzo.Pixel(kX + 5, kY + 15), chapa);
        // The plate is 45 rows high, 0 to 44, and the frame takes the next six, so row 47 lies on
        // the frame alone.
        EXPECT_NE(lienzo.Pixel(kX + 2, kY + 47), 0x1234);
        EXPECT_NE(lienzo.Pixel(kX + 2, kY + 47), chapa);
        // The plate and the frame are 40 wide; 50 is beyond them and keeps the canvas filling.
        EXPECT_EQ(lienzo.Pixel(kX + 50, kY + 15), 0x1234);
        caras[i] = cara;
        for (int paso = 0; paso < 2; ++paso) {
            // The first pass presses the portrait and the second selects it, one at a time, so
            // each is shown to be enough on its own to brighten the face. The plate must not
            // change with it.
            r.pulsado = uint8_t(paso == 0), r.seleccionado = uint8_t(paso == 1);
            dibuja(r);
            EXPECT_NE(lienzo.Pixel(kX + 20, kY + 15), cara) << paso;
            EXPECT_EQ(lienzo.Pixel(kX + 2, kY + 40), chapa) << paso;
        }
        r.pulsado = r.seleccionado = 0;
        dibuja(r);
        // The brightening lasts for the draw alone: with both marks off the face returns to its
        // first colour.
        EXPECT_EQ(lienzo.Pixel(kX + 20, kY + 15), cara);
    }
    EXPECT_NE(caras[0], caras[1]);
    supra.graficosTerminal.reset();
}

// The portrait's life bar follows its character's life: full at 100, its lower part at 40, gone at 0.
TEST_F(PruebaVentanaInventario, LaBarraDeVidaDelRetratoSigueALaVidaDelPersonaje) {
    FicherosTemporales ficheros;
    const uint8_t colores[][3] = {{0, 0, 0}, {0, 200, 0}};
    const std::vector<uint8_t> grl = EscribeGrl({PaletaGrlDeColores("VIDAINV", colores, 2)},
                                                {MarcoGrl("VIDA", 6, RetratoInventario::kAlto, 1, 1, 1)});
    ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir() / "DATA/INTERFAZ/VIDAINV.GRL", grl.data(), grl.size()));
    supra.graficosTerminal = std::make_unique<GestorLibreriasGraficas>();
    ASSERT_EQ(supra.graficosTerminal->Activa(), 0);
    ASSERT_NE(supra.graficosTerminal->GetLibreria("DATA\\INTERFAZ\\VIDAINV.GRL"), nullptr);
    constexpr int32_t kX = 10, kY = 20;
    vista_prueba::LienzoMemoria lienzo(100, 140);
    ASSERT_EQ(lienzo.error, 0);
    const struct {
        int32_t vida;
        bool arriba, abajo; // the bar's pixel 10 rows from the top, and 10 from the bottom
    } casos[] = {{100, true, true}, {40, false, true}, {0, false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vida);
        dueno.bicho.vida = c.vida;
        RetratoInventario r;
        ASSERT_EQ(r.Init(0, &v, &dueno.bicho, kX, kY, "DUENOINV"), 0);
        lienzo.Llena(0x1234);
        r.Draw(lienzo.area);
        // VIDA is the one picture in this library, so a pixel here that differs from the filling
        // can only come from the bar.
        EXPECT_EQ(lienzo.Pixel(kX + 56, kY + 10) != 0x1234, c.arriba);
        EXPECT_EQ(lienzo.Pixel(kX + 56, kY + RetratoInventario::kAlto - 10) != 0x1234, c.abajo);
    }
    dueno.bicho.vida = 100;
    supra.graficosTerminal.reset();
}

namespace {

// Counts the requests for a change of state instead of making one, so the test can tell how often
// each was asked for.
struct ServiciosAbreExamen : ServiciosPantallaPrueba {
    void PideInventario() override { ++inventarios; }
    void PideVolverJuego() override { ++vueltas; }
    int inventarios = 0, vueltas = 0;
};

} // namespace

// Opening the examination keeps the pair for the inventory state, hides the items panel's groups 1
// to 7 and asks for that state; with a panel active the characters' highlights are reset. The
// state's start hands the pair to the window, whose closing shows the groups again and asks for the
// game. Without a loaded window nothing is kept or asked for.
TEST_F(PruebaVentanaInventario, AbrirElExamenEscondeLosGruposYAbreLaVentanaConLaPareja) {
    FicherosTemporales ficheros;
    for (const char* n : {"INVENTARIO", "CUADRIC"}) {
        const std::vector<uint8_t> grl = std::string(n) == "INVENTARIO" ? GrlInventarioDemo() : GrlCuadriculaDemo(n);
        ASSERT_TRUE(
            EscribeFicheroDatos(ficheros.Dir() / ("DATA/INTERFAZ/" + std::string(n) + ".GRL"), grl.data(), grl.size()));
    }
    RegistraBichos(mundo, {&dueno.bicho, &pareja.bicho});
    VentanaInventario h;
    ASSERT_EQ(h.Load(), 0) << h.GetError();
    ServiciosAbreExamen servicios;
    // Saves both globals when it is created and restores them in its destructor, which also runs
    // if an ASSERT returns early. It is declared after h and servicios and so is destroyed before
    // them, leaving no global pointing at a dead object.
    struct Restaura {
        VentanaInventario* ventana = g_VentanaInventario;
        ServiciosPantalla* servicios = GetServiciosPantalla();
        ~Restaura() {
            g_VentanaInventario = ventana;
            SetServiciosPantalla(servicios);
        }
    } restaura;
    SetServiciosPantalla(&servicios);
    GestorInterfaz& gi = *supra.gestorInterfaz;
    gi.mostrado = gi.carasMostradas = 1;
    gi.AplicaGrupos();
    // A mark to look for later: 3 means the highlight was not touched and 0 that it was reset.
    dueno.bicho.modoFlashGrafico = pareja.bicho.modoFlashGrafico = 3;

    // With no window to open, the call must leave everything as it was: no pair kept, no request,
    // and the groups still shown.
    g_VentanaInventario = nullptr;
    gi.AbreExamen(&dueno.bicho, &pareja.bicho);
    EXPECT_EQ(gi.inventarioDueno, nullptr);
    EXPECT_EQ(servicios.inventarios, 0);
    EXPECT_EQ(gi.grupos[4], 1);

    g_VentanaInventario = &h;
    gi.AbreExamen(&dueno.bicho, &pareja.bicho);
    EXPECT_EQ(gi.inventarioDueno, &dueno.bicho);
    EXPECT_EQ(gi.inventarioPareja, &pareja.bicho);
    EXPECT_EQ(servicios.inventarios, 1);
    for (int g = 1; g < 8; ++g) EXPECT_EQ(gi.grupos[g], 0) << g;
    // No panel active: the highlights stay.
    EXPECT_EQ(dueno.bicho.modoFlashGrafico, 3u);
    PanelMultiple activo;
    // The manager holds this panel by raw pointer, so it is taken out again right after the call.
    gi.subInterfazActiva = &activo;
    gi.AbreExamen(&dueno.bicho, nullptr);
    gi.subInterfazActiva = nullptr;
    EXPECT_EQ(dueno.bicho.modoFlashGrafico, 0u);
    // The partner's highlight is reset although this call was given no partner, so the reset is
    // not limited to the pair.
    EXPECT_EQ(pareja.bicho.modoFlashGrafico, 0u);
    // The new call replaces the earlier pair, including with null.
    EXPECT_EQ(gi.inventarioPareja, nullptr);

    gi.AbreExamen(&dueno.bicho, &pareja.bicho);
    // Despite its name, this call hands the kept pair to the window and opens it. It forgets the
    // pair as it does so, which is why a repeated call changes nothing.
    gi.CierraInventario();
    EXPECT_EQ(gi.inventarioDueno, nullptr);
    EXPECT_EQ(gi.inventarioPareja, nullptr);
    InventarioIntercambio* w = h.GetVentana();
    ASSERT_TRUE(w->IsAbierta());
    ASSERT_NE(w->rejillaPareja, nullptr);
    EXPECT_EQ(w->rejillaPareja->GetDueno(), &pareja.bicho);
    // A second start (back from the manual) finds no pair and leaves the window as it is.
    gi.CierraInventario();
    EXPECT_EQ(w->rejillaPareja->GetDueno(), &pareja.bicho);
    w->Cierra();
    // The window's own closing asks for the game, once; the two earlier CierraInventario calls did
    // not.
    EXPECT_EQ(servicios.vueltas, 1);
    EXPECT_EQ(gi.grupos[4], 1);
    EXPECT_EQ(gi.grupos[1], 1);
}
