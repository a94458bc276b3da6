// The key mapping on bindings given in memory and read from its files.
#include "ConstructorDatos/EscritorMapeado.h"
#include "Main/GestorAplicacion.h"
#include "Plataforma/Entrada.h"
#include "Sonido/DispositivosJoystick.h"
#include "Sonido/MapeadorInput.h"
#include "utils/MsbPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Checks how MapeadorInput turns key, mouse, wheel and joystick events into game actions. One
// fixture loads bindings from memory with CargaEntradas; the other writes mapping files and loads
// them with Carga. TraduceMensaje answers with an event whose a is the index of a list of actions,
// which GetListaAcciones and IsAccionEnEvento read until ResetListas drops the lists. Which keys
// are held is separate state in GetTeclado, which the tests set by hand because translating an
// event does not change it.
EventoInput Tecla(uint32_t vk, int repeticion = 0) {
    EventoInput e;
    e.tipo = EVT_TECLA_ABAJO;
    e.a = int32_t(vk);
    e.b = repeticion;
    return e;
}

class Mapeador : public ::testing::Test {
protected:
    void SetUp() override {
        // An unknown action and an unknown key do not make the load fail: it still returns 0.
        // SPACE is bound alone and with SHIFT to set the short combination against the long one.
        ASSERT_EQ(m_.CargaEntradas({
                      {"SCROLL_UP", {"KEY_SPACE"}},
                      {"scroll_down", {"key_shift", "KEY_SPACE"}},
                      {"ZOOM_IN", {"KEY_A", "KEY_B"}},
                      {"ZOOM_OUT", {"KEY_SHIFT"}},
                      {"PAUSA", {"MOU_BLEFT"}},
                      {"TECLEAR_CHAT", {"MOU_RDOWN"}},
                      {"AYUDA", {"JOY_BOTON_3"}},
                      {"NO_EXISTE", {"KEY_C"}},
                      {"IR_A_MENU", {"KEY_NOEXISTE"}},
                  }),
                  0);
        ASSERT_TRUE(m_.IsCargado());
    }
    // One test points these globals at an application local to its body, so they must not outlive
    // it.
    void TearDown() override {
        g_GestorAplicacion = nullptr;
        SetServiciosInput(nullptr);
    }

    // The actions the event triggers, in order.
    std::vector<int> Acciones(const EventoInput& e) {
        EventoInput r;
        if (!m_.TraduceMensaje(e, r)) return {};
        // 2049 is 0x801, which includes the 0x800 bit that marks an event as translated into
        // actions.
        EXPECT_EQ(r.tipo, 2049u);
        EXPECT_NE(r.tipo & EVT_ACCION, 0u);
        // The field a is a position among the mapper's lists, not an action number.
        const ListaAcciones* l = m_.GetListaAcciones(r.a);
        if (!l) return {};
        return std::vector<int>(l->acciones, l->acciones + l->numAcciones);
    }

    MapeadorInput m_;
};

TEST_F(Mapeador, CombinacionMasLargaExcluyeALaCorta) {
    EXPECT_EQ(Acciones(Tecla(VK_SPACE)), std::vector<int>{5});
    // SPACE alone is action 5 and SHIFT with SPACE is action 6. With Shift held the longer one
    // replaces the shorter; the list does not hold both.
    m_.GetTeclado().Set(VK_SHIFT, true);
    EXPECT_EQ(Acciones(Tecla(VK_SPACE)), std::vector<int>{6});
}

// A combination typed within one frame: the held keys were copied before Shift went down, but
// the event's own flags carry it; they count for that event only.
TEST_F(Mapeador, LosModificadoresDelEventoCuentanComoSostenidos) {
    EventoInput e = Tecla(VK_SPACE);
    e.modificadores = MOD_SHIFT;
    EXPECT_EQ(Acciones(e), std::vector<int>{6});
    EXPECT_FALSE(m_.GetTeclado().Test(VK_SHIFT));
    EXPECT_EQ(Acciones(Tecla(VK_SPACE)), std::vector<int>{5});
    // Control or Alt are not Shift.
    for (uint32_t otro : {uint32_t(MOD_CONTROL), uint32_t(MOD_ALT)}) {
        e.modificadores = otro;
        EXPECT_EQ(Acciones(e), std::vector<int>{5}) << otro;
    }
}

