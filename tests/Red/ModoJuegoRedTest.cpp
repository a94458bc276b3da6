// The network mode record: who may control which character.
#include "Red/EntornoTurnosAplicacion.h"
#include "Red/ModoJuegoRed.h"
#include "Red/SesionRed.h"

#include <gtest/gtest.h>

// Two fields are spoiled first to show that Init resets them to -1. Every controller is then
// nobody, yet names inside and outside the table can be controlled, because control by character
// is off.
TEST(ModoJuegoRed, InitDejaElModoDeUnJugador) {
    ModoJuegoRed m;
    m.BandoLocal = 5;
    m.Controladores[3] = 7;
    EXPECT_EQ(m.Init(), 0);
    EXPECT_TRUE(m.Inicializado);
    EXPECT_FALSE(m.RedActiva);
    EXPECT_EQ(m.BandoLocal, -1);
    for (int32_t c : m.Controladores) EXPECT_EQ(c, -1);
    EXPECT_TRUE(m.PuedoControlar("ESPIA"));
    EXPECT_TRUE(m.PuedoControlar("CAMION"));
    EXPECT_TRUE(m.SoyServidor());
    EXPECT_EQ(m.GetJugadorLocal(), 0);
}

TEST(ModoJuegoRed, IndicesDePersonaje) {
    EXPECT_EQ(GetIndicePersonajeRed("ESPIA"), 0);
    // Case does not matter, but the whole name has to match: one letter more, as in ESPIAS, gives
    // -1. Index 9 is also the highest character the message check accepts.
    EXPECT_EQ(GetIndicePersonajeRed("ravevur"), 1);
    EXPECT_EQ(GetIndicePersonajeRed("RaruVu"), 9);
    EXPECT_EQ(GetIndicePersonajeRed("ESPIAS"), -1);
    EXPECT_EQ(GetIndicePersonajeRed(""), -1);
    EXPECT_EQ(GetIndicePersonajeRed(nullptr), -1);
}

TEST(ModoJuegoRed, ControlPorPersonaje) {
    ModoJuegoRed m;
    m.Init();
    m.ControlPorPersonaje = true;
    // SetControlador returns the character's index, 1 here, or -1 for a name outside the table, in
    // which case nothing is stored.
    EXPECT_EQ(m.SetControlador("ravevur", 0), 1);
    EXPECT_EQ(m.GetControlador("RAVEVUR"), 0);
    EXPECT_TRUE(m.PuedoControlar("RAVEVUR")) << "outside a game the local player is 0";
    EXPECT_FALSE(m.PuedoControlar("COMANDO")) << "an entry of -1: nobody controls it";
    EXPECT_TRUE(m.PuedoControlar("TANQUE")) << "a name outside the table is always controllable";
    EXPECT_EQ(m.SetControlador("TANQUE", 4), -1);
    EXPECT_EQ(m.GetControlador("TANQUE"), -1);
    m.RedActiva = true;
    m.SetControlador("COMANDO", 0);
    EXPECT_TRUE(m.PuedoControlar("COMANDO")) << "no session: the local player reads as 0";
    EXPECT_FALSE(m.SoyServidor()) << "without a session this machine hosts nothing";
}

TEST(ModoJuegoRed, ClearConservaBandoYControladores) {
    ModoJuegoRed m;
    m.Init();
    // Clear turns the four switches off but, unlike Init, does not put the side and the
    // controllers back to -1.
    m.RedActiva = m.ControlPorPersonaje = m.ResaltaAliados = m.Versus = true;
    m.BandoLocal = 1;
    m.SetControlador("ESPIA", 77);
    m.Clear();
    EXPECT_FALSE(m.RedActiva);
    EXPECT_FALSE(m.ControlPorPersonaje);
    EXPECT_FALSE(m.ResaltaAliados);
    EXPECT_FALSE(m.Versus);
    EXPECT_EQ(m.BandoLocal, 1);
    EXPECT_EQ(m.GetControlador("ESPIA"), 77);
}

// An order to a squad character is delivered only when it comes from the character's controller,
// and only while characters are controlled one by one; other entities take anyone's orders.
TEST(OrdenesRedControl, SoloElControladorOrdenaASuPersonaje) {
    ModoJuegoRed modo;
    modo.Init();
    // PuedeOrdenarRed reads the mode through the global, so the old pointer is kept and put back
    // before the local record goes away.
    ModoJuegoRed* anterior = g_ModoJuegoRed;
    g_ModoJuegoRed = &modo;
    modo.SetControlador("COMANDO", 101);
    modo.SetControlador("ESPIA", 102);
    struct {
        bool porPersonaje;
        const char* nombre;
        int32_t jugador;
        bool entrega;
    } casos[] = {
        {true, "COMANDO", 101, true}, {true, "COMANDO", 102, false}, {true, "comando", 102, false},
        {true, "ESPIA", 102, true},   {true, "RATERO", 101, false},  {true, "SOLDADO_3", 102, true},
        {true, nullptr, 102, true},   {false, "COMANDO", 102, true},
    };
    // RATERO was given no controller, so its entry is -1 and player 101 is refused. SOLDADO_3 and
    // a null name have no entry and take orders from player 102. With the switch off, 102 may even
    // order COMANDO, which belongs to 101.
    for (auto c : casos) {
        modo.ControlPorPersonaje = c.porPersonaje;
        EXPECT_EQ(PuedeOrdenarRed(c.nombre, c.jugador), c.entrega)
            << (c.nombre ? c.nombre : "(null)") << " " << c.jugador << " " << c.porPersonaje;
    }
    g_ModoJuegoRed = anterior;
}
