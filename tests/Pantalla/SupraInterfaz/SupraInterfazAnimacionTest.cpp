// The game screen's animation graphics: started by a mission load, released when it closes.
#include "EngineGrafico/GEDibujante3D.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/JuegoInstalado.h"

#include <gtest/gtest.h>

// Two tests load the same mission from an installed game and check what exists before and after
// TerminaMision. The first follows the representation manager, which an Animador needs to load its
// files; the second follows the colour and depth bitmaps. Both need the installation ready before
// LoadMision.
TEST(SupraInterfazAnimacion, UnaMisionCargadaSirveRepresentacionesHastaCerrarse) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    SupraInterfaz supra;
    ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
    ASSERT_NE(GetGestorRepresentaciones(), nullptr);
    {
        // The inner scope destroys the animator before TerminaMision takes the manager away.
        Animador a;
        EXPECT_EQ(a.LoadRepresentacion("NOEXISTE.ANI"), 1) << "a missing file fails softly";
        ASSERT_EQ(a.LoadRepresentacion("CAMION.ANI"), 0);
        EXPECT_NE(a.GetInstancia(), nullptr);
        a.Libera();
    }
    supra.TerminaMision();
    EXPECT_EQ(GetGestorRepresentaciones(), nullptr);
}

// The 3D drawer's work images are made, clean, by the mission's load and freed when it ends.
TEST(SupraInterfazAnimacion, LasImagenesDeTrabajoVivenLoQueLaMision) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    // Drops images left by earlier code, so the non-null data below must come from this load.
    LiberaBitmapsEngine2();
    SupraInterfaz supra;
    ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
    GEBitmapPlano& color = GetBitmapColorEngine();
    GEBitmapPlano& z = GetBitmapZEngine();
    ASSERT_NE(color.datos, nullptr);
    ASSERT_NE(z.datos, nullptr);
    EXPECT_EQ(color.ancho, 512);
    EXPECT_EQ(color.alto, 800);
    EXPECT_EQ(z.GetBytesPixel(), 4);
    // Colour is read as 16-bit pixels and depth as 32-bit ones, matching the 4 bytes checked
    // above.
    const auto* c = reinterpret_cast<const uint16_t*>(color.datos);
    const auto* p = reinterpret_cast<const uint32_t*>(z.datos);
    EXPECT_EQ(c[0], GEDibujante3D::kVacio);
    // Index 409599 is the last of 512 x 800 pixels, so the clearing must have reached the end.
    EXPECT_EQ(c[512 * 800 - 1], GEDibujante3D::kVacio);
    EXPECT_EQ(p[512 * 800 - 1], GEDibujante3D::kProfVacia);
    supra.TerminaMision();
    EXPECT_EQ(GetBitmapColorEngine().datos, nullptr);
    EXPECT_EQ(GetBitmapZEngine().datos, nullptr);
}