TEST_F(Mapeador, TeclaSinEstadoNoHaceFaltaPulsadaYNuncaEstaActiva) {
    // ZOOM_IN is bound to KEY_A with KEY_B, yet B triggers it although A is not held. The same
    // binding is not reported as active either.
    EXPECT_EQ(Acciones(Tecla('B')), std::vector<int>{2});
    EXPECT_FALSE(m_.IsAccionActiva(2));
}

TEST_F(Mapeador, ShiftSoloNoDisparaPeroSuEstadoCuenta) {
    // ZOOM_OUT has Shift as its only key. Its key event triggers nothing; the action shows only
    // through the held state that IsAccionActiva reads.
    EXPECT_TRUE(Acciones(Tecla(VK_SHIFT)).empty());
    EXPECT_FALSE(m_.IsAccionActiva(3));
    m_.GetTeclado().Set(VK_SHIFT, true);
    EXPECT_TRUE(m_.IsAccionActiva(3));
    // SPACE's binding is held only while Shift is not.
    m_.GetTeclado().Set(VK_SPACE, true);
    EXPECT_FALSE(m_.IsAccionActiva(5));
    EXPECT_TRUE(m_.IsAccionActiva(6));
}

// The nonzero repeat count in b marks a key already held down, which must not trigger the action
// again.
TEST_F(Mapeador, RepeticionNoDispara) { EXPECT_TRUE(Acciones(Tecla(VK_SPACE, 1)).empty()); }

TEST_F(Mapeador, RatonRuedaYJoystick) {
    EventoInput e;
    e.tipo = EVT_IZQ_ABAJO;
    EXPECT_EQ(Acciones(e), std::vector<int>{193});
    e.tipo = EVT_RUEDA;
    e.c = 0; // no movement counts as backwards
    EXPECT_EQ(Acciones(e), std::vector<int>{206});
    e.c = 120;
    EXPECT_TRUE(Acciones(e).empty());
    // Starting from a fresh event drops the wheel's delta before the joystick cases.
    e = EventoInput();
    e.tipo = EVT_USUARIO_PULSA;
    // Joystick codes lie above 65536: 65539 is 65536 + 3, button 3, bound to action 205.
    e.a = 65539;
    EXPECT_EQ(Acciones(e), std::vector<int>{205});
    // Values at and past the edges: 65535 is below the joystick codes, and 65596 is one past
    // 65595, the code of JOY_SLIDER_1_DOWN.
    for (int32_t fuera : {0, 65535, 65596, -1}) {
        e.a = fuera;
        EXPECT_TRUE(Acciones(e).empty()) << fuera;
    }
}

TEST_F(Mapeador, ModoDesarrolloReservaShiftAlt) {
    GestorAplicacion aplicacion;
    aplicacion.modoDesarrollo = true;
    g_GestorAplicacion = &aplicacion;
    SetServiciosInput(&aplicacion);
    m_.GetTeclado().Set(VK_SHIFT, true);
    m_.GetTeclado().Set(VK_MENU, true);
    // In developer mode Shift+Alt is kept from the mapping, so even the SHIFT SPACE binding stays
    // silent. With the mode off the same held keys give action 6, and the extra Alt does no harm.
    EXPECT_TRUE(Acciones(Tecla(VK_SPACE)).empty());
    aplicacion.modoDesarrollo = false;
    EXPECT_EQ(Acciones(Tecla(VK_SPACE)), std::vector<int>{6});
}

