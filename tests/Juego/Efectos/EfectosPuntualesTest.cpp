// Traces and water splashes: lifetimes, the splash's start, play and end, and its failures.
#include "Juego/Efectos/EfectoSalpicadura.h"
#include "Juego/Efectos/Rastro.h"

#include "EngineGrafico/GEEfectosSuelo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "MundoEfectos.h"

#include <cstring>

namespace {

using EfectosPuntuales = MundoEfectos;

TEST(Rastro, VidaPermanenteYDeUnTick) {
    struct Caso {
        int32_t vida;
        int32_t trasUno, trasDos;
    };
    const Caso casos[] = {{-1, -1, -1}, {1, 0, 0}, {3, 2, 1}, {0, 0, 0}};
    Bicho b("SOLDADO1");
    PoligonoSuelo pol;
    const float p[3] = {1.0f, 2.0f, 3.0f};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.vida);
        Rastro r;
        ASSERT_EQ(r.Init(&b, p, &pol, 7, 8, c.vida), 0);
        EXPECT_EQ(std::strncmp(r.nombre, "RASTRO", 6), 0);
        EXPECT_EQ(std::strlen(r.nombre), 11u);
        EXPECT_EQ(r.Tick(), c.trasUno);
        EXPECT_EQ(r.Tick(), c.trasDos);
    }
    Rastro a, c;
    a.Init(&b, p, &pol, 0, 0, -1);
    c.Init(&b, p, &pol, 0, 0, -1);
    EXPECT_STRNE(a.nombre, c.nombre);
}

TEST_F(EfectosPuntuales, SalpicaduraJuegaYAcaba) {
    Bicho b("BUZO1");
    b.escenario = 0;
    PoligonoSuelo pol;
    EfectoSalpicadura s;
    const int32_t jump = lib.FindBitmap("JumpSplash01");
    ASSERT_GE(jump, 0);
    EXPECT_EQ(s.Lanza(&b, kPos, nullptr, &lib, 30.0f, jump, 20, 5, 1.0f), 1);
    EXPECT_EQ(s.Lanza(&b, kPos, &pol, &lib, 30.0f, 9999, 20, 5, 1.0f), 1);
    ASSERT_EQ(s.Lanza(&b, kPos, &pol, &lib, 30.0f, jump, 20, 5, 1.0f), 0);
    EXPECT_EQ(Objetos(0, 0), 1);
    // Launched but not started: it keeps its finished flag and does not advance.
    s.Update();
    EXPECT_TRUE(s.IsAcabado());
    s.Arranca();
    EXPECT_FALSE(s.IsAcabado());
    for (int i = 0; i < 100 && !s.IsAcabado(); i++) s.Update();
    EXPECT_TRUE(s.IsAcabado());
    EXPECT_EQ(Objetos(0, 0), 0);
}

// The jump splash goes to the world started; without the effects library, a floor polygon or a
// scene for the entity's scenario nothing is made.
TEST_F(EfectosPuntuales, SalpicaduraDeSaltoVaAlMundo) {
    Bicho b("BUZO1");
    b.escenario = 0;
    PoligonoSuelo pol;
    ASSERT_TRUE(LanzaSalpicaduraSalto(&b, kPos, &pol));
    ASSERT_EQ(mundo.salpicaduras.GetNumElementos(), 1);
    EXPECT_FALSE(mundo.salpicaduras.GetPrimero()->IsAcabado());
    EXPECT_FALSE(LanzaSalpicaduraSalto(&b, kPos, nullptr));
    b.escenario = 2;
    EXPECT_FALSE(LanzaSalpicaduraSalto(&b, kPos, &pol));
    b.escenario = 0;
    SetLibreriaEfectos(nullptr);
    EXPECT_FALSE(LanzaSalpicaduraSalto(&b, kPos, &pol));
    EXPECT_EQ(mundo.salpicaduras.GetNumElementos(), 1);
}

} // namespace
