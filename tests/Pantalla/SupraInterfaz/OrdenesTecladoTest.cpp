// The game screen's keyboard orders: what each mapped key asks for, the order the rows run in, the
// layout keys, the cameras and the user event that leaves for the menu.
#include "Pantalla/SupraInterfaz/OrdenesTeclado.h"

#include "EngineGrafico/GEEscena.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Sonido/MapeadorInput.h"
#include "CursorMundoPrueba.h"
#include "VisoresPrueba.h"
#include "utils/Opciones.h"
#include "comun/ServiciosPantallaPrueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends key events through a real MapeadorInput into OrdenesTeclado::Dispatch and checks what
// comes out: the requests logged by ServiciosRegistro, the viewers' layout and camera, the options
// and the interface. The fixture publishes its own members through SetServiciosPantalla,
// g_Opciones and g_SupraInterfaz, and takes them back afterwards. Pulsa translates and dispatches
// one key, and Toma hands over the log and empties it, so each expectation covers just the presses
// since the last Toma. One test reads the order table directly, without the fixture.
constexpr uint32_t kF1 = 0x70, kF2 = 0x71, kF3 = 0x72, kF5 = 0x74, kF6 = 0x75, kF7 = 0x76, kF9 = 0x78, kF12 = 0x7B;
constexpr uint32_t kEscape = 0x1B, kEnter = 0x0D;

// Records what the orders ask of the application, in order.
struct ServiciosRegistro : ServiciosPantallaPrueba {
    MapeadorInput* GetMapeador() const override { return mapeador; }
    void PideMenuJuego() override { log.push_back("menu"); }
    void GrabaRapida() override { log.push_back("graba"); }
    void CargaRapida() override { log.push_back("carga"); }
    void PidePausa() override { log.push_back("pausa"); }
    void PideManual() override { log.push_back("manual"); }
    void AlternaPantallaCompleta() override { log.push_back("pantalla completa"); }
    void AbreChat() override { log.push_back("chat"); }
    void CambiaModoVideo(int32_t ancho, int32_t alto) override {
        // The main viewer's camera when the mode changes shows which row ran first.
        const Visor* v = visores ? visores->GetVisorPrincipal() : nullptr;
        // With a viewer the entry reads like "modo 640x480 camara 0"; with visores null it is just
        // "modo 640x480". Tests compare the whole string, so both forms must stay as they are.
        log.push_back("modo " + std::to_string(ancho) + "x" + std::to_string(alto) +
                      (v ? " camara " + std::to_string(v->puntoVista) : ""));
    }
    MapeadorInput* mapeador = nullptr;
    // Borrowed from the fixture's screen. Null is allowed and drops the camera from the mode
    // entries.
    const GestorVisores* visores = nullptr;
    std::vector<std::string> log;
};

struct OrdenesTecladoTest : ::testing::Test {
    void SetUp() override {
        // The bindings cover the special cases too: KEY_3 selects alone while KEY_4 adds, KEY_F6
        // and KEY_F7 ask for different layouts, KEY_Z names an action that has no row, and KEY_V
        // and KEY_Q each carry two actions. A result other than 0 stops the test here, since no
        // later key press would mean anything.
        ASSERT_EQ(mapeador.CargaEntradas({
                      {"QUICK_SAVE", {"KEY_F5"}},
                      {"QUICK_LOAD", {"KEY_F9"}},
                      {"IR_A_MENU", {"KEY_ESC"}},
                      {"PAUSA", {"KEY_P"}},
                      {"AYUDA", {"KEY_F1"}},
                      {"FULL_SCREEN", {"KEY_F2"}},
                      {"TECLEAR_CHAT", {"KEY_ENTER"}},
                      {"VIDEO_800X600", {"KEY_F3"}},
                      {"PINTAR_SONIDOS", {"KEY_F12"}},
                      {"DESELECCIONAR_INTERFACES", {"KEY_D"}},
                      {"SELECCIONAR_ALIADO_3", {"KEY_3"}},
                      {"SELECCIONAR_ALIADO_MULTIPLE_4", {"KEY_4"}},
                      {"FORMATO_ESCRITORIO_2", {"KEY_F6"}},
                      {"FORMATO_ESCRITORIO_5", {"KEY_F7"}},
                      {"ZOOM_IN", {"KEY_Z"}},
                      // Bound in the reverse of the table's order.
                      {"CAMARA_RIGHT", {"KEY_V"}},
                      {"VIDEO_640X480", {"KEY_V"}},
                      {"IR_A_MENU", {"KEY_Q"}},
                      {"QUICK_SAVE", {"KEY_Q"}},
                  }),
                  0);
        servicios.mapeador = &mapeador;
        SetServiciosPantalla(&servicios);
        g_Opciones = &opciones;
        // A pre-rendered scenario with four cameras in the main viewer.
        mundo.escenarios[0].tipo = Escenario::TIPO_2D;
        // The camera test expects the number to rise by one, so there must be a further viewpoint
        // after the starting one.
        ASSERT_EQ(mundo.escenarios[0].escena->CreaPuntosVista(4), 0);
        pantalla.gestorInterfaz = std::make_unique<GestorInterfaz>();
        pantalla.gestorVisores = std::make_unique<GestorVisores>();
        pantalla.gestorVisores->SetRaiz(&mundo.raiz);
        RegistroCamara inicio;
        inicio.escenario = 0;
        ASSERT_EQ(pantalla.gestorVisores->Load(&inicio), 0);
        ASSERT_NE(pantalla.gestorVisores->GetVisorPrincipal(), nullptr);
        servicios.visores = pantalla.gestorVisores.get();
        // Published last, once the screen has its interface, its viewers and a main viewer, so the
        // global leads to a complete screen.
        g_SupraInterfaz = &pantalla;
    }
    void TearDown() override {
        // These globals point at members of the fixture, which is destroyed after each test.
        // Clearing them keeps later tests from reading a dead object.
        g_SupraInterfaz = nullptr;
        g_Opciones = nullptr;
        SetServiciosPantalla(nullptr);
    }

