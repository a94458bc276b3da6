// The notice line: cut to 255 characters, shown for 75 updates.
#include "utils/MensajePantalla.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(MensajePantalla, TextoLargoSeCortaA255) {
    MensajePantalla m;
    ASSERT_EQ(m.Init(), 0);
    EXPECT_EQ(m.GetTexto(), nullptr);
    std::string largo(300, 'x');
    largo[254] = 'y';
    m.SetTexto(largo.c_str());
    ASSERT_NE(m.GetTexto(), nullptr);
    EXPECT_EQ(std::strlen(m.GetTexto()), 255u);
    EXPECT_EQ(m.GetTexto()[254], 'y');
}

TEST(MensajePantalla, SeVe75Actualizaciones) {
    struct Caso {
        int antes, despues;
        bool visible;
    };
    // Updates before and after setting the same text a second time.
    const Caso casos[] = {{74, 0, true}, {75, 0, false}, {50, 74, true}, {50, 75, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes * 100 + c.despues);
        MensajePantalla m;
        m.Init();
        m.SetTexto("hola");
        for (int i = 0; i < c.antes; i++) m.Update();
        if (c.despues > 0) {
            m.SetTexto("hola");
            for (int i = 0; i < c.despues; i++) m.Update();
        }
        EXPECT_EQ(m.GetTexto() != nullptr, c.visible);
    }
}

TEST(MensajePantalla, MuestraAvisoFormatea) {
    MuestraAviso("sin linea %d", 1);
    MensajePantalla m;
    m.Init();
    g_MensajePantalla = &m;
    MuestraAviso("Abriendo %s (%d)", "DATA\\VAR.DAT", 3);
    g_MensajePantalla = nullptr;
    ASSERT_NE(m.GetTexto(), nullptr);
    EXPECT_STREQ(m.GetTexto(), "Abriendo DATA\\VAR.DAT (3)");
}

// A notice for the player lasts 250 updates and says so; ordinary notices do not replace it while
// it shows, and show again once it is gone.
TEST(MensajePantalla, AvisoAlJugadorDura250Actualizaciones) {
    MensajePantalla m;
    m.Init();
    g_MensajePantalla = &m;
    AvisaJugador("Mission %s could not be loaded", "NOEXISTE");
    g_MensajePantalla = nullptr;
    ASSERT_NE(m.GetTexto(), nullptr);
    EXPECT_STREQ(m.GetTexto(), "Mission NOEXISTE could not be loaded");
    EXPECT_TRUE(m.IsParaJugador());
    for (int i = 0; i < 249; i++) m.Update();
    m.SetTexto("DATA\\VAR.DAT");
    EXPECT_TRUE(m.IsParaJugador());
    EXPECT_STREQ(m.GetTexto(), "Mission NOEXISTE could not be loaded");
    m.Update();
    EXPECT_EQ(m.GetTexto(), nullptr);
    EXPECT_FALSE(m.IsParaJugador());
    m.SetTexto("b");
    EXPECT_FALSE(m.IsParaJugador());
    EXPECT_STREQ(m.GetTexto(), "b");
}
