// The demo's figures stand on screen where they stand in the world: the scene object of a model
// follows its character at each drawn frame, whether the world ticked or not.
#include "comun/DemoEnProceso.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Main/WinMain.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Plataforma/Reloj.h"

#include <gtest/gtest.h>

namespace {

class ModelosPuerto : public DemoEnProceso {
protected:
    static GEObjeto3D* ObjetoModelo(const Bicho* b) {
        return b && b->animador ? b->animador->GetObjetoEscena() : nullptr;
    }
    static const Visor* VisorModelos() {
        GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        Visor* p = v ? v->GetVisorPrincipal() : nullptr;
        return p && p->vista ? p : nullptr;
    }
    // The manual clock stands still: the mission loads and draws, but the world never ticks.
    void SetUp() override {
        DemoEnProceso::SetUp();
        ASSERT_TRUE(app_.Arranca("-Warp PUERTO"));
        for (int f = 0; f < 100 && !(g_Mundo && VisorModelos()); f++) ASSERT_TRUE(app_.EjecutaFrames(1));
        ASSERT_NE(g_Mundo, nullptr);
        ASSERT_NE(VisorModelos(), nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(app_.Apaga(), 0);
        DemoEnProceso::TearDown();
    }
    Aplicacion app_;
};

TEST_F(ModelosPuerto, ElObjetoDeCadaModeloEstaEnSuSitioAntesDelPrimerTick) {
    ASSERT_TRUE(app_.EjecutaFrames(2));
    EXPECT_EQ(g_Mundo->tickJuego, 0u);
    for (const char* token : {"COMANDO", "SOLDADO1", "CAMION1"}) {
        SCOPED_TRACE(token);
        const Bicho* b = g_Mundo->FindBicho(token);
        ASSERT_NE(b, nullptr);
        const GEObjeto3D* o = ObjetoModelo(b);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->posicion.x, b->pos[0]);
        EXPECT_EQ(o->posicion.y, b->pos[1]);
        EXPECT_EQ(o->posicion.z, b->pos[2]);
        EXPECT_EQ(o->angulo, b->angulo);
        EXPECT_EQ(o->escenario, b->escenario);
        EXPECT_EQ(o->poligonoSuelo, static_cast<const void*>(b->poligono));
    }
}

// Moved between ticks, the soldier is placed at his new spot by the world's next drawing step:
// his scene object follows him without waiting for a tick.
TEST_F(ModelosPuerto, UnPersonajeMovidoSinTickSeColocaAlDibujar) {
    // The world's first tick brings its queued lists in.
    for (int f = 0; f < 200 && g_Mundo->tickJuego == 0; f++) {
        PlataformaAvanzaReloj(PlataformaFrecuencia() / 50);
        ASSERT_TRUE(app_.EjecutaFrames(1));
    }
    ASSERT_GT(g_Mundo->tickJuego, 0u);
    Bicho* b = g_Mundo->FindBicho("SOLDADO1");
    ASSERT_NE(b, nullptr);
    const GEObjeto3D* o = ObjetoModelo(b);
    ASSERT_NE(o, nullptr);
    const uint32_t angulo = b->angulo + 0x40000000u;
    b->pos[0] += 40.0f;
    b->angulo = angulo;
    const float x = b->pos[0];
    EXPECT_NE(o->posicion.x, x);
    g_Mundo->PreparaDibujo();
    g_Mundo->TerminaDibujo();
    EXPECT_EQ(o->posicion.x, x);
    EXPECT_EQ(o->posicion.y, b->pos[1]);
    EXPECT_EQ(o->angulo, angulo);

    // One whose scenario no viewer shows stays where it was until its scenario is shown.
    Bicho* camion = g_Mundo->FindBicho("CAMION1");
    ASSERT_NE(camion, nullptr);
    const GEObjeto3D* oc = ObjetoModelo(camion);
    ASSERT_NE(oc, nullptr);
    const int32_t escenario = camion->escenario;
    camion->pos[0] += 40.0f;
    camion->escenario = g_Mundo->GetNumEscenarios();
    g_Mundo->PreparaDibujo();
    g_Mundo->TerminaDibujo();
    camion->escenario = escenario;
    EXPECT_NE(oc->posicion.x, camion->pos[0]);
    g_Mundo->PreparaDibujo();
    g_Mundo->TerminaDibujo();
    EXPECT_EQ(oc->posicion.x, camion->pos[0]);
}

} // namespace