    // The key pressed as the game state passes it: mapped when the mapping knows it.
    bool Pulsa(uint32_t vk) {
        // Two events are needed because a key the mapping does not know is dispatched raw: 'X'
        // still reaches Dispatch as e, and is expected to run nothing.
        EventoInput e, mapeado;
        e.tipo = EVT_TECLA_ABAJO;
        e.a = int32_t(vk);
        // No test sends a key release, so the lists are reset before each press. A repeated key,
        // such as F6 three times running, then starts from the same mapper state.
        mapeador.ResetListas();
        return OrdenesTeclado::Dispatch(mapeador.TraduceMensaje(e, mapeado) ? mapeado : e);
    }
    // Swapping with an empty vector leaves the log empty, so a second call straight after returns
    // nothing.
    std::vector<std::string> Toma() {
        std::vector<std::string> l;
        l.swap(servicios.log);
        return l;
    }

    CursorMundoPrueba cursor;
    MundoVisores mundo;
    MapeadorInput mapeador;
    ServiciosRegistro servicios;
    Opciones opciones;
    // Declared last and so destroyed first, while the world whose root its viewers were given
    // still exists.
    SupraInterfaz pantalla;
};

using Registro = std::vector<std::string>;

} // namespace

TEST(OrdenesTeclado, LasFilasSonLasAccionesDelMapeado) {
    const auto tabla = TablaOrdenesTeclado();
    // Must be an ASSERT: the cases index the table up to row 37, and a shorter table would be read
    // past its end.
    ASSERT_EQ(tabla.size(), size_t(OrdenesTeclado::kNumOrdenes));
    // Rows are pinned by position because position decides which order runs first when a key has
    // several. An unused parameter is -1. Ally rows carry the digit's character, not its value:
    // row 11 holds '1' and row 19 holds '9'. A layout row holds one layout, as 9 in row 34, or a
    // pair to alternate, as 3 and 4 in row 31.
    struct Caso {
        size_t fila;
        const char* accion;
        int32_t p1, p2;
    };
    const Caso casos[] = {
        {0, "QUICK_SAVE", -1, -1},
        {1, "QUICK_LOAD", -1, -1},
        {2, "IR_A_MENU", -1, -1},
        {4, "AYUDA", -1, -1},
        {5, "FULL_SCREEN", -1, -1},
        {9, "VIDEO_1024X768", 2, -1},
        {10, "DESELECCIONAR_INTERFACES", -1, -1},
        {11, "SELECCIONAR_ALIADO_MULTIPLE_1", '1', -1},
        {19, "SELECCIONAR_ALIADO_MULTIPLE_9", '9', -1},
        {20, "SELECCIONAR_ALIADO_1", '1', -1},
        {28, "SELECCIONAR_ALIADO_9", '9', -1},
        {31, "FORMATO_ESCRITORIO_3", 3, 4},
        {34, "FORMATO_ESCRITORIO_6", 9, -1},
        {35, "CAMARA_RIGHT", -1, -1},
        {36, "CAMARA_LEFT", -1, -1},
        {37, "TECLEAR_CHAT", -1, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion);
        EXPECT_EQ(tabla[c.fila].id, FindAccionInput(c.accion));
        EXPECT_EQ(tabla[c.fila].p1, c.p1);
        EXPECT_EQ(tabla[c.fila].p2, c.p2);
        EXPECT_NE(tabla[c.fila].manejador, nullptr);
    }
}

