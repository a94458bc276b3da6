// The progress screen takes the helpers' progress reports once it is started.
#include "Juego/SupraInterfaz/PantallaProgreso.h"

#include "utils/Ayudantes.h"

#include <gtest/gtest.h>

TEST(PantallaProgreso, AvanzaProgresoSoloConPasoActual) {
    EXPECT_EQ(AvanzaProgreso(10), 0);
    PantallaProgreso pantalla;
    g_PantallaProgreso = &pantalla;
    ASSERT_EQ(pantalla.Init(), 0);
    EXPECT_EQ(AvanzaProgreso(30), 0);
    EXPECT_EQ(pantalla.GetPorcentaje(), 0);
    pantalla.SetProgreso(1, 2, 0);
    EXPECT_EQ(AvanzaProgreso(30), 0);
    EXPECT_EQ(pantalla.GetPorcentaje(), 30);
    // A freed screen takes no more reports.
    pantalla.Free();
    EXPECT_EQ(AvanzaProgreso(50), 0);
    EXPECT_EQ(pantalla.GetPorcentaje(), 30);
    g_PantallaProgreso = nullptr;
}
