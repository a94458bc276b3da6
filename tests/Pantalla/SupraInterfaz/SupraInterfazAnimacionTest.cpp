// The game screen's animation graphics: started by a mission load, released when it closes.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/JuegoInstalado.h"

#include <gtest/gtest.h>

TEST(SupraInterfazAnimacion, UnaMisionCargadaSirveRepresentacionesHastaCerrarse) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    SupraInterfaz supra;
    ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
    ASSERT_NE(GetGestorRepresentaciones(), nullptr);
    {
        Animador a;
        EXPECT_EQ(a.LoadRepresentacion("NOEXISTE.ANI"), 1) << "a missing file fails softly";
        ASSERT_EQ(a.LoadRepresentacion("CAMION.ANI"), 0);
        EXPECT_NE(a.GetInstancia(), nullptr);
        a.Libera();
    }
    supra.TerminaMision();
    EXPECT_EQ(GetGestorRepresentaciones(), nullptr);
}