TEST_F(OrdenesTecladoTest, CadaTeclaPideLoSuyo) {
    struct Caso {
        uint32_t tecla;
        // What Dispatch returns: whether an order ran, which is checked apart from what the order
        // asked for.
        bool ejecutada;
        Registro log;
    };
    // Letter keys are written as characters because their virtual-key codes equal the uppercase
    // ASCII codes.
    const Caso casos[] = {
        {kF5, true, {"graba"}},
        {kF9, true, {"carga"}},
        {kEscape, true, {"menu"}},
        {'P', true, {"pausa"}},
        {kF1, true, {"manual"}},
        {kF2, true, {"pantalla completa"}},
        // Outside a network game the chat line opens nothing, but the order ran.
        {kEnter, true, {"chat"}},
        {kF3, true, {"modo 800x600"}},
        // Mapped to an action without a row, or not mapped at all: nothing runs.
        {'Z', false, {}},
        {'X', false, {}},
    };
    // Takes the camera out of the mode entry, so F3 logs plain "modo 800x600".
    servicios.visores = nullptr;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecla);
        EXPECT_EQ(Pulsa(c.tecla), c.ejecutada);
        EXPECT_EQ(Toma(), c.log);
    }
    // The number expected for 800x600 after the F3 press, one below the 2 that the 1024x768 row
    // carries as p1.
    EXPECT_EQ(opciones.modoVideo, 1);
}

TEST_F(OrdenesTecladoTest, UnaTeclaConVariasOrdenesLasCorreEnElOrdenDeLaTabla) {
    // The same viewer is read before and after the press, so the orders must change it in place
    // and not replace it.
    const Visor* v = pantalla.gestorVisores->GetVisorPrincipal();
    const int32_t camara = v->puntoVista;
    EXPECT_TRUE(Pulsa('V'));
    // The mode changed while the camera was still the old one; then the camera stepped.
    EXPECT_EQ(Toma(), (Registro{"modo 640x480 camara " + std::to_string(camara)}));
    EXPECT_EQ(v->puntoVista, camara + 1);
    // The mapping lists the menu before the save for this key, but the save is row 0 and the menu
    // row 2, so "graba" comes first.
    EXPECT_TRUE(Pulsa('Q'));
    EXPECT_EQ(Toma(), (Registro{"graba", "menu"}));
}

// F6 has two layouts, 1 and 2: the first press goes to 1, the next to 2, the third back to 1. F7
// has just layout 8, so pressing it again stays there.
TEST_F(OrdenesTecladoTest, FormatosEscritorioAlternanOSeQuedan) {
    GestorVisores& g = *pantalla.gestorVisores;
    std::vector<int32_t> dos, cinco;
    for (int i = 0; i < 3; ++i) {
        Pulsa(kF6);
        dos.push_back(g.layout);
    }
    for (int i = 0; i < 2; ++i) {
        Pulsa(kF7);
        cinco.push_back(g.layout);
    }
    EXPECT_EQ(dos, (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ(cinco, (std::vector<int32_t>{8, 8}));
}

TEST_F(OrdenesTecladoTest, PintarSonidosAlternaYCreaElPintorUnaVez) {
    // Starting from on makes the first press the one that turns the option off, which must leave
    // the painter pointer empty. The second press turns it on and has to create the painter.
    opciones.pintarSonidos = true;
    Pulsa(kF12);
    EXPECT_FALSE(opciones.pintarSonidos);
    EXPECT_FALSE(pantalla.pintorSonidos) << "turning it off creates nothing";
    Pulsa(kF12);
    EXPECT_TRUE(opciones.pintarSonidos);
    EXPECT_TRUE(pantalla.pintorSonidos);
}

TEST_F(OrdenesTecladoTest, DigitosSeleccionanSoloOAnadiendo) {
    GestorInterfaz& i = *pantalla.gestorInterfaz;
    // The interface receives the digit as a character. The added flag tells the two actions apart:
    // 0 for KEY_3, which selects alone, and 1 for KEY_4, which adds.
    Pulsa('3');
    EXPECT_EQ(i.digitoSeleccionado, '3');
    EXPECT_EQ(i.digitoAnadido, 0);
    Pulsa('4');
    EXPECT_EQ(i.digitoSeleccionado, '4');
    EXPECT_EQ(i.digitoAnadido, 1);
    Pulsa('D');
    EXPECT_EQ(i.deselecciones, 1);
    // Without an interface the digits do nothing, and still count as run.
    pantalla.gestorInterfaz.reset();
    EXPECT_TRUE(Pulsa('3'));
}

TEST_F(OrdenesTecladoTest, EventoDeUsuarioOchoVaAlMenu) {
    // Both the type and the value must match: 7 pressed and 8 released are refused, and the empty
    // log proves that a refused event asked for nothing.
    struct Caso {
        uint32_t tipo;
        int32_t valor;
        bool tomado;
    };
    const Caso casos[] = {
        {EVT_USUARIO_PULSA, 8, true},
        {EVT_USUARIO_PULSA, 7, false},
        {EVT_USUARIO_SUELTA, 8, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EventoInput e;
        e.tipo = c.tipo;
        e.a = c.valor;
        // The game screen hands its user events on after its windows.
        EXPECT_EQ(pantalla.OnEventoRaton(e), c.tomado);
        EXPECT_EQ(Toma(), c.tomado ? Registro{"menu"} : Registro{});
    }
}