TEST_F(Mapeador, ListasDelFrameYAccionEnEvento) {
    EventoInput r1, r2;
    ASSERT_TRUE(m_.TraduceMensaje(Tecla(VK_SPACE), r1));
    ASSERT_TRUE(m_.TraduceMensaje(Tecla('B'), r2));
    // Each translated event takes the next list, counting from 0, and earlier lists stay readable.
    EXPECT_EQ(r1.a, 0);
    EXPECT_EQ(r2.a, 1);
    EXPECT_TRUE(m_.IsAccionEnEvento(5, r1));
    EXPECT_FALSE(m_.IsAccionEnEvento(2, r1));
    // Two lists are in use, so these 25 take positions 2 to 26. After ResetListas position 0 is
    // empty, and the next event takes it again.
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(m_.TraduceMensaje(Tecla(VK_SPACE), r1));
    EXPECT_EQ(r1.a, 26);
    m_.ResetListas();
    EXPECT_EQ(m_.GetListaAcciones(0), nullptr);
    ASSERT_TRUE(m_.TraduceMensaje(Tecla('B'), r1));
    EXPECT_EQ(r1.a, 0);
}

TEST_F(Mapeador, NombresSinCasoYEntradasDesconocidas) {
    EXPECT_EQ(m_.BuscaTecla("key_space"), m_.BuscaTecla("KEY_SPACE"));
    EXPECT_EQ(m_.BuscaTecla("KEY_SPACE"), 3);
    // The prefix is part of the name, so a key is not found under another device's prefix.
    EXPECT_EQ(m_.BuscaTecla("MOU_SPACE"), -1);
    EXPECT_EQ(m_.BuscaTecla("JOY_SLIDER_1_DOWN"), 138);
    EXPECT_EQ(m_.GetTecla(138).codigo, 65595u);
    EXPECT_EQ(FindAccionInput("teclear_chat"), 206);
    // 255 is the answer for a name that is no action, and GetTextoAccion below gives no text for
    // it.
    EXPECT_EQ(FindAccionInput("NO_EXISTE"), 255);
    EXPECT_TRUE(m_.GetBindings(192).empty()); // its only key is unknown
    EXPECT_TRUE(Acciones(Tecla('C')).empty());
}

TEST_F(Mapeador, TextoDeUnaAccion) {
    char b[32];
    m_.GetTextoAccion(6, b, sizeof b, true);
    EXPECT_STREQ(b, "'SHIFT SPACE'");
    m_.GetTextoAccion(6, b, sizeof b, false);
    EXPECT_STREQ(b, "SHIFT SPACE");
    // Five bytes hold four characters and the terminator: the opening quote and SHI. The closing
    // quote is lost in the cut.
    m_.GetTextoAccion(6, b, 5, true);
    EXPECT_STREQ(b, "'SHI");
    m_.GetTextoAccion(100, b, sizeof b, true);
    EXPECT_STREQ(b, "");
    m_.GetTextoAccion(255, b, sizeof b, true);
    EXPECT_STREQ(b, "");
}

TEST(MapeadorCarga, SinFicheroQuedaSinCargar) {
    MapeadorInput m;
    EXPECT_EQ(m.Carga(), MapeadorInput::kErrorSinFichero);
    EXPECT_FALSE(m.IsCargado());
    EventoInput r;
    // A mapper that failed to load translates nothing, so callers need not check IsCargado first.
    EXPECT_FALSE(m.TraduceMensaje(Tecla(VK_SPACE), r));
}

} // namespace

// The mapping files: the player's copy first, the default one, and files that are not mappings.

namespace {

class MapeadorFichero : public PruebaMsb {
protected:
    void SetUp() override {
        // The base goes first because the OUTPUT folder, where the player's copy is looked for, is
        // made below its dir.
        PruebaMsb::SetUp();
        std::filesystem::create_directories(dir / "OUTPUT");
    }
    // Gives the last key of the action's first binding as the same index BuscaTecla returns, or -1
    // when the action has no binding.
    int TeclaDe(MapeadorInput& m, int accion) {
        const auto& b = m.GetBindings(accion);
        return b.empty() ? -1 : b.front().teclas[b.front().numTeclas - 1];
    }
};

} // namespace

