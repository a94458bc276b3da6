// The parachute: the jump heading, the shadow's scale over the floor, landing and release, and its
// saved form.
#include "Juego/Comando/Paracaidas.h"

#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Fixture with a world of one square floor, 200 by 200 at height 30, and a character over its
// middle. g_Mundo points at that world for the length of a test.
class ParacaidasTest : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector("V 0 0\nV 200 0\nV 200 200\nV 0 200\nPOLIGONO 0 1 2 3 ALTURA 30 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&comando});
        comando.escenario = 0;
        // 600 over a floor at 30 leaves 570 to fall, far enough for the shadow to be at its
        // minimum.
        comando.pos[0] = 50, comando.pos[1] = 50, comando.pos[2] = 600;
        suelo = tabla->GetSector(0)->FindPoligono(50, 50);
        ASSERT_NE(suelo, nullptr);
    }
    void TearDown() override {
        VaciaBichos(mundo);
        // The table belongs to the unique_ptr, so the world drops its raw pointer before either is
        // destroyed.
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Bicho comando{"COMANDO"};
};

} // namespace

TEST_F(ParacaidasTest, EscalaDeLaSombra) {
    // The scale is 1 - dz / 600, never under 0.05: 540 gives 0.1, while 590 would give 0.017 and
    // is raised to 0.05. There is no upper limit at 1, so 60 below the floor gives 1.1.
    struct Caso {
        float dz, escala;
    } casos[] = {{0, 1.0f}, {300, 0.5f}, {540, 0.1f}, {570, 0.05f}, {590, 0.05f}, {2000, 0.05f}, {-60, 1.1f}};
    for (const Caso& c : casos) EXPECT_NEAR(Paracaidas::EscalaSombra(c.dz), c.escala, 1e-5f) << c.dz;
}

TEST_F(ParacaidasTest, BajaAterrizaYSeSuelta) {
    Paracaidas p;
    comando.teleportPendiente = 1;
    p.Inicia(&comando, 45.0f);
    EXPECT_EQ(comando.teleportPendiente, 0) << "placed directly";
    EXPECT_EQ(p.activo, 1);
    EXPECT_EQ(p.aterrizado, 0);
    EXPECT_EQ(p.altura, 45.0f);
    EXPECT_EQ(p.bicho, &comando);
    EXPECT_EQ(p.sector, suelo) << "the floor under the canopy";
    EXPECT_EQ(comando.angulo, Paracaidas::kAnguloSalto);

    // 570 above a floor at 30: the smallest shadow; it grows on the way down.
    comando.poligono = suelo;
    p.Update();
    EXPECT_FLOAT_EQ(p.escalaSombra, 0.05f);
    // 330 - 30 = 300, half of the 600 range.
    comando.pos[2] = 330;
    p.Update();
    EXPECT_FLOAT_EQ(p.escalaSombra, 0.5f);

    p.Termina();
    EXPECT_EQ(p.aterrizado, 1);
    EXPECT_EQ(p.sombra, nullptr);
    // At floor height a followed shadow would grow to 1.0; keeping 0.5 shows that Update leaves it
    // alone after Termina.
    comando.pos[2] = 30;
    p.Update();
    EXPECT_FLOAT_EQ(p.escalaSombra, 0.5f) << "nothing follows a landed character";

    // Starting again clears the landing.
    p.Inicia(&comando, 45.0f);
    EXPECT_EQ(p.aterrizado, 0);
    p.Release();
    EXPECT_EQ(p.activo, 0);
    EXPECT_EQ(p.dosel, nullptr);
}

TEST_F(ParacaidasTest, FormaGuardada) {
    Paracaidas p;
    p.Inicia(&comando, 45.0f);
    p.palabras[1] = 7;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(p.Serializa(1, &w), 0);
    auto bytes = BytesEscritos(w);

    Paracaidas l;
    auto r = Lector(bytes);
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    EXPECT_EQ(l.bicho, &comando);
    EXPECT_EQ(l.sector, suelo);
    EXPECT_EQ(l.activo, 1);
    EXPECT_EQ(l.altura, 45.0f);
    EXPECT_EQ(l.palabras[1], 7);

    // A cut block, a height that is not a number, or a sprite block that is not there all fail.
    auto corto = bytes;
    corto.pop_back();
    Paracaidas c;
    auto r2 = Lector(corto);
    EXPECT_EQ(c.Serializa(0, r2.get()), 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto malo = bytes;
    // The height is the float that ends eight bytes before the end of the block, hence the offset
    // of size - 12.
    std::memcpy(&malo[malo.size() - 8 - 4], &nan, 4);
    Paracaidas n;
    auto r3 = Lector(malo);
    EXPECT_EQ(n.Serializa(0, r3.get()), 1);

    auto sinSprite = bytes;
    // The byte eight from the end says whether a sprite block follows. Set to 1 with none behind
    // it, the load has to fail and leave no canopy.
    sinSprite[sinSprite.size() - 8] = 1;
    Paracaidas s;
    auto r4 = Lector(sinSprite);
    EXPECT_EQ(s.Serializa(0, r4.get()), 1);
    EXPECT_EQ(s.dosel, nullptr);
}
