// What the game screen serves the manual window and the collection screen, on the demo mission.
#include "Pantalla/SupraInterfaz/ServiciosManualJuego.h"

#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/Coleccionario.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/JuegoInstalado.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Loads the demo mission PUERTO into a real SupraInterfaz and puts to its ServiciosManualJuego the
// questions of the manual window: mission names, scenarios, map directions, and viewers that are
// saved, changed and restored. Each fixture test gets a freshly loaded mission, and the installed
// demo data must be ready before LoadMision runs. The services pointer is borrowed from the screen
// and must not outlive it. The last test uses a screen with no mission and expects empty answers.
class PantallaPuerto : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
        servicios = supra.GetServiciosManual();
        ASSERT_NE(servicios, nullptr);
        ASSERT_NE(supra.GetGestorVisores(), nullptr);
    }

    JuegoInstalado juego;
    SupraInterfaz supra;
    ServiciosManualJuego* servicios = nullptr;
};

} // namespace

TEST_F(PantallaPuerto, LaColeccionEsDeLaMisionYSeVaConElla) {
    ASSERT_NE(g_Coleccionario, nullptr);
    // The global is a plain view of the object the screen owns, so ending the mission has to null
    // it or it would dangle.
    EXPECT_EQ(g_Coleccionario, supra.coleccionario.get());
    EXPECT_TRUE(g_Coleccionario->HasTrozos());
    EXPECT_EQ(g_Coleccionario->GetNumTrozos(), 3);
    supra.TerminaMision();
    EXPECT_EQ(g_Coleccionario, nullptr);
}

TEST_F(PantallaPuerto, LaMisionYElMundoSeVenDesdeElManual) {
    EXPECT_TRUE(servicios->HayPartida());
    EXPECT_STREQ(servicios->GetDirectorioMision(), "PUERTO");
    EXPECT_STREQ(servicios->GetNombreMision(), "PUERTO");
    ASSERT_NE(servicios->GetFicheroLibreta(), nullptr);
    EXPECT_STREQ(servicios->GetFicheroLibreta(), "LIBRETA.TXT");
    EXPECT_EQ(servicios->FindEscenario("PUERTO2"), 1);
    EXPECT_EQ(servicios->FindEscenario("EXTERIOR"), -1);
    // The harbour's pre-drawn map in two directions, the second looking back; 3D scenarios have none.
    EXPECT_EQ(servicios->GetNumDirecciones(0), 2);
    EXPECT_EQ(servicios->GetNumDirecciones(1), 0);
    uint32_t giro, inclinacion;
    float ox, oy;
    int32_t tipo;
    ASSERT_TRUE(servicios->GetDireccion(0, 1, giro, inclinacion, ox, oy, tipo));
    // Angles use the full 32-bit range for one turn, so 0x80000000 is half a turn.
    EXPECT_EQ(giro, 0x80000000u);
    EXPECT_EQ(tipo, 2);
    EXPECT_EQ(ox, 320.0f);
    // The harbour's world lies 320 rows down its picture, below the yard.
    EXPECT_EQ(oy, 560.0f);
    // Direction 2 is one past the valid 0 and 1, and scenario 1 has no directions, so even index 0
    // fails there.
    EXPECT_FALSE(servicios->GetDireccion(0, 2, giro, inclinacion, ox, oy, tipo));
    EXPECT_FALSE(servicios->GetDireccion(1, 0, giro, inclinacion, ox, oy, tipo));
    EXPECT_EQ(servicios->GetNumDirecciones(7), 0);
    EXPECT_EQ(servicios->CuentaPersonajesFlag(0), 0);
    EXPECT_EQ(servicios->GetTextoMision("NO_EXISTE_ESTE_TEXTO"), nullptr);
}

TEST_F(PantallaPuerto, LosVisoresGuardadosVuelvenComoEstaban) {
    GestorVisores& g = *supra.GetGestorVisores();
    Visor* v = g.GetVisor(0);
    ASSERT_NE(v, nullptr);
    const float punto[3] = {120.0f, 80.0f, 0.0f};
    v->Open(0, punto, -1, 50.0f, 30.0f, 1.5f);
    // Cleared before saving, so that the check at the end shows the restore brings back this mark
    // as well as the camera.
    v->SetSucio(0);
    CamaraVisor antes;
    v->GuardaCamara(antes);
    const int32_t layoutAntes = g.layout;

    servicios->GuardaVisores();
    ASSERT_TRUE(servicios->HayVisoresGuardados());
    servicios->SetLayoutVisores(5);
    // The request names its scenario by text; PUERTO2 must resolve to index 1, the same answer
    // FindEscenario gives.
    PeticionVisor p;
    p.escenario = "PUERTO2";
    p.pos[0] = 10.0f;
    p.zoom = 2.0f;
    p.valida = true;
    servicios->AbreVisor(0, p);
    EXPECT_EQ(v->escenario, 1);
    EXPECT_EQ(g.layout, 5);

    servicios->RestauraVisores();
    CamaraVisor despues;
    v->GuardaCamara(despues);
    EXPECT_EQ(g.layout, layoutAntes);
    EXPECT_EQ(despues.escenario, 0);
    // Centre and angles are allowed a small rounding difference, while the zoom must come back as
    // the same float.
    EXPECT_NEAR(despues.centro[0], antes.centro[0], 0.01f);
    EXPECT_NEAR(despues.centro[1], antes.centro[1], 0.01f);
    EXPECT_NEAR(despues.giro, antes.giro, 0.01f);
    EXPECT_NEAR(despues.inclinacion, antes.inclinacion, 0.01f);
    EXPECT_FLOAT_EQ(despues.zoom, antes.zoom);
    EXPECT_EQ(v->sucio, 0);
    // The saved copy has its own release call, made here after the restore has used it.
    servicios->LiberaVisoresGuardados();
    EXPECT_FALSE(servicios->HayVisoresGuardados());
}

TEST(ServiciosManualJuego, SinMisionNoHayNadaQueServir) {
    SupraInterfaz supra;
    ServiciosManualJuego& s = *supra.GetServiciosManual();
    EXPECT_FALSE(s.HayPartida());
    EXPECT_FALSE(s.HayVisores());
    EXPECT_EQ(s.GetFicheroLibreta(), nullptr);
    // With no viewers, saving must leave nothing saved. The restore and the open that follow have
    // no expectation of their own: they just have to return.
    s.GuardaVisores();
    EXPECT_FALSE(s.HayVisoresGuardados());
    s.RestauraVisores();
    PeticionVisor p;
    p.valida = true;
    s.AbreVisor(0, p);
}