TEST_F(MapeadorFichero, TeclaMapeadaDaSuAccionConElBit0x800) {
    Escribe("DATA/INTERFAZ/MAPEADOINPUT.MSB", TextoMapeado(MapeadoDemo(), 0, 32767, 65535));
    MapeadorInput m;
    ASSERT_EQ(m.Carga(), 0);
    EXPECT_TRUE(m.IsCargado());
    EventoInput r;
    ASSERT_TRUE(m.TraduceMensaje(Tecla(VK_ESCAPE), r));
    EXPECT_NE(r.tipo & 0x800u, 0u);
    EXPECT_TRUE(m.IsAccionEnEvento(FindAccionInput("IR_A_MENU"), r));
    // Ctrl+1 makes group 1 and does not also select the first ally.
    m.GetTeclado().Set(VK_CONTROL, true);
    ASSERT_TRUE(m.TraduceMensaje(Tecla('1'), r));
    EXPECT_TRUE(m.IsAccionEnEvento(FindAccionInput("CREAR_GRUPO_1"), r));
    EXPECT_FALSE(m.IsAccionEnEvento(FindAccionInput("SELECCIONAR_ALIADO_1"), r));
}

TEST_F(MapeadorFichero, LaDemoTieneLosFormatosLasCamarasYLosModos) {
    Escribe("DATA/INTERFAZ/MAPEADOINPUT.MSB", TextoMapeado(MapeadoDemo(), 0, 32767, 65535));
    MapeadorInput m;
    ASSERT_EQ(m.Carga(), 0);
    struct Caso {
        uint32_t tecla;
        uint32_t modificador; // held, 0 for none
        const char* accion;
        // An action the same key must not trigger with this modifier; null when there is none to
        // check.
        const char* noAccion;
    };
    // F1 appears with and without Alt because the held modifier must choose between two bindings
    // of one key. Function key codes are consecutive, so VK_F1 + 5 is F6.
    const Caso casos[] = {
        {VK_F1, 0, "AYUDA", "FORMATO_ESCRITORIO_1"},
        {VK_F1, VK_MENU, "FORMATO_ESCRITORIO_1", "AYUDA"},
        {VK_F1 + 5, VK_MENU, "FORMATO_ESCRITORIO_6", "QUICK_SAVE"},
        {VK_F10, VK_MENU, "VIDEO_640X480", nullptr},
        {VK_F12, VK_MENU, "VIDEO_1024X768", "PINTAR_SONIDOS"},
        {VK_MULTIPLY, 0, "CAMARA_RIGHT", "CAMARA_LEFT"},
        {VK_DIVIDE, 0, "CAMARA_LEFT", "CAMARA_RIGHT"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion);
        m.ResetListas();
        // Both modifiers are set in every round, on or off, so one held for the previous case does
        // not leak into the next.
        m.GetTeclado().Set(VK_MENU, c.modificador == VK_MENU);
        m.GetTeclado().Set(VK_SHIFT, c.modificador == VK_SHIFT);
        EventoInput r;
        ASSERT_TRUE(m.TraduceMensaje(Tecla(c.tecla), r));
        EXPECT_TRUE(m.IsAccionEnEvento(FindAccionInput(c.accion), r));
        if (c.noAccion) {
            EXPECT_FALSE(m.IsAccionEnEvento(FindAccionInput(c.noAccion), r));
        }
    }
}

