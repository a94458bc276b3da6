// The game screen's GRL cache and face library across a mission load and a saved game.
#include "Juego/Animacion/GestorAnimacionesGRL.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/JuegoInstalado.h"

#include <gtest/gtest.h>

TEST(SupraInterfazGrl, LaCacheYLosAspectosSobrevivenAUnaPartidaGuardada) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    SupraInterfaz supra;
    ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
    ASSERT_NE(supra.secuencias3d, nullptr);
    // One face per squad member (ten) and the shared skull.
    std::vector<int32_t> aspectos(11, 0);
    EXPECT_EQ(supra.secuencias3d->GetAspectos(), aspectos);
    ASSERT_NE(supra.animacionesGrl->GetAnimacion("FARO.MSB"), nullptr);
    // The noises' ripple frames' ONDAS.GRL, the lamp's FARO.GRL, the store's garage door's
    // GARAJE.GRL and the first-aid kit's picture's SUELO.GRL.
    ASSERT_EQ(supra.libreriasGrl->GetNumEntradas(), 4);
    supra.secuencias3d->SetNivelVida(5, 2);

    const std::string ruta = juego.Dir() / "GRL.SAV";
    ASSERT_EQ(supra.SavePartida(ruta.c_str()), 0);
    ASSERT_EQ(supra.LoadPartida(ruta.c_str()), 0) << supra.GetErrorPartida();
    aspectos[1] = 2;
    EXPECT_EQ(supra.secuencias3d->GetAspectos(), aspectos);
    // The saved paths are loaded again: the libraries are found without a new entry.
    ASSERT_EQ(supra.libreriasGrl->GetNumEntradas(), 4);
    EXPECT_NE(supra.libreriasGrl->GetLibreria("ONDAS.GRL"), nullptr);
    EXPECT_NE(supra.libreriasGrl->GetLibreria("FARO.GRL"), nullptr);
    EXPECT_NE(supra.libreriasGrl->GetLibreria("GARAJE.GRL"), nullptr);
    EXPECT_NE(supra.libreriasGrl->GetLibreria("SUELO.GRL"), nullptr);
    EXPECT_EQ(supra.libreriasGrl->GetNumEntradas(), 4);
    // The animations start again with the mission: only the quay lamp's, the searchlight's glow, the
    // yard's electrified fence and its barbed wire, the ramp gate's leaves and the medkit's picture.
    EXPECT_EQ(supra.animacionesGrl->GetNumAnimaciones(), 6);

    supra.TerminaMision();
    EXPECT_EQ(supra.secuencias3d, nullptr);
    EXPECT_FALSE(supra.libreriasGrl->IsIniciado());
}
