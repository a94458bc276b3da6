// The network mode record: who may control which character.
#include "Red/ModoJuegoRed.h"
#include "Red/SesionRed.h"

#include <gtest/gtest.h>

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