TEST_F(MapeadorFichero, ElFicheroDelJugadorMandaSobreElDeDatos) {
    // The two files bind PAUSA to different keys, which tells them apart. The player's file
    // replaces the default instead of adding to it, so P does nothing afterwards.
    Escribe("DATA/INTERFAZ/MAPEADOINPUT.MSB", TextoMapeado({{"PAUSA", {"KEY_P"}}}, 0, 32767, 65535));
    Escribe("OUTPUT/MAPEADOINPUT.MSB", TextoMapeado({{"PAUSA", {"KEY_Q"}}}, 0, 32767, 65535));
    MapeadorInput m;
    ASSERT_EQ(m.Carga(), 0);
    EXPECT_EQ(TeclaDe(m, 193), m.BuscaTecla("KEY_Q"));
    EventoInput r;
    EXPECT_FALSE(m.TraduceMensaje(Tecla('P'), r));
    EXPECT_TRUE(m.TraduceMensaje(Tecla('Q'), r));
}

TEST_F(MapeadorFichero, FicherosQueFaltanOMalFormados) {
    MapeadorInput m;
    EXPECT_EQ(m.Carga(), MapeadorInput::kErrorSinFichero);
    EXPECT_FALSE(m.IsCargado());
    struct Caso {
        const char* texto;
        int esperado;
    };
    // The first text never closes its bracket and the second has no key section; both are format
    // errors.
    const Caso casos[] = {
        {"[ .MAPEADO_JVKEYS ( ( PAUSA ( KEY_P ) ) ", MapeadorInput::kErrorFormato},
        {"[ .RANGOS_JOYSTICK ( 0 1 2 ) ]", MapeadorInput::kErrorFormato},
        // Entries that are not (action (keys)) are left out; the rest loads.
        {"[ .MAPEADO_JVKEYS ( PAUSA ( PAUSA ) ( PAUSA KEY_P X ) ( AYUDA ( KEY_F1 ) ) ) ]", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Escribe("DATA/INTERFAZ/MAPEADOINPUT.MSB", c.texto);
        // The capture keeps the loader's messages out of the test output, and it must be ended
        // before the next round starts another.
        testing::internal::CaptureStderr();
        EXPECT_EQ(m.Carga(), c.esperado);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(m.IsCargado(), c.esperado == 0);
    }
    // The mapper still holds the last case: PAUSA, 193, had only malformed entries and is left
    // out, while AYUDA, 205, was loaded.
    EXPECT_TRUE(m.GetBindings(193).empty());
    EXPECT_EQ(TeclaDe(m, 205), m.BuscaTecla("KEY_F1"));
    // A broken player's copy is reported and the default one is used.
    Escribe("OUTPUT/MAPEADOINPUT.MSB", "[ .MAPEADO_JVKEYS ( ");
    testing::internal::CaptureStderr();
    EXPECT_EQ(m.Carga(), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a key mapping"), std::string::npos);
    EXPECT_EQ(TeclaDe(m, 205), m.BuscaTecla("KEY_F1"));
}

TEST_F(MapeadorFichero, RangosDelJoystickDelFicheroDeDatos) {
    RangosJoystick r;
    EXPECT_EQ(CargaRangosJoystick(r), 1);
    EXPECT_EQ(r.maximo, 65535);
    Escribe("DATA/INTERFAZ/MAPEADOINPUT.MSB", TextoMapeado({}, -100, 0, 100));
    // The player's 5, 6, 7 must not show up: unlike the key mapping, the joystick ranges come from
    // the data file even when the player has a copy.
    Escribe("OUTPUT/MAPEADOINPUT.MSB", TextoMapeado({}, 5, 6, 7));
    EXPECT_EQ(CargaRangosJoystick(r), 0);
    EXPECT_EQ(r.minimo, -100);
    EXPECT_EQ(r.centro, 0);
    EXPECT_EQ(r.maximo, 100);
    Escribe("DATA/INTERFAZ/MAPEADOINPUT.MSB", "[ .RANGOS_JOYSTICK ( 1 2 ) .MAPEADO_JVKEYS ( ) ]");
    // Two numbers are not a range. The result goes back to the default minimum of 0 instead of
    // keeping the -100 read before.
    EXPECT_EQ(CargaRangosJoystick(r), 1);
    EXPECT_EQ(r.minimo, 0);
}
